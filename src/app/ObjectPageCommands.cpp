/*
 * Connects the object page's copy, paste and CSV export commands to their handlers. The lambdas
 * capture the page, document and shell by reference, so these must outlive the handlers. Paste
 * also gets an enable check that asks whether the clipboard offers objects.
 */
#include "app/ObjectPageCommands.h"

#include <QApplication>
#include <QClipboard>

#include "app/AppShell.h"
#include "app/CommandTable.h"
#include "app/ObjectClipboard.h"
#include "data/SonarkDoc.h"
#include "export/ui/CsvExportRun.h"
#include "export/ui/ExportCsvDialog.h"
#include "views/GridCtrl.h"
#include "views/TabGrid.h"

namespace {

void ExportCsv(CTabGrid& page, const CSonarkDoc& doc, IAppShell& shell)
{
    // The hidden variants follow the keys held when the command starts.
    const NCsvVariant variant = CsvExportRules::VariantFor(QGuiApplication::queryKeyboardModifiers());
    CExportCsvDialog dialog(shell.Settings(), &page);
    if (dialog.exec() != QDialog::Accepted) return;
    // A cancelled dialog exports nothing. Otherwise the job is made from the dialog's choice, the
    // grid's chosen objects (given the object count) and the project's extended flag.
    const SCsvExport job =
        CsvExportRules::MakeJob(dialog.Choice(), ObjectClipboard::ChosenObjects(page.Grid(), doc.Objects().GetCount()),
                                doc.IsExtended(), variant);
    RunCsvExportWithProgress(&page, doc.Objects(), job);
}

}  // namespace

void InstallObjectPageCommands(CTabGrid& page, CSonarkDoc& doc, IAppShell& shell)
{
    QClipboard* clipboard = QApplication::clipboard();
    page.SetCommandHandler(cmdCopy, [&doc, &page, clipboard] { ObjectClipboard::Copy(doc, page.Grid(), *clipboard); });
    page.SetCommandHandler(
        cmdPaste, [&doc, clipboard] { ObjectClipboard::Paste(doc, clipboard->mimeData()); },
        [clipboard] { return ObjectClipboard::Offers(clipboard->mimeData()); });
    // Paste follows what the clipboard holds, also when another program changed it.
    QObject::connect(clipboard, &QClipboard::dataChanged, &page, [&page] { Q_EMIT page.commandStateChanged(); });
    page.SetCommandHandler(cmdExportCsv, [&page, &doc, &shell] { ExportCsv(page, doc, shell); });
}
