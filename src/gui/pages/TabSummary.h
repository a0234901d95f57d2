#pragma once
// CTabSummary: the "Summary" page of the tab sheet. It holds the summary
// view (child 666) filling the page, follows the document's changes, and
// carries out the frame's print and graphic-export commands for the
// summary: printing as one page scaled to the page's width, the export as
// a picture of the visible view (PNG, BMP or JPEG by the file's ending).
// User-interface thread only.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "gui/kit/FileDialogFolders.h"
#include "gui/pages/SheetPage.h"

class CDocumentSignals;
class CSonarkDoc;
class CSummaryView;
class IDocumentUi;
class QImage;
class QPagedPaintDevice;
class QPrinter;

class CTabSummary : public QWidget, public ISheetPage {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1034;

    /// `doc` and `ui` (messages) must outlive the page.
    CTabSummary(CSonarkDoc& doc, IDocumentUi& ui, QWidget* parent = nullptr);
    ~CTabSummary() override;

    CSummaryView& View() const { return *view_; }

    bool IsCommandEnabled(int commandId) const override;
    void RunCommand(int commandId) override;

    // --- what tests and the frame plug in --------------------------------------
    /// The save dialog: the chosen path, or empty when cancelled.
    void SetSavePathChooser(std::function<QString()> chooser) { chooseSavePath_ = std::move(chooser); }
    /// The print dialog on `printer`: true to print.
    void SetPrintDialog(std::function<bool(QPrinter&)> dialog) { printDialog_ = std::move(dialog); }
    /// Where the save dialog starts and what it remembers (exports); until
    /// set it starts at home.
    void SetFolders(const CFileDialogFolders& folders) { folders_ = folders; }

    /// Draws the summary onto `device` as one page scaled to its width.
    void PrintTo(QPagedPaintDevice& device);
    /// The visible part of the view as a picture.
    QImage VisiblePicture() const;
    /// Writes the visible view to `path` (format by its ending); false when
    /// nothing was written (message 1285 when the encoding failed).
    bool ExportPicture(const QString& path);

private:
    void Print();
    void ExportGraphic();
    QString AskSavePath();

    CSonarkDoc& doc_;
    IDocumentUi& ui_;
    CSummaryView* view_;
    std::unique_ptr<CDocumentSignals> signals_;
    std::function<QString()> chooseSavePath_;
    std::function<bool(QPrinter&)> printDialog_;
    CFileDialogFolders folders_;
};
