// The commands of the main window as data: the menu's commands and texts,
// the toolbar's order, and the enable rules for the states a user meets.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <string>
#include <utility>

#include "gui/kit/CommandTable.h"
#include "gui/kit/LetterMenu.h"
#include "gui/paint/QtText.h"
#include "gui/shell/FrameMenus.h"

namespace {

// Pairs a command id with the exact text one of its actions must show, ampersand mnemonics and the
// tab-separated shortcut hint included, since the check below compares whole strings.
struct SCommandText {
    int id;
    const char* text;
};

// Every command of menu 10 with the text it shows (cmdDownload twice: under
// File > Open and in the Sonark menu).
const SCommandText kCommandTexts[] = {
    {cmdOpenProject, "Project"},
    {cmdDownload, "Objects on Sonark"},
    {cmdDownload, "&Download all measurement objects on Sonark"},
    {cmdAddProject, "Project"},
    {cmdDownloadAppend, "Objects on Sonark"},
    {cmdCloseProject, "Close project"},
    {cmdSaveProject, "Save project"},
    {cmdSaveProjectAs, "Save project as..."},
    {cmdRestoreOriginal, "Restore all original data"},
    {cmdExportCsv, "Export as CSV file(s)"},
    {cmdExportGraphic, "Export as graphic"},
    {cmdPrint, "&Print"},
    {cmdPrintPreview, "Print Pre&view..."},
    {cmdExportReport, "Export repor&t (PDF)..."},
    {cmdArchive, "&Archive..."},
    {cmdSettings, "Application &settings"},
    {cmdExit, "E&xit"},
    {cmdDeleteAll, "Delete all measurement objects on Sonark"},
    {cmdResetCounter, "Reset object ID counter on Sonark"},
    {cmdCurves, "Conversion Curves..."},
    {cmdLiveView, "&Live View"},
    {cmdUpgrade, "&Upgrade Sonark"},
    {cmdDisconnect, "Disconnect"},
    {cmdSelectAll, "Select all\t(Ctrl+A)"},
    {cmdCopy, "Copy\t(Ctrl+C)"},
    {cmdPaste, "Paste\t(Ctrl+V)"},
    {cmdDelete, "Delete\t(Delete)"},
    {cmdPoisson, "Poisson's Ratio + E-Modulus"},
    {cmdLayoutTestPoints, "Lay out test points..."},
    {cmdImportTestPoints, "Import test points..."},
    {cmdExportTestPoints, "Export test points..."},
    {cmdCheckUpdates, "Check for updates..."},
    {cmdManual, "&Help Sonarklink"},
    {cmdUpgradeHelp, "Help &upgrade Sonark"},
    {cmdFeedback, "Customer Feedback"},
    {cmdAbout, "&About Sonarklink..."},
};

// Each test gets a fresh bar and a fresh CFrameMenus, so recent files or a version popup set in
// one test never reach another. The bar is declared first, so it exists before the menus are built
// on it and outlives them on destruction.
class MenusTest : public ::testing::Test {
protected:
    QMenuBar bar;
    CFrameMenus menus{&bar};

