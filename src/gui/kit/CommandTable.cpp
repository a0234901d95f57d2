/*
 * Holds the main window's menu bar, toolbar and enable rules as plain data and functions. The menu
 * tree is built once by BuildLayout on the first MenuLayout call and is kept for the program's
 * life; MenuCommands walks it depth first to list each command id once. The toolbar order and its
 * icon paths are fixed arrays, and IsCommandEnabled combines the state flags with the tab sheet's
 * own answer for the commands that the sheet carries out.
 */
#include "gui/kit/CommandTable.h"

#include <algorithm>
#include <array>

#include "resources/StringIds.h"

namespace {

// These helpers fill SMenuEntry in field order (kind, command id, text id, entries); a separator
// carries no ids and a popup only its text id.
SMenuEntry Command(int id, int textId)
{
    return {NMenuEntry::command, id, textId, {}};
}

SMenuEntry Separator()
{
    return {NMenuEntry::separator, 0, 0, {}};
}

SMenuEntry Popup(int textId, std::vector<SMenuEntry> entries)
{
    return {NMenuEntry::popup, 0, textId, std::move(entries)};
}

std::vector<SMenuEntry> BuildLayout()
{
    // A command may stand in more than one place: cmdDownload is both the second entry of File >
    // Open and the first entry of the Sonark menu. The recent-files entry only marks where that
    // list goes in the File menu, just before Exit.
    return {
        Popup(StringId::menuFile,
              {
                  Popup(StringId::menuOpen, {Command(cmdOpenProject, StringId::menuProject),
                                             Command(cmdDownload, StringId::menuObjectsOnSonark)}),
                  Popup(StringId::menuAdd, {Command(cmdAddProject, StringId::menuProject),
                                            Command(cmdDownloadAppend, StringId::menuObjectsOnSonark)}),
                  Command(cmdCloseProject, StringId::menuCloseProject),
                  Separator(),
                  Command(cmdSaveProject, StringId::menuSaveProject),
                  Command(cmdSaveProjectAs, StringId::menuSaveProjectAs),
                  Command(cmdRestoreOriginal, StringId::menuRestore),
                  Separator(),
                  Popup(StringId::menuExport, {Command(cmdExportCsv, StringId::menuExportCsv),
                                               Command(cmdExportGraphic, StringId::menuExportGraphic)}),
                  Command(cmdPrint, StringId::menuPrint),
                  Command(cmdPrintPreview, StringId::menuPrintPreview),
                  Command(cmdExportReport, StringId::menuExportReport),
                  Separator(),
                  Command(cmdArchive, StringId::menuArchive),
                  Separator(),
                  {NMenuEntry::recentFiles, 0, 0, {}},
                  Command(cmdExit, StringId::menuExit),
              }),
        Popup(StringId::menuEdit,
              {
                  Command(cmdSelectAll, StringId::menuSelectAll),
                  Command(cmdCopy, StringId::menuCopy),
                  Command(cmdPaste, StringId::menuPaste),
                  Command(cmdDelete, StringId::menuDelete),
                  Separator(),
                  Command(cmdPoisson, StringId::poissonAndEModulus),
                  Popup(StringId::menuTestPoints, {Command(cmdLayoutTestPoints, StringId::menuLayoutTestPoints),
                                                   Command(cmdImportTestPoints, StringId::menuImportTestPoints),
                                                   Command(cmdExportTestPoints, StringId::menuExportTestPoints)}),
                  Separator(),
                  Command(cmdSettings, StringId::menuSettings),
              }),
        Popup(StringId::menuSonark,
              {
                  Command(cmdDownload, StringId::menuDownload),
                  Command(cmdDeleteAll, StringId::menuDeleteAll),
                  Command(cmdResetCounter, StringId::menuResetCounter),
                  Separator(),
                  Command(cmdCurves, StringId::menuCurves),
                  Command(cmdLiveView, StringId::menuLiveView),
                  Separator(),
                  Command(cmdUpgrade, StringId::menuUpgrade),
                  Command(cmdDisconnect, StringId::menuDisconnect),
              }),
        Popup(StringId::menuHelp,
              {
                  Command(cmdManual, StringId::menuManual),
                  Command(cmdUpgradeHelp, StringId::menuUpgradeHelp),
                  Separator(),
                  Command(cmdCheckUpdates, StringId::menuCheckUpdates),
                  Command(cmdFeedback, StringId::menuFeedback),
                  Separator(),
                  Command(cmdAbout, StringId::menuAbout),
              }),
    };
}

// Recurses into each popup in place, so the ids come in depth-first menu order; a command already
// listed is skipped, which keeps cmdDownload only at its first place, under File > Open.
// Separators and the recent-files mark add nothing.
void CollectCommands(const std::vector<SMenuEntry>& entries, std::vector<int>& ids)
{
    for (const SMenuEntry& e : entries) {
        if (e.kind == NMenuEntry::popup) CollectCommands(e.entries, ids);
        if (e.kind == NMenuEntry::command && std::find(ids.begin(), ids.end(), e.commandId) == ids.end())
            ids.push_back(e.commandId);
    }
}

// Twelve slots with separators (0) at positions 3, 6 and 10, which leaves nine buttons, one for
// each entry of kIcons.
constexpr std::array<int, 12> kToolbar{cmdDownload,  cmdUpgrade,   cmdLiveView,      0,        cmdOpenProject, cmdSaveProject,
                                       0,            cmdExportCsv, cmdExportGraphic, cmdPrint, 0,              cmdManual};

struct SIcon {
    int commandId;
    const char* path;
};

constexpr std::array<SIcon, 9> kIcons{{
    {cmdDownload, ":/icons/download.svg"},
    {cmdUpgrade, ":/icons/upgrade.svg"},
    {cmdLiveView, ":/icons/liveview.svg"},
    {cmdOpenProject, ":/icons/open.svg"},
    {cmdSaveProject, ":/icons/save.svg"},
    {cmdExportCsv, ":/icons/export-csv.svg"},
    {cmdExportGraphic, ":/icons/export-graphic.svg"},
    {cmdPrint, ":/icons/print.svg"},
    {cmdManual, ":/icons/manual.svg"},
}};

}  // namespace

