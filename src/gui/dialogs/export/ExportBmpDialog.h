#pragma once
// CExportBmpDialog: what the graphic export makes. Four painted columns
// (rows, target, data, preview) and the save dialog for the file targets:
// only a path of more than 5 characters ending in ".png", ".bmp" or ".jpg"
// closes the dialog, and its ending chooses the file type. One picture too
// large for its file type or for picture programs is refused there, with
// the reason; the question offers one file per object instead, which
// switches the dialog to that target and exports to the same name.
//
// User-interface thread only.

#include <QDialog>
#include <functional>
#include <optional>

#include "gui/dialogs/export/GraphicExport.h"
#include "gui/kit/FileDialogFolders.h"

class CTilePanel;
class QPainter;

class CExportBmpDialog : public QDialog {
    Q_OBJECT
public:
    enum NColumn { colRows = 0, colTarget = 1, colData = 2, colPreview = 3 };
    enum NData { dataAll = 3, dataSelection = 4 };

    explicit CExportBmpDialog(QWidget* parent = nullptr);
    ~CExportBmpDialog() override;

    /// The save dialog (tests answer it): the chosen path, or nullopt when cancelled.
    using FSavePath = std::function<std::optional<QString>(QWidget* parent)>;
    void SetSavePathChooser(FSavePath chooser) { savePath_ = std::move(chooser); }
    /// Where the save dialog starts and what it remembers (exports); until
    /// set it starts at home.
    void SetFolders(const CFileDialogFolders& folders) { folders_ = folders; }
    /// Why one file of a choice is refused (CGraphicExport::Refusal); empty
    /// when it is not. Without a check nothing is refused.
    using FRefusal = std::function<QString(const SGraphicExport& choice)>;
    void SetRefusal(FRefusal refusal) { refusal_ = std::move(refusal); }
    /// The question after a refusal (tests answer it): true takes one file per object instead.
    using FAskSeparate = std::function<bool(QWidget* parent, const QString& refusal)>;
    void SetSeparateQuestion(FAskSeparate ask) { askSeparate_ = std::move(ask); }

    SGraphicExport Choice() const { return choice_; }
    CTilePanel& Panel() const { return *panel_; }

    /// The pictures of each preview stack, top to bottom (resource names).
    static std::vector<std::vector<QString>> PreviewStacks(NGraphicRows rows, NGraphicTarget target, bool all);

public Q_SLOTS:
    /// The Export button.
    void accept() override;

private:
    void PaintPreview(QPainter& painter, const QRect& column) const;
    std::optional<QString> AskSavePath(QWidget* parent);
    static bool AskSeparate(QWidget* parent, const QString& refusal);

    CTilePanel* panel_ = nullptr;
    FSavePath savePath_;
    CFileDialogFolders folders_;
    FRefusal refusal_;
    FAskSeparate askSeparate_;
    SGraphicExport choice_;
};
