#pragma once
// The ids of the desktop program's commands, each named once: the menu
// bar's and toolbar's commands and the object grid's context menu. Code and
// tests say cmdLiveView, never the number. The ids are fixed: automation
// finds each action as "cmd<id>" (and a toolbar button as "c<id>").

/// The main window's commands (menu 10).
enum NCommand : int {
    cmdOpenProject = 1092,
    cmdDownload = 1052,
    cmdAddProject = 1101,
    cmdDownloadAppend = 1121,
    cmdCloseProject = 57602,
    cmdSaveProject = 57603,
    cmdSaveProjectAs = 1040,
    cmdRestoreOriginal = 1050,
    cmdExportCsv = 1072,
    cmdExportGraphic = 1070,
    cmdPrint = 102,
    cmdPrintPreview = 57609,
    cmdExportReport = 60650,
    cmdArchive = 61339,
    cmdSettings = 110,
    cmdExit = 57665,
    cmdDeleteAll = 1044,
    cmdResetCounter = 40133,
    cmdCurves = 40142,
    cmdLiveView = 1330,
    cmdUpgrade = 103,
    cmdDisconnect = 40145,
    cmdSelectAll = 1054,
    cmdCopy = 105,
    cmdPaste = 1082,
    cmdDelete = 1051,
    cmdPoisson = 40148,
    cmdCheckUpdates = 1055,
    cmdManual = 57670,
    cmdUpgradeHelp = 104,
    cmdFeedback = 40302,
    cmdAbout = 57664,
    // The survey's test points (menu Edit > Test points, and the grid's test point columns).
    cmdLayoutTestPoints = 40171,
    cmdImportTestPoints = 40172,
    cmdExportTestPoints = 40173,
    // The recent files: one id each, from the first.
    cmdRecentFirst = 57616,
};

/// The object grid's context menu of the Id column (its own menu: the ids
/// may equal those of other commands).
enum NIdColumnCommand : int {
    cmdExpandAll = 1144,
    cmdCollapseAll = 1145,
    cmdAddAllToSummary = 40145,
    cmdRemoveAllFromSummary = 40146,
    cmdAddSelectedToSummary = 40147,
    cmdRemoveSelectedFromSummary = 40148,
};