    // Index 0 is File, then Edit, Sonark and Help; a new-version popup, when shown, is appended
    // after them. menu() is null for an action that has no submenu.
    QMenu* TopMenu(int index) const { return bar.actions().at(index)->menu(); }
};

// The ids are fixed: automation outside the program finds an action as
// "cmd<id>" and a toolbar button as "c<id>".
TEST(CommandIds, KeepTheirNumbers)
{
    // Each pair checks an enum constant against its literal number, so renumbering a command fails
    // here before it breaks outside automation that looks up the "cmd<id>" or "c<id>" names.
    const std::pair<int, int> fixed[] = {
        {cmdOpenProject, 1092},
        {cmdDownload, 1052},
        {cmdAddProject, 1101},
        {cmdDownloadAppend, 1121},
        {cmdCloseProject, 57602},
        {cmdSaveProject, 57603},
        {cmdSaveProjectAs, 1040},
        {cmdRestoreOriginal, 1050},
        {cmdExportCsv, 1072},
        {cmdExportGraphic, 1070},
        {cmdPrint, 102},
        {cmdPrintPreview, 57609},
        {cmdExportReport, 60650},
        {cmdArchive, 61339},
        {cmdSettings, 110},
        {cmdExit, 57665},
        {cmdDeleteAll, 1044},
        {cmdResetCounter, 40133},
        {cmdCurves, 40142},
        {cmdLiveView, 1330},
        {cmdUpgrade, 103},
        {cmdDisconnect, 40145},
        {cmdSelectAll, 1054},
        {cmdCopy, 105},
        {cmdPaste, 1082},
        {cmdDelete, 1051},
        {cmdPoisson, 40148},
        {cmdCheckUpdates, 1055},
        {cmdManual, 57670},
        {cmdUpgradeHelp, 104},
        {cmdFeedback, 40302},
        {cmdAbout, 57664},
        {cmdLayoutTestPoints, 40171},
        {cmdImportTestPoints, 40172},
        {cmdExportTestPoints, 40173},
        {cmdRecentFirst, 57616},
        {cmdExpandAll, 1144},
        {cmdCollapseAll, 1145},
        {cmdAddAllToSummary, 40145},
        {cmdRemoveAllFromSummary, 40146},
        {cmdAddSelectedToSummary, 40147},
        {cmdRemoveSelectedFromSummary, 40148},
    };
    for (const auto& [id, number] : fixed) EXPECT_EQ(id, number);
}

TEST_F(MenusTest, EveryCommandIsThereWithItsText)
{
    // A command may own several actions, so the text and the "cmd<id>" object name must both hold
    // on one and the same action; cmdDownload's two rows each find their own action this way.
    for (const SCommandText& c : kCommandTexts) {
        const std::vector<QAction*> actions = menus.Actions(c.id);
        const bool found = std::any_of(actions.begin(), actions.end(), [&](QAction* a) {
            return a->text() == QString::fromUtf8(c.text) && a->objectName() == QStringLiteral("cmd%1").arg(c.id);
        });
        EXPECT_TRUE(found) << c.id << " " << c.text;
    }
    // The table has 36 rows but cmdDownload appears twice, so it names 35 different commands, the
    // count expected here.
    EXPECT_EQ(MenuCommands().size(), 35u);
}

TEST_F(MenusTest, TheFileMenuHoldsTheOpenAndAddPopups)
{
    // Four top-level menus only while no new-version popup is shown.
    ASSERT_EQ(bar.actions().size(), 4);
    QMenu* file = TopMenu(0);
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    // Finds a submenu of File by its title, ampersand included; gives the first match, or null
    // when none matches.
    const auto popup = [file](const QString& title) -> QMenu* {
        for (QAction* a : file->actions())
            if (a->menu() && a->menu()->title() == title) return a->menu();
        return nullptr;
    };
    // Open holds the open-project command and then download; Add holds add-project and then
    // download-append, in that order.
    for (const auto& [title, first, second] : {std::tuple{QStringLiteral("&Open"), cmdOpenProject, cmdDownload},
                                               std::tuple{QStringLiteral("&Add"), cmdAddProject, cmdDownloadAppend}}) {
        QMenu* menu = popup(title);
        ASSERT_NE(menu, nullptr) << title.toStdString();
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions()[0]->objectName(), QStringLiteral("cmd%1").arg(first));
        EXPECT_EQ(menu->actions()[1]->objectName(), QStringLiteral("cmd%1").arg(second));
    }
    // Exit closes the File menu.
    EXPECT_EQ(file->actions().last()->objectName(), QStringLiteral("cmd%1").arg(cmdExit));
}

