/*
 * Plugs the object page's clipboard, print, preview and export commands into the page as handlers.
 * Each handler holds the page, the document and the shell by reference, so all three must outlive
 * the page's handlers. Copy and paste go through the system clipboard, and the page re-checks its
 * command states whenever the clipboard changes. The exports and printing each run a modal dialog
 * first and do nothing more when it is not accepted. Paste and preview also pass a second callback
 * that the page asks for the command's state: paste depends on what the clipboard offers, preview
 * on the document having objects.
 */
#include "gui/shell/ObjectPageCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "data/SonarkDoc.h"
#include "gui/dialogs/export/CsvExportRun.h"
#include "gui/dialogs/export/ExportBmpDialog.h"
#include "gui/dialogs/export/ExportCsvDialog.h"
#include "gui/dialogs/export/GraphicExport.h"
#include "gui/grid/GridCtrl.h"
#include "gui/grid/GridPrinter.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/CommandTable.h"
#include "gui/kit/FileDialogFolders.h"
#include "gui/pages/ObjectClipboard.h"
#include "gui/pages/PrintTexts.h"
#include "gui/pages/TabGrid.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

void ExportCsv(CTabGrid& page, const CSonarkDoc& doc, IAppShell& shell)
{
    // The hidden variants follow the keys held when the command starts.
    const NCsvVariant variant = CsvExportRules::VariantFor(QGuiApplication::queryKeyboardModifiers());
    CExportCsvDialog dialog(shell.Settings(), &page);
    dialog.SetFolders(CFileDialogFolders(shell.Settings(), doc));
    if (dialog.exec() != QDialog::Accepted) return;
    // The chosen objects come as one flag per object, sized to the document's object count.
    SCsvExport job =
        CsvExportRules::MakeJob(dialog.Choice(), ObjectClipboard::ChosenObjects(page.Grid(), doc.Objects().GetCount()),
                                doc.IsExtended(), variant);
    // The grading is not part of what MakeJob builds; it is set afterwards from the page's current
    // table.
    job.grading = page.GradingTable();
    RunCsvExportWithProgress(&page, doc.Objects(), job);
}

void ExportGraphic(CTabGrid& page, const CSonarkDoc& doc, IAppShell& shell)
{
    CExportBmpDialog dialog(&page);
    dialog.SetFolders(CFileDialogFolders(shell.Settings(), doc));
    // The export runs before the dialog opens so that the dialog can ask it, through the refusal
    // callback, whether a choice is refused while the user is still choosing; capturing it by
    // reference holds because both live until this function returns.
    CGraphicExport run(page, doc);
    dialog.SetRefusal([&run](const SGraphicExport& choice) { return run.Refusal(choice); });
    if (dialog.exec() != QDialog::Accepted) return;
    run.Run(dialog.Choice());
}

// The print dialog (the selection may be chosen; the printer driver does
// copies and collation), then the pages.
void PrintGrid(CTabGrid& page, const CSonarkDoc& doc, IAppShell& shell)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(LoadString(StringId::programName));
    QPrintDialog dialog(&printer, &page);
    // The selection option is enabled and page ranges are disabled, so the printer's range is
    // either all rows or the grid's selection.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return;
    // The wait cursor covers the whole print; the second argument is true only when the user
    // picked Selection in the dialog.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CGridPrinter(page.Grid(), MakePrintTexts(doc, shell.Settings())).Print(printer, printer.printRange() == QPrinter::Selection);
    QApplication::restoreOverrideCursor();
}

void PreviewGrid(CTabGrid& page, const CSonarkDoc& doc, IAppShell& shell)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(LoadString(StringId::programName));
    // One printer object serves the whole preview: paintRequested calls it each time the preview
    // repaints, and it prints all rows, never just the selection.
    CGridPrinter printing(page.Grid(), MakePrintTexts(doc, shell.Settings()));
    QPrintPreviewDialog preview(&printer, &page);
    preview.setObjectName(QStringLiteral("printPreview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&printing](QPrinter* target) { printing.Print(*target, false); });
    preview.exec();
}

}  // namespace

void InstallObjectPageCommands(CTabGrid& page, CSonarkDoc& doc, IAppShell& shell)
{
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard pointer is taken once here and captured by both the copy and paste handlers.
    page.SetCommandHandler(cmdCopy, [&doc, &page, clipboard] { ObjectClipboard::Copy(doc, page.Grid(), *clipboard); });
    page.SetCommandHandler(
        cmdPaste, [&doc, clipboard] { ObjectClipboard::Paste(doc, clipboard->mimeData()); },
        [clipboard] { return ObjectClipboard::Offers(clipboard->mimeData()); });
    // Paste follows what the clipboard holds, also when another program changed it.
    QObject::connect(clipboard, &QClipboard::dataChanged, &page, [&page] { Q_EMIT page.commandStateChanged(); });
    page.SetCommandHandler(cmdPrint, [&page, &doc, &shell] { PrintGrid(page, doc, shell); });
    // Preview is enabled only while the document holds at least one object; print has no such
    // check.
    page.SetCommandHandler(
        cmdPrintPreview, [&page, &doc, &shell] { PreviewGrid(page, doc, shell); },
        [&doc] { return doc.Objects().GetCount() > 0; });
    page.SetCommandHandler(cmdExportGraphic, [&page, &doc, &shell] { ExportGraphic(page, doc, shell); });
    page.SetCommandHandler(cmdExportCsv, [&page, &doc, &shell] { ExportCsv(page, doc, shell); });
}
