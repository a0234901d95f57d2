/*
 * Describes the main menu as a static tree of entries, plus the toolbar and icon tables, and
 * decides whether each command is enabled from a snapshot of frame state. MenuLayout builds the
 * tree once, and MenuCommands flattens it to distinct command ids. IsCommandEnabled passes sheet
 * commands to the sheet's own answer and decides the rest from the flow, live-view and instrument
 * flags.
 */
#include "app/CommandTable.h"

#include <algorithm>
#include <array>

namespace {

// Menu titles and command texts (string ids).
enum : int {
    // String ids used as menu texts; most run in sequence from 60250, while print preview, report
    // export and Poisson use ids outside that run.
    txtFile = 60250,
    txtEdit = 60251,
    txtSonark = 60252,
    txtHelp = 60253,
    txtOpen = 60254,
    txtAdd = 60255,
    txtExport = 60256,
    txtProject = 60257,
    txtObjectsOnSonark = 60258,
    txtDownload = 60259,
    txtCloseProject = 60260,
    txtSaveProject = 60261,
    txtSaveProjectAs = 60262,
    txtRestore = 60263,
    txtExportCsv = 60264,
    txtExportGraphic = 60265,
    txtPrint = 60266,
    txtPrintPreview = 60755,
    txtExportReport = 60650,
    txtSettings = 60267,
    txtExit = 60268,
    txtDeleteAll = 60269,
    txtResetCounter = 60270,
    txtCurves = 60271,
    txtLiveView = 60272,
    txtUpgrade = 60273,
    txtDisconnect = 60274,
    txtSelectAll = 60275,
    txtCopy = 60276,
    txtPaste = 60277,
    txtDelete = 60278,
    txtPoisson = 1166,
    txtCheckUpdates = 60279,
    txtManual = 60280,
    txtUpgradeHelp = 60281,
    txtFeedback = 60282,
    txtAbout = 60283,
};

SMenuEntry Command(int id, int textId)
{
    return {NMenuEntry::command, id, textId, {}};
}

SMenuEntry Separator()
{
    // A separator has neither a command id nor a text id; both are zero.
    return {NMenuEntry::separator, 0, 0, {}};
}

SMenuEntry Popup(int textId, std::vector<SMenuEntry> entries)
{
    return {NMenuEntry::popup, 0, textId, std::move(entries)};
}

std::vector<SMenuEntry> BuildLayout()
{
    // cmdDownload appears twice, under File > Open and in the Sonark menu, with different texts,
    // and MenuCommands lists it once. The recentFiles entry is a marker kind with no command or
    // text id.
    return {
        Popup(txtFile,
              {
                  Popup(txtOpen, {Command(cmdOpenProject, txtProject), Command(cmdDownload, txtObjectsOnSonark)}),
                  Popup(txtAdd, {Command(cmdAddProject, txtProject), Command(cmdDownloadAppend, txtObjectsOnSonark)}),
                  Command(cmdCloseProject, txtCloseProject),
                  Separator(),
                  Command(cmdSaveProject, txtSaveProject),
                  Command(cmdSaveProjectAs, txtSaveProjectAs),
                  Command(cmdRestoreOriginal, txtRestore),
                  Separator(),
                  Popup(txtExport, {Command(cmdExportCsv, txtExportCsv), Command(cmdExportGraphic, txtExportGraphic)}),
                  Command(cmdPrint, txtPrint),
                  Command(cmdPrintPreview, txtPrintPreview),
                  Command(cmdExportReport, txtExportReport),
                  Separator(),
                  {NMenuEntry::recentFiles, 0, 0, {}},
                  Command(cmdExit, txtExit),
              }),
        Popup(txtEdit,
              {
                  Command(cmdSelectAll, txtSelectAll),
                  Command(cmdCopy, txtCopy),
                  Command(cmdPaste, txtPaste),
                  Command(cmdDelete, txtDelete),
                  Separator(),
                  Command(cmdPoisson, txtPoisson),
                  Separator(),
                  Command(cmdSettings, txtSettings),
              }),
        Popup(txtSonark,
              {
                  Command(cmdDownload, txtDownload),
                  Command(cmdDeleteAll, txtDeleteAll),
                  Command(cmdResetCounter, txtResetCounter),
                  Separator(),
                  Command(cmdCurves, txtCurves),
                  Command(cmdLiveView, txtLiveView),
                  Separator(),
                  Command(cmdUpgrade, txtUpgrade),
                  Command(cmdDisconnect, txtDisconnect),
              }),
        Popup(txtHelp,
              {
                  Command(cmdManual, txtManual),
                  Command(cmdUpgradeHelp, txtUpgradeHelp),
                  Separator(),
                  Command(cmdCheckUpdates, txtCheckUpdates),
                  Command(cmdFeedback, txtFeedback),
                  Separator(),
                  Command(cmdAbout, txtAbout),
              }),
    };
}

void CollectCommands(const std::vector<SMenuEntry>& entries, std::vector<int>& ids)
{
    for (const SMenuEntry& e : entries) {
        // Walks depth-first in menu order, so a popup's children come before the entries after it.
        // An id already seen is skipped, which means its first appearance fixes its position.
        if (e.kind == NMenuEntry::popup) CollectCommands(e.entries, ids);
        if (e.kind == NMenuEntry::command && std::find(ids.begin(), ids.end(), e.commandId) == ids.end())
            ids.push_back(e.commandId);
    }
}

// The toolbar buttons in order; each 0 is a separator slot, which gives four groups here. Each
// non-zero entry has a matching row in kIcons.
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
    // Built on the first call and kept for the life of the process; a function-local static is
    // initialised only once, even when several threads make the first call.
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
    // A linear search over the icon rows; an id without an icon gives an empty path rather than
    // null.
    for (const SIcon& icon : kIcons)
        if (icon.commandId == commandId) return icon.path;
    return "";
}

