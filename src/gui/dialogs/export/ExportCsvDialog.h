#pragma once
// CExportCsvDialog: what the text export writes. Three painted columns
// (target, data, preview), the options kept in the settings ("CSVExport":
// MultiHeader, ExportCurveData, GradeColumn) and the save dialog for the
// file targets: only a path ending in ".csv" closes the dialog.
//
// User-interface thread only.

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "export/CsvExport.h"
#include "gui/kit/FileDialogFolders.h"

class CTilePanel;
class ISettingsStore;
class QCheckBox;
class QPainter;

/// What the dialog chose.
struct SCsvExportChoice {
    NCsvTarget target = NCsvTarget::OneFile;
    bool all = false;
    bool multiHeader = true;
    bool curveData = true;
    bool gradeColumn = false;  // a "Grade" column after the last value
    std::u16string path;
};

namespace CsvExportRules {

/// A save path the text export takes: more than 5 characters, ending in ".csv" (any case).
bool IsCsvPath(const QString& path);
/// The hidden variants: Ctrl+Shift the raw samples, Ctrl+Alt the samples table.
NCsvVariant VariantFor(Qt::KeyboardModifiers modifiers);
/// The job for `choice`: all objects or those whose flag in `chosen` is set, in grid order.
/// The grade column's table is the caller's to set (job.grading).
SCsvExport MakeJob(const SCsvExportChoice& choice, const std::vector<bool>& chosen, bool extended, NCsvVariant variant);
/// The settings group of the two options.
std::string SettingsGroup();

}  // namespace CsvExportRules

class CExportCsvDialog : public QDialog {
    Q_OBJECT
public:
    enum NColumn { colTarget = 0, colData = 1, colPreview = 2 };
    enum NData { dataAll = 0, dataSelection = 1 };

    /// Reads the two options from `settings`; writes them back after Export.
    CExportCsvDialog(ISettingsStore& settings, QWidget* parent = nullptr);
    ~CExportCsvDialog() override;

    /// The save dialog (tests answer it): the chosen path, or nullopt when cancelled.
    using FSavePath = std::function<std::optional<QString>(QWidget* parent)>;
    void SetSavePathChooser(FSavePath chooser) { savePath_ = std::move(chooser); }
    /// Where the save dialog starts and what it remembers (exports); until
    /// set it starts at home.
    void SetFolders(const CFileDialogFolders& folders) { folders_ = folders; }

    SCsvExportChoice Choice() const { return choice_; }
    CTilePanel& Panel() const { return *panel_; }
    QCheckBox& MultiHeaderBox() const { return *multiHeader_; }
    QCheckBox& CurveDataBox() const { return *curveData_; }
    QCheckBox& GradeColumnBox() const { return *gradeColumn_; }
    /// Number of preview stacks: one per file that the choice writes (at most 3 shown).
    static int PreviewStacks(NCsvTarget target, bool all);

public Q_SLOTS:
    /// The Export button.
    void accept() override;

private:
    void PaintPreview(QPainter& painter, const QRect& column) const;
    void UpdateBoxes();
    std::optional<QString> AskSavePath(QWidget* parent);

    ISettingsStore& settings_;
    CTilePanel* panel_ = nullptr;
    QCheckBox* multiHeader_ = nullptr;
    QCheckBox* curveData_ = nullptr;
    QCheckBox* gradeColumn_ = nullptr;
    FSavePath savePath_;
    CFileDialogFolders folders_;
    SCsvExportChoice choice_;
};