const std::vector<SMenuEntry>& MenuLayout()
{
    // Built on the first call under the language's once-only initialisation of function statics,
    // and returned by reference for the rest of the program.
    static const std::vector<SMenuEntry> layout = BuildLayout();
    return layout;
}

std::vector<int> MenuCommands()
{
    std::vector<int> ids;
    CollectCommands(MenuLayout(), ids);
    return ids;
}

std::span<const int> ToolbarLayout()
{
    return kToolbar;
}

const char* CommandIcon(int commandId)
{
    // A linear search over the nine icons; any other id gives the empty string.
    for (const SIcon& icon : kIcons)
        if (icon.commandId == commandId) return icon.path;
    return "";
}

bool IsSheetCommand(int commandId)
{
    // Twelve commands; the four of IsObjectPageCommand are among them.
    switch (commandId) {
    case cmdExportCsv:
    case cmdExportGraphic:
    case cmdPrint:
    case cmdPrintPreview:
    case cmdSelectAll:
    case cmdCopy:
    case cmdPaste:
    case cmdDelete:
    case cmdPoisson:
    case cmdLayoutTestPoints:
    case cmdImportTestPoints:
    case cmdExportTestPoints: return true;
    default: return false;
    }
}

bool IsObjectPageCommand(int commandId)
{
    switch (commandId) {
    case cmdExportCsv:
    case cmdLayoutTestPoints:
    case cmdImportTestPoints:
    case cmdExportTestPoints: return true;
    default: return false;
    }
}

namespace {

// The tab sheet's commands: the frame's part of the rule, then the sheet's answer.
bool SheetCommandEnabled(int id, const SCommandState& s)
{
    // With no sheet yet, or with the live view measuring or recording, all of these are disabled;
    // export to text also needs working objects before the sheet is asked.
    if (!s.sheetAnswer || s.liveBusy) return false;
    if (id == cmdExportCsv && !s.hasWorkingObjects) return false;
    return s.sheetAnswer(id);
}

// The curve dialog: not beside the live view, and only for a Lab+ when an
// instrument is connected (only a Lab+ has curve slots).
bool CurvesEnabled(const SCommandState& s)
{
    // With the dialog present and the live view hidden, the result is true when nothing is
    // connected or a Lab+ is connected, and false when another instrument is connected.
    if (!s.curveDialog || s.liveVisible) return false;
    return !s.connected || s.extendedInstrument;
}

}  // namespace

bool IsCommandEnabled(int id, const SCommandState& s)
{
    // Never while a flow runs: the flow changes the project and holds the
    // instrument until it ends.
    const bool idle = !s.flowRunning;
    // free also needs the live view idle, and instrument needs the upgrade tool stopped; both
    // include idle, so while a flow runs every command is disabled except the five that always
    // return true.
    const bool free = idle && !s.liveBusy;
    // The upgrade tool holds the instrument while it runs.
    const bool instrument = idle && !s.toolRunning;
    // Sheet commands are settled here and never reach the switch.
    if (IsSheetCommand(id)) return idle && SheetCommandEnabled(id, s);
    switch (id) {
    case cmdOpenProject: return free;
    case cmdDownload: return free && instrument;
    case cmdDownloadAppend: return free && instrument && s.hasObjects;
    case cmdAddProject:
    case cmdSaveProjectAs: return free && s.hasObjects;
    // Close needs only idle, so a modified project with the live view recording can still be
    // closed, while Save and Open are disabled because free fails.
    case cmdCloseProject: return idle && s.hasObjects;
    case cmdExportReport: return free && s.hasWorkingObjects;
    // Its results may open as a new project, which Open's rule allows.
    case cmdArchive: return free;
    case cmdSaveProject: return free && s.modified;
    case cmdRestoreOriginal: return free && s.hasOriginal;
    case cmdSettings: return idle;
    case cmdDeleteAll:
    case cmdResetCounter: return instrument;
    // With no flow or tool running, a connected Lab+ and the curve dialog present and not beside a
    // visible live view, this gives true.
    case cmdCurves: return instrument && CurvesEnabled(s);
    case cmdLiveView: return instrument && s.liveView;
    case cmdUpgrade: return instrument && !s.liveVisible;
    case cmdDisconnect: return instrument && s.connected && !s.liveVisible;
    case cmdCheckUpdates: return free && s.updateCheck;
    case cmdExit:
    case cmdManual:
    case cmdUpgradeHelp:
    case cmdFeedback:
    case cmdAbout: return true;
    default: return false;
    }
}
