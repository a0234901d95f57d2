/*
 * Wires the object page's three test point commands to the document. Layout opens the dialog over
 * the grid's chosen objects. Import reads a points file, matches it against the objects and
 * applies the result in one SetTestPoints call. Export writes every object's points with one
 * atomic file write. Layout and import are enabled while the document has objects, export while
 * any object has a test point. The handlers hold references to page, doc, ui and shell, so all
 * four must outlive them.
 */
#include "gui/shell/TestPointCommands.h"

#include <QFile>
#include <QFileDialog>

#include "base/Text.h"
#include "data/DocumentUi.h"
#include "data/SonarkDoc.h"
#include "data/TestPointCsv.h"
#include "gui/dialogs/survey/TestPointLayoutDlg.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/CommandIds.h"
#include "gui/kit/FileDialogFolders.h"
#include "gui/kit/ObjectNames.h"
#include "gui/pages/ObjectClipboard.h"
#include "gui/pages/TabGrid.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"

namespace {

// The objects chosen in the grid, in their order.
std::vector<int> ChosenIndexes(const CTabGrid& page, const CSonarkDoc& doc)
{
    // One flag per object, read from the grid's chosen rows. The loop turns the flags into
    // ascending indexes, so false, true, true gives 1, 2.
    const std::vector<bool> chosen = ObjectClipboard::ChosenObjects(page.Grid(), doc.Objects().GetCount());
    std::vector<int> indexes;
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (chosen[k]) indexes.push_back(static_cast<int>(k));
    return indexes;
}

void LayOut(CTabGrid& page, CSonarkDoc& doc)
{
    CTestPointLayoutDlg dialog(doc, ChosenIndexes(page, doc), &page);
    // Cancelling leaves the document as it was; only an accepted result's edits are applied.
    if (dialog.exec() != QDialog::Accepted) return;
    doc.SetTestPoints(dialog.Result().edits);
}

// A file dialog for the points' files, named after its menu entry.
std::optional<QString> AskFile(CTabGrid& page, CFileDialogFolders& folders, int menuTextId, bool save)
{
    QString title = PlainLabel(LoadString(menuTextId));
    // The menu text becomes the title, and a text ending in "..." loses those three dots.
    if (title.endsWith(QStringLiteral("..."))) title.chop(3);
    QFileDialog dialog(&page, title, folders.StartFolder(NFolderKind::exports), LoadString(StringId::pointFileFilter));
    dialog.setObjectName(save ? QStringLiteral("exportTestPointsFile") : QStringLiteral("importTestPointsFile"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) {
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(QStringLiteral("test-points.csv"));
    }
    // Both directions start in the exports folder and remember it. An empty result ends the
    // command at each caller.
    return folders.Run(dialog, NFolderKind::exports);
}

std::u16string Counted(int count)
{
    return Strings::Counted(count, StringId::oneObject, StringId::objectsCount);
}

void Import(CTabGrid& page, CSonarkDoc& doc, IDocumentUi& ui, IAppShell& shell)
{
    CFileDialogFolders folders(shell.Settings(), doc);
    const std::optional<QString> path = AskFile(page, folders, StringId::menuImportTestPoints, false);
    if (!path) return;
    const auto refuse = [&ui, &path](const std::u16string& why) {
        ui.ShowMessage(Text::Format(Strings::Load(StringId::importNotRead), {FromQString(*path), why}),
                       NMessageKind::Error);
    };
    QFile file(*path);
    // Each failure ends the command through refuse, before the document is touched, with the path
    // and the reason in the message.
    if (!file.open(QIODevice::ReadOnly)) return refuse(FromQString(file.errorString()));
    const QByteArray bytes = file.readAll();
    // The whole file is read and matched before anything changes.
    const SPointFile read = ReadPointFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!read.error.empty()) return refuse(read.error);
    const SPointImport import = PlanPointImport(doc.Objects(), read.lines);
    if (!import.error.empty()) return refuse(import.error);
    const std::u16string notes = ImportNotes(import);
    // With no edits at all, only a warning with the notes is shown and nothing is applied.
    if (import.edits.empty()) {
        ui.ShowMessage(Strings::Load(StringId::importNothingMatched) + u"\n" + notes, NMessageKind::Warning);
        return;
    }
    // When the file would replace existing points, any answer other than Yes (No or Cancel) leaves
    // the document unchanged.
    if (import.replaced > 0 &&
        ui.AskYesNoCancel(Text::Format(Strings::Load(StringId::importReplaceQuestion), {Counted(import.replaced)})) !=
            ynYes)
        return;
    doc.SetTestPoints(import.edits);
    std::u16string done = Text::Format(Strings::Load(StringId::importDone), {Counted(static_cast<int>(import.edits.size()))});
    if (!notes.empty()) done += u"\n" + notes;
    // Any note turns the confirmation into a warning.
    ui.ShowMessage(done, notes.empty() ? NMessageKind::Information : NMessageKind::Warning);
}

void Export(CTabGrid& page, CSonarkDoc& doc, IDocumentUi& ui, IAppShell& shell)
{
    CFileDialogFolders folders(shell.Settings(), doc);
    const std::optional<QString> path = AskFile(page, folders, StringId::menuExportTestPoints, true);
    if (!path) return;
    // Every object's index from 0 to count-1 in order, so the export covers all objects, not the
    // grid's choice.
    std::vector<int> all(static_cast<std::size_t>(doc.Objects().GetCount()));
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    try {
        StreamIO::WriteFileAtomically(FromQString(*path), TestPointCsv(doc.Objects(), all));
    } catch (const StreamIO::CFileException& e) {
        ui.ShowMessage(Text::Format(Strings::Load(StringId::exportNotWritten),
                                    {FromQString(*path), Text::FromUtf8(StreamIO::ErrorDescription(e.GetError()))}),
                       NMessageKind::Error);
    }
}

}  // namespace

void InstallTestPointCommands(CTabGrid& page, CSonarkDoc& doc, IDocumentUi& ui, IAppShell& shell)
{
    const auto hasObjects = [&doc] { return doc.Objects().GetCount() > 0; };
    page.SetCommandHandler(cmdLayoutTestPoints, [&page, &doc] { LayOut(page, doc); }, hasObjects);
    page.SetCommandHandler(
        cmdImportTestPoints, [&page, &doc, &ui, &shell] { Import(page, doc, ui, shell); }, hasObjects);
    page.SetCommandHandler(
        cmdExportTestPoints, [&page, &doc, &ui, &shell] { Export(page, doc, ui, shell); },
        [&doc] { return HasAnyTestPoint(doc.Objects()); });
}