bool IsSheetCommand(int commandId)
{
    // These commands are handled by the active tab sheet itself, and IsCommandEnabled sends them
    // to SheetCommandEnabled.
    switch (commandId) {
    case cmdExportCsv:
    case cmdExportGraphic:
    case cmdPrint:
    case cmdPrintPreview:
    case cmdSelectAll:
    case cmdCopy:
    case cmdPaste:
    case cmdDelete:
    case cmdPoisson: return true;
    default: return false;
    }
}

namespace {

// The tab sheet's commands: the frame's part of the rule, then the sheet's answer.
bool SheetCommandEnabled(int id, const SCommandState& s)
{
    // With no sheet answer installed, or with the live view busy, every sheet command is disabled.
    // CSV export also needs working objects before the sheet is asked.
    if (!s.sheetAnswer || s.liveBusy) return false;
    if (id == cmdExportCsv && !s.hasWorkingObjects) return false;
    return s.sheetAnswer(id);
}

// The curve dialog: not beside the live view, and only for a Lab+ when an
// instrument is connected (only a Lab+ has curve slots).
bool CurvesEnabled(const SCommandState& s)
{
    // For example, with no instrument connected the dialog is enabled for any model, but connected
    // to a non-extended instrument it stays disabled.
    if (!s.curveDialog || s.liveVisible) return false;
    return !s.connected || s.extendedInstrument;
}

}  // namespace

bool IsCommandEnabled(int id, const SCommandState& s)
{
    // Never while a flow runs: the flow changes the project and holds the
    // instrument until it ends.
    const bool idle = !s.flowRunning;
    // The three levels build on each other: idle rules out a running flow, free also waits for a
    // busy live view, and instrument also waits for the upgrade tool. For example, while the tool
    // runs, Open stays enabled but Download does not.
    const bool free = idle && !s.liveBusy;
    // The upgrade tool holds the instrument while it runs.
    const bool instrument = idle && !s.toolRunning;
    // Sheet commands are checked first, so the switch below never sees them.
    if (IsSheetCommand(id)) return idle && SheetCommandEnabled(id, s);
    switch (id) {
    case cmdOpenProject: return free;
    case cmdDownload: return free && instrument;
    case cmdDownloadAppend: return free && instrument && s.hasObjects;
    case cmdAddProject:
    case cmdSaveProjectAs: return free && s.hasObjects;
    case cmdCloseProject: return idle && s.hasObjects;
    case cmdExportReport: return free && s.hasWorkingObjects;
    // Save needs unsaved changes, while Save As needs only objects.
    case cmdSaveProject: return free && s.modified;
    case cmdRestoreOriginal: return free && s.hasOriginal;
    // Settings stays available while the live view is busy; only a running flow blocks it.
    case cmdSettings: return idle;
    case cmdDeleteAll:
    case cmdResetCounter: return instrument;
    case cmdCurves: return instrument && CurvesEnabled(s);
    case cmdLiveView: return instrument && s.liveView;
    case cmdUpgrade: return instrument && !s.liveVisible;
    case cmdDisconnect: return instrument && s.connected && !s.liveVisible;
    case cmdCheckUpdates: return free && s.updateCheck;
    case cmdExit:
    case cmdManual:
    case cmdUpgradeHelp:
    case cmdFeedback:
    // Exit and the help commands are always enabled, even while a flow runs.
    case cmdAbout: return true;
    // Unknown ids, including the toolbar's 0 separators, are disabled.
    default: return false;
    }
}
