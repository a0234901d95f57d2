#pragma once
// CArchiveDlg: File > Archive... - the measurement archive in the desktop
// program. A search (serial number, dates, element, text, velocity and
// strength ranges, grade, latest revisions only), its results as a grid,
// and what can be done with them: open the chosen records (all found when
// none is chosen) as a new project, export them as CSV; and the open
// project can be added.
//
// Every database job runs on the program's archive worker (CArchiveWorker):
// the dialog stays live, shows progress and can stop the job; a closed
// dialog drops what its jobs report. The archive is the one of the
// settings (ArchiveUrl) at the moment a job starts.
//
// User-interface thread.

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "archive/ArchiveRecord.h"
#include "resources/StringIds.h"

class CArchiveResultsModel;
class CArchiveWorker;
class CSonarkDoc;
class ISettingsStore;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
namespace Archive {
struct SArchiveLocation;
}

class CArchiveDlg : public QDialog {
    Q_OBJECT
public:
    /// At most this many records are listed; the status says so when there are more.
    static constexpr std::size_t kShownRecords = 10000;
    /// The controls are named after their labels' string ids ("c<id>"); the
    /// upper ends of the ranges, which have no label of their own, thus.
    static constexpr int kVelocityMaxId = StringId::archiveVelocityLabel * 10 + 1;
    static constexpr int kStrengthMaxId = StringId::archiveStrengthLabel * 10 + 1;

    /// `worker`, `doc` and `settings` must outlive the dialog.
    CArchiveDlg(CArchiveWorker& worker, CSonarkDoc& doc, ISettingsStore& settings, QWidget* parent = nullptr);
    ~CArchiveDlg() override;

    /// How the CSV export asks for its file; by default a save dialog.
    void SetCsvPathChooser(std::function<std::optional<QString>()> chooser) { askCsvPath_ = std::move(chooser); }

    /// The records listed now.
    const std::vector<Archive::SArchiveRecord>& Results() const;
    /// The status line's text.
    QString StatusText() const;
    /// A job of this dialog runs.
    bool IsWorking() const { return working_; }

    void Find();
    void AddOpenProject();
    void OpenAsProject();
    void ExportCsv();
    void Stop();

    void reject() override;

Q_SIGNALS:
    /// A job of this dialog has ended and what it brought is shown.
    void jobEnded();

private:
    void BuildControls();
    /// The archive of the settings; nothing after saying why.
    std::optional<Archive::SArchiveLocation> Location();
    void SetWorking(bool working, bool progress = false);
    void ShowStatus(const QString& text);
    void ShowError(const QString& text);
    void EndJob();
    /// The records chosen in the grid, else all listed.
    std::vector<std::int64_t> ChosenIds() const;

    CArchiveWorker& worker_;
    CSonarkDoc& doc_;
    ISettingsStore& settings_;
    std::function<std::optional<QString>()> askCsvPath_;
    bool working_ = false;

    QLabel* where_ = nullptr;
    QLineEdit* serial_ = nullptr;
    QLineEdit* element_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLineEdit* grade_ = nullptr;
    QCheckBox* fromOn_ = nullptr;
    QDateTimeEdit* from_ = nullptr;
    QCheckBox* toOn_ = nullptr;
    QDateTimeEdit* to_ = nullptr;
    QLineEdit* velocityMin_ = nullptr;
    QLineEdit* velocityMax_ = nullptr;
    QLineEdit* strengthMin_ = nullptr;
    QLineEdit* strengthMax_ = nullptr;
    QCheckBox* latest_ = nullptr;
    QPushButton* find_ = nullptr;
    QTableView* grid_ = nullptr;
    CArchiveResultsModel* model_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* close_ = nullptr;
};