TEST_F(MenusTest, MenuTitlesHaveTheirMnemonics)
{
    QStringList titles;
    for (QAction* a : bar.actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Sonark", "&Help"}));
}

TEST_F(MenusTest, TheRecentFilesSitAboveExitAndAreLimitedToEight)
{
    // Gets each id back from the object name by dropping the three letters of "cmd"; a name that
    // is not a number gives 0 and falls outside the recent range [cmdRecentFirst, cmdRecentFirst +
    // kMaxRecentFiles).
    const auto recent = [this] {
        QStringList texts;
        for (QAction* a : TopMenu(0)->actions()) {
            const int id = a->objectName().mid(3).toInt();
            if (id >= cmdRecentFirst && id < cmdRecentFirst + kMaxRecentFiles) texts << a->text();
        }
        return texts;
    };
    QStringList files;
    // Ten files go in and only the first eight come out, numbered from &1, so p8 and p9 are
    // dropped and the entries get digit mnemonics.
    for (int i = 0; i < 10; ++i) files << QStringLiteral("/data/p%1.zvl").arg(i);
    menus.SetRecentFiles(files);
    ASSERT_EQ(recent().size(), 8);
    EXPECT_EQ(recent().first(), QStringLiteral("&1 /data/p0.zvl"));
    EXPECT_EQ(recent().last(), QStringLiteral("&8 /data/p7.zvl"));
    // Adding recent entries must not move Exit from the end of the File menu.
    EXPECT_EQ(TopMenu(0)->actions().last()->objectName(), QStringLiteral("cmd%1").arg(cmdExit));
    // An empty list removes every recent entry.
    menus.SetRecentFiles({});
    EXPECT_TRUE(recent().isEmpty());
}

TEST_F(MenusTest, TheNewVersionPopupNamesTheVersionsAndGoesAgain)
{
    // A default CVersion counts as no new version, so this popup gets a single entry; the text
    // shows three parts, 2.4.4 from 2.4.4.0.
    menus.SetNewVersions(CVersion(2, 4, 4, 0), CVersion());
    ASSERT_NE(menus.NewVersionMenu(), nullptr);
    EXPECT_EQ(bar.actions().last()->text(), QStringLiteral("New version available!"));
    ASSERT_EQ(menus.NewVersionMenu()->actions().size(), 1);
    EXPECT_EQ(menus.NewVersionMenu()->actions()[0]->text(), QStringLiteral("Update Sonarklink to version 2.4.4"));
    EXPECT_EQ(menus.NewVersionMenu()->actions()[0]->objectName(), QStringLiteral("cmd%1").arg(cmdCheckUpdates));

    menus.SetNewVersions(CVersion(2, 5, 0, 0), CVersion(3, 1, 2, 7));
    ASSERT_EQ(menus.NewVersionMenu()->actions().size(), 2);
    EXPECT_EQ(menus.NewVersionMenu()->actions()[1]->text(), QStringLiteral("Update Sonark Lab/Lab+ to version 3.1.2"));
    EXPECT_EQ(menus.NewVersionMenu()->actions()[1]->objectName(), QStringLiteral("cmd%1").arg(cmdUpgrade));
    EXPECT_EQ(bar.actions().size(), 5) << "one popup, not one per report";

    // With both versions default the popup goes away and the bar is back to its four menus.
    menus.SetNewVersions(CVersion(), CVersion());
    EXPECT_EQ(menus.NewVersionMenu(), nullptr);
    EXPECT_EQ(bar.actions().size(), 4);
}

TEST_F(MenusTest, RetranslatingKeepsTheActionsAndTheirPlaces)
{
    // The pointer is taken before Retranslate; comparing it afterwards checks that the same action
    // object survives, and it must still open the Sonark menu (index 2).
    QAction* download = menus.PrimaryAction(cmdDownload);
    menus.SetNewVersions(CVersion(2, 4, 4, 0), CVersion());
    menus.Retranslate();
    EXPECT_EQ(menus.PrimaryAction(cmdDownload), download);
    EXPECT_EQ(bar.actions().size(), 5);
    EXPECT_EQ(TopMenu(2)->actions().first(), download);
}

TEST_F(MenusTest, EntriesWithoutAMnemonicAnswerToTheirFirstLetter)
{
    // A loaded, modified project, so the File entries the keys aim at stand as a user with an open
    // project sees them.
    SCommandState loaded;
    loaded.hasObjects = loaded.hasWorkingObjects = loaded.modified = true;
    menus.UpdateEnabled(loaded);
    // Records each commandTriggered; argument 0 of a record is the command id.
    QSignalSpy commands(&menus, &CFrameMenus::commandTriggered);
    QMenu* file = TopMenu(0);

    file->popup(QPoint(0, 0));
    // Key clicks are sent only once the popup is really shown on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // Close project is the only File entry answering to C, so one key runs it at once.
    QTest::keyClick(file, Qt::Key_C);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), cmdCloseProject);

    // Two entries begin with S: the letter moves between them.
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // Two entries answer to S, so each press only moves the highlight, wrapping from the second
    // back to the first; nothing runs, and the count stays at 1.
    QTest::keyClick(file, Qt::Key_S);
    EXPECT_EQ(file->activeAction()->text(), QStringLiteral("Save project"));
    QTest::keyClick(file, Qt::Key_S);
    EXPECT_EQ(file->activeAction()->text(), QStringLiteral("Save project as..."));
    QTest::keyClick(file, Qt::Key_S);
    EXPECT_EQ(file->activeAction()->text(), QStringLiteral("Save project"));
    EXPECT_EQ(commands.count(), 1);

    // O opens the Open popup, whose P opens a project.
    QTest::keyClick(file, Qt::Key_O);
    // O opens the Open submenu; its P runs the open-project command, the second signal.
    QMenu* open = file->activeAction()->menu();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(open));
    QTest::keyClick(open, Qt::Key_P);
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands.at(1).at(0).toInt(), cmdOpenProject);
}

