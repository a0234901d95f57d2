#pragma once
// The main window's commands as data: the menu bar's layout with the string
// ids of its texts, the toolbar's order and icons, and the rule that enables
// each command (the ids are in CommandIds.h). Pure: tests check the layout and
// the rules without a window; CFrameMenus builds the widgets from it.

#include <functional>
#include <span>
#include <vector>

#include "gui/kit/CommandIds.h"

/// At most this many recent files are listed.
inline constexpr int kMaxRecentFiles = 8;

enum class NMenuEntry { command, separator, popup, recentFiles };

/// One entry of a menu: a command with its text, a separator, a popup
/// with its entries, or the place of the recent-file list.
struct SMenuEntry {
    NMenuEntry kind = NMenuEntry::command;
    int commandId = 0;
    int textId = 0;
    std::vector<SMenuEntry> entries;  // a popup's
};

/// The menu bar: its popups from left to right.
const std::vector<SMenuEntry>& MenuLayout();

/// Every command id of the menu bar, each once, in menu order.
std::vector<int> MenuCommands();

/// The toolbar from left to right; 0 is a separator.
std::span<const int> ToolbarLayout();

/// The resource path of a toolbar command's icon; empty for other commands.
const char* CommandIcon(int commandId);

/// What the enable rules look at. Later views (the tab sheet, the curve
/// dialog, the live view, the update check) report here once they exist;
/// until then their commands stay disabled.
struct SCommandState {
    bool hasObjects = false;         // either object list holds objects
    bool hasWorkingObjects = false;  // the working list holds objects
    bool hasOriginal = false;        // the downloaded list holds objects
    bool modified = false;
    bool connected = false;
    bool extendedInstrument = false;  // the connected instrument is a Lab+
    bool flowRunning = false;         // an instrument flow or a let-go runs
    bool toolRunning = false;         // the upgrade tool runs and has the instrument
    bool liveBusy = false;            // the live view measures or records
    bool liveVisible = false;         // the live view window is shown
    bool curveDialog = false;         // the curve dialog exists
    bool liveView = false;            // the live view exists
    bool updateCheck = false;         // the update check is plugged in
    /// The tab sheet's answer for its commands; empty while there is no tab sheet.
    std::function<bool(int commandId)> sheetAnswer;
};

/// Whether command `commandId` is enabled in `state`. Unknown ids are disabled.
bool IsCommandEnabled(int commandId, const SCommandState& state);

/// The commands the tab sheet carries out (export, print, edit, Poisson's ratio).
bool IsSheetCommand(int commandId);
/// The sheet commands that belong to the objects page whichever page shows
/// (the text export): the objects page enables them, and they bring it to
/// the front before they run. The others go to the page that shows.
bool IsObjectPageCommand(int commandId);