// One case for ChooseByLetter: the letter of each entry (QChar() for an entry with none), the key
// pressed, the highlighted index (-1 for none) and the expected index and whether it runs.
struct SLetterCase {
    const char* name;
    std::vector<QChar> keys;
    char letter;
    int current;
    SLetterChoice choice;
};

class LetterTest : public ::testing::TestWithParam<SLetterCase> {};

TEST_P(LetterTest, Chooses)
{
    const SLetterChoice got = ChooseByLetter(GetParam().keys, QChar::fromLatin1(GetParam().letter), GetParam().current);
    EXPECT_EQ(got.index, GetParam().choice.index);
    EXPECT_EQ(got.run, GetParam().choice.run);
}

// Index 3 has no letter; indexes 4 and 5 both answer to s, the ambiguous case.
const std::vector<QChar> kKeys{QChar('o'), QChar('a'), QChar('c'), QChar(), QChar('s'), QChar('s'), QChar('r')};

// Traced on kKeys: c is unique at 2 and runs; C matches c whatever is highlighted; s from -1 goes
// to 4, from 4 to 5, from 5 wraps to 4, none of them running; z matches nothing and gives -1. Test
// names come from the name field.
INSTANTIATE_TEST_SUITE_P(Letters, LetterTest,
                         ::testing::Values(SLetterCase{"Unique", kKeys, 'c', -1, {2, true}},
                                           SLetterCase{"UpperCase", kKeys, 'C', 4, {2, true}},
                                           SLetterCase{"FirstOfTwo", kKeys, 's', -1, {4, false}},
                                           SLetterCase{"NextOfTwo", kKeys, 's', 4, {5, false}},
                                           SLetterCase{"RoundAgain", kKeys, 's', 5, {4, false}},
                                           SLetterCase{"None", kKeys, 'z', 2, {-1, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LetterMenu, TheLetterAnEntryAnswersTo)
{
    // With no ampersand the first character counts, lowered to lower case.
    EXPECT_EQ(EntryLetter(QStringLiteral("Close project")), QChar('c'));
    EXPECT_EQ(EntryLetter(QStringLiteral("E&xit")), QChar('x'));
    // A doubled ampersand is a literal &, so the mnemonic is the C after the single one.
    EXPECT_EQ(EntryLetter(QStringLiteral("Fish && &Chips")), QChar('c'));
    // A tab-separated shortcut hint does not change the letter, taken from the start of the text.
    EXPECT_EQ(EntryLetter(QStringLiteral("Select all\t(Ctrl+A)")), QChar('s'));
    EXPECT_EQ(EntryLetter(QStringLiteral("&1 /data/p.zvl")), QChar('1'));
    // Text without a letter or digit gives a null QChar, as for index 3 of kKeys.
    EXPECT_EQ(EntryLetter(QStringLiteral("...")), QChar());
}

TEST(ToolbarLayout, FollowsTheOrderWithSeparators)
{
    const std::vector<int> order(ToolbarLayout().begin(), ToolbarLayout().end());
    // 0 marks a separator; the other numbers are the fixed ids above, from download, upgrade and
    // live view to the manual at the end.
    EXPECT_EQ(order, (std::vector<int>{1052, 103, 1330, 0, 1092, 57603, 0, 1072, 1070, 102, 0, 57670}));
    for (const int id : order) {
        if (id != 0) {
            // Every button, separators aside, needs a non-empty icon name.
            EXPECT_STRNE(CommandIcon(id), "") << id;
        }
    }
}

// --- enable rules -------------------------------------------------------------------

SCommandState Loaded()
{
    // A project with working and original objects and unsaved changes; every other flag keeps its
    // default.
    SCommandState s;
    s.hasObjects = s.hasWorkingObjects = s.hasOriginal = true;
    s.modified = true;
    return s;
}

// The state is a function, so each case builds its own state when it runs, sheetAnswer callback
// included.
struct SRuleCase {
    const char* name;
    int id;
    std::function<SCommandState()> state;
    bool enabled;
};

// The sheet cases show that a loaded project alone leaves CSV export disabled, that a sheetAnswer
// returning true enables it, and that the same answer without objects does not; id 4711 is not a
// command and is disabled.
const SRuleCase kRules[] = {
    {"SaveNeedsChanges", cmdSaveProject, [] { return SCommandState{}; }, false},
    {"SaveWhenModified", cmdSaveProject, Loaded, true},
    {"SaveNotWhileLiveBusy", cmdSaveProject, [] { auto s = Loaded(); s.liveBusy = true; return s; }, false},
    {"CloseWithOriginalOnly", cmdCloseProject, [] { SCommandState s; s.hasObjects = s.hasOriginal = true; return s; }, true},
    {"RestoreNeedsOriginal", cmdRestoreOriginal, [] { auto s = Loaded(); s.hasOriginal = false; return s; }, false},
    {"AppendNeedsObjects", cmdDownloadAppend, [] { return SCommandState{}; }, false},
    {"DisconnectNeedsConnection", cmdDisconnect, [] { return SCommandState{}; }, false},
    {"DisconnectWhenConnected", cmdDisconnect, [] { SCommandState s; s.connected = true; return s; }, true},
    {"DisconnectNotBesideLiveView", cmdDisconnect,
     [] { SCommandState s; s.connected = s.liveView = s.liveVisible = true; return s; }, false},
    {"CurvesWithoutConnection", cmdCurves, [] { SCommandState s; s.curveDialog = true; return s; }, true},
    {"CurvesNeedALabPlus", cmdCurves, [] { SCommandState s; s.curveDialog = s.connected = true; return s; }, false},
    {"CurvesWithALabPlus", cmdCurves,
     [] { SCommandState s; s.curveDialog = s.connected = s.extendedInstrument = true; return s; }, true},
    {"CurvesWaitForTheirDialog", cmdCurves, [] { return SCommandState{}; }, false},
    {"LiveViewWaitsForItsWindow", cmdLiveView, [] { return SCommandState{}; }, false},
    {"UpdatesWaitForTheCheck", cmdCheckUpdates, [] { return SCommandState{}; }, false},
    {"UpdatesWithTheCheck", cmdCheckUpdates, [] { SCommandState s; s.updateCheck = true; return s; }, true},
    {"ReportNeedsObjects", cmdExportReport, [] { return SCommandState{}; }, false},
    {"ReportWithObjects", cmdExportReport, Loaded, true},
    {"ReportNotWhileLiveBusy", cmdExportReport, [] { auto s = Loaded(); s.liveBusy = true; return s; }, false},
    {"ReportNotWhileAFlowRuns", cmdExportReport, [] { auto s = Loaded(); s.flowRunning = true; return s; }, false},
    {"ArchiveWithoutAProject", cmdArchive, [] { return SCommandState{}; }, true},
    {"ArchiveNotWhileAFlowRuns", cmdArchive, [] { auto s = Loaded(); s.flowRunning = true; return s; }, false},
    {"ArchiveNotWhileLiveBusy", cmdArchive, [] { auto s = Loaded(); s.liveBusy = true; return s; }, false},
    {"ExportWaitsForTheSheet", cmdExportCsv, Loaded, false},
    {"ExportAsTheSheetSays", cmdExportCsv, [] { auto s = Loaded(); s.sheetAnswer = [](int) { return true; }; return s; }, true},
    {"ExportNeedsObjects", cmdExportCsv,
     [] { SCommandState s; s.sheetAnswer = [](int) { return true; }; return s; }, false},
    {"TestPointsAsTheSheetSays", cmdImportTestPoints,
     [] { auto s = Loaded(); s.sheetAnswer = [](int) { return true; }; return s; }, true},
    {"TestPointsNotWhileLiveBusy", cmdLayoutTestPoints,
     [] { auto s = Loaded(); s.liveBusy = true; s.sheetAnswer = [](int) { return true; }; return s; }, false},
    {"PasteNotWhileLiveBusy", cmdPaste,
     [] { SCommandState s; s.liveBusy = true; s.sheetAnswer = [](int) { return true; }; return s; }, false},
    {"DownloadNotWhileTheToolRuns", cmdDownload, [] { SCommandState s; s.toolRunning = true; return s; }, false},
    {"OpenWhileTheToolRuns", cmdOpenProject, [] { SCommandState s; s.toolRunning = true; return s; }, true},
    {"UnknownCommand", 4711, Loaded, false},
};

class RuleTest : public ::testing::TestWithParam<SRuleCase> {};

TEST_P(RuleTest, Enabled)
{
    // The state is built anew for each check.
    EXPECT_EQ(IsCommandEnabled(GetParam().id, GetParam().state()), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleTest, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnableRules, WhileAFlowRunsOnlyExitAndHelpStayEnabled)
{
    SCommandState s = Loaded();
    // Every flag that enables something is set, plus a sheet that says yes to all, so only
    // flowRunning can be what disables the rest.
    s.connected = s.curveDialog = s.liveView = s.updateCheck = true;
    s.sheetAnswer = [](int) { return true; };
    s.flowRunning = true;
    std::vector<int> enabled;
    for (const int id : MenuCommands())
        if (IsCommandEnabled(id, s)) enabled.push_back(id);
    // Vector equality also checks order, so the enabled ids must come out in MenuCommands order.
    EXPECT_EQ(enabled, (std::vector<int>{cmdExit, cmdManual, cmdUpgradeHelp, cmdFeedback, cmdAbout}));
}

}  // namespace
