// The main window without an instrument: the enable states for an empty and
// a loaded project, the title, the command line, dropped files, recent
// files, the live view's keys, the logo and status bar, the new-version
// menu, the settings and update commands, the upgrade tool, and pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "app/FrameFixture.h"
#include "app/ModalAnswers.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/pages/ChildView.h"
#include "gui/pages/SummaryView.h"
#include "gui/pages/TabGrid.h"
#include "gui/pages/TabSummary.h"
#include "gui/paint/QtText.h"
#include "gui/shell/FrameMenus.h"
#include "gui/shell/FrameStatusBar.h"
#include "gui/shell/FrameToolBar.h"
#include "gui/shell/HelpFiles.h"
#include "gui/shell/LogoButton.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/ScriptedUi.h"
#include "support/Screenshot.h"

namespace {

using apptest::FrameFixture;
using apptest::ModalAnswers;
using MainFrameTest = FrameFixture;
namespace fs = std::filesystem;

// Command id → enabled: for an empty project, a loaded one (just opened,
// unmodified) and one loaded and modified.
struct SEnableRow {
    // Each row pairs a command id with its expected enabled state in two cases: no project, and a
    // project just opened and not yet modified.
    int id;
    bool empty;
    bool loaded;
};

// Save stays disabled even when a project is loaded, because nothing is modified yet. Disconnect,
// Copy, Paste, Delete and CheckUpdates are disabled in both states.
const SEnableRow kEnableTable[] = {
    {cmdOpenProject, true, true},    {cmdDownload, true, true},
    {cmdAddProject, false, true},    {cmdDownloadAppend, false, true},
    {cmdCloseProject, false, true},  {cmdSaveProject, false, false},
    {cmdSaveProjectAs, false, true}, {cmdRestoreOriginal, false, true},
    {cmdExportCsv, false, true},     {cmdExportGraphic, false, true},
    {cmdPrint, false, true},         {cmdPrintPreview, false, true},
    {cmdSettings, true, true},       {cmdExit, true, true},
    {cmdDeleteAll, true, true},      {cmdResetCounter, true, true},
    {cmdCurves, true, true},         {cmdLiveView, true, true},
    {cmdUpgrade, true, true},        {cmdDisconnect, false, false},
    {cmdSelectAll, false, true},     {cmdCopy, false, false},
    {cmdPaste, false, false},        {cmdDelete, false, false},
    {cmdPoisson, true, true},        {cmdCheckUpdates, false, false},
    {cmdManual, true, true},         {cmdUpgradeHelp, true, true},
    {cmdFeedback, true, true},       {cmdAbout, true, true},
    {cmdExportReport, false, true},
    {cmdArchive, true, true},
};

// The column is a pointer to member that picks the empty or the loaded state. UpdateCommands runs
// first so the states are current. Every action the menus hold for an id is checked, so each copy
// of a command must agree.
void ExpectEnabled(CMainFrame& frame, bool SEnableRow::*column)
{
    frame.UpdateCommands();
    for (const SEnableRow& row : kEnableTable) {
        for (QAction* action : frame.Menus().Actions(row.id))
            EXPECT_EQ(action->isEnabled(), row.*column) << "command " << row.id;
    }
}

TEST_F(MainFrameTest, EnableTableForAnEmptyProject)
{
    MakeFrame();
    ExpectEnabled(*frame, &SEnableRow::empty);
}

TEST_F(MainFrameTest, EnableTableForALoadedProject)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    ExpectEnabled(*frame, &SEnableRow::loaded);
    // An edit makes it savable.
    frame->Document().SetName(0, u"renamed");
    // No UpdateCommands call comes between the edit and this check, so the modification alone must
    // enable Save.
    EXPECT_TRUE(Action(cmdSaveProject)->isEnabled());
}

TEST_F(MainFrameTest, TitleFollowsTheProject)
{
    MakeFrame();
    EXPECT_EQ(apptest::ShownTitle(*frame), QStringLiteral("Zelvar Sonarklink"));
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    // With a project open, the title is the program name, " - ", then the project's absolute path.
    EXPECT_EQ(apptest::ShownTitle(*frame), QStringLiteral("Zelvar Sonarklink - ") + QFileInfo(Golden("basic.zvl")).absoluteFilePath());
    // An unsaved change is marked the Qt way, and the mark goes with the change.
    frame->Document().SetName(0, u"renamed");
    // The change sets Qt's window-modified flag, and the shown title then ends in "*".
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_TRUE(apptest::ShownTitle(*frame).endsWith(QStringLiteral("basic.zvl*")));
    // Writing to another file clears the modified flag, yet the title still ends in basic.zvl, so
    // WriteFile does not rename the open project.
    ASSERT_TRUE(frame->Document().WriteFile(FromQString(QString::fromStdString((dir.Path() / "copy.zvl").string()))));
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_TRUE(apptest::ShownTitle(*frame).endsWith(QStringLiteral("basic.zvl")));
    Trigger(cmdCloseProject);
    EXPECT_EQ(apptest::ShownTitle(*frame), QStringLiteral("Zelvar Sonarklink"));
}

// Another program saves the open project: the status bar says so at once,
// again after a second change (the watch goes on after a save renamed a new
// file over the name), and never for the window's own saves.
TEST_F(MainFrameTest, AProjectChangedByAnotherProgramIsToldAtOnce)
{
    const QString path = QString::fromStdString((dir.Path() / "watched.zvl").string());
    ASSERT_TRUE(QFile::copy(Golden("basic.zvl"), path));
    // The copy is given owner read and write permission so that both the frame and the second
    // document below can save it.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(path));
    // This is the exact status text expected, formatted with the path.
    const QString told = ToQString(Text::Format(Strings::Load(StringId::projectChangedElsewhere), {FromQString(path)}));

    frame->Document().SetName(0, u"ours");
    ASSERT_TRUE(frame->Document().Save());
    // The 300 ms wait gives the file watch time to report, so a false alarm after the window's own
    // save would be seen.
    QTest::qWait(300);
    EXPECT_NE(frame->statusBar()->currentMessage(), told) << "the window's own save";

    for (const char16_t* name : {u"theirs", u"theirs again"}) {
        // The message is cleared before each outside save so that the wait sees a fresh report.
        frame->statusBar()->clearMessage();
        testsupport::ScriptedUi otherUi;
        // A second document with its own curve folder and scripted UI plays the other program.
        CSonarkDoc other(dir.Path() / "other-curves", otherUi);
        ASSERT_TRUE(other.Open(FromQString(path)));
        other.SetName(0, name);
        ASSERT_TRUE(other.Save());
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->statusBar()->currentMessage() == told; }, apptest::kWaitMs))
            << Text::ToUtf8(name);
    }
}

TEST_F(MainFrameTest, ASingleArgumentIsOpenedAsTheProject)
{
    MakeFrame({QStringLiteral("sonarklink"), Golden("basic.zvl")});
    EXPECT_GT(frame->Document().Objects().GetCount(), 0);
    EXPECT_TRUE(apptest::ShownTitle(*frame).endsWith(QStringLiteral("basic.zvl")));
}

TEST_F(MainFrameTest, TwoArgumentsOpenNothing)
{
    // Two file arguments are not taken as a project, so no objects load.
    MakeFrame({QStringLiteral("sonarklink"), Golden("basic.zvl"), Golden("v2300.zvl")});
    EXPECT_EQ(frame->Document().Objects().GetCount(), 0);
}

// A double-clicked curve file starts the program with it: its curve joins
// the curve library and the status bar says so; no project is opened, and a
// file that is no curve says so instead of being read as a project.
TEST_F(MainFrameTest, ACurveFileArgumentJoinsTheCurveLibrary)
{
    // The capitalised ".ZVC" copy checks that curve files are recognised whatever the case of the
    // extension.
    const QString upper = QString::fromStdString((dir.Path() / "Copy.ZVC").string());
    ASSERT_TRUE(QFile::copy(Golden("curve_current.zvc"), upper));
    const QString bad = Golden("curve_bad_header.zvc");
    struct Case {
        const char* what;
        QString file;
        bool said;  // a message box instead of the status text
    };
    const Case cases[] = {
        {"a new curve", Golden("curve_current.zvc"), false},
        {"the same curve again", Golden("curve_current.zvc"), false},
        {"a curve file in capitals", upper, false},
        {"no curve file", bad, true},
    };
    QString name;
    // MakeFrame builds a new frame for each case, but the library persists between them. After all
    // four cases it still holds the single curve the first case added, under the same name.
    for (const Case& c : cases) {
        ModalAnswers answers;
        // A message box is expected only for the bad file, and its c1 button is pressed. The wait
        // below lasts until the queued answers are used.
        if (c.said) answers.Press(QStringLiteral("c1"));
        MakeFrame({QStringLiteral("sonarklink"), c.file});
        ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.Done(); })) << c.what;
        const auto& curves = frame->Document().Curves().GetCurves();
        ASSERT_EQ(curves.size(), 1u) << c.what;
        if (name.isEmpty()) name = ToQString(curves.front().name);
        EXPECT_EQ(ToQString(curves.front().name), name) << c.what;
        EXPECT_EQ(frame->Document().Objects().GetCount(), 0) << c.what;
        EXPECT_EQ(apptest::ShownTitle(*frame), QStringLiteral("Zelvar Sonarklink")) << c.what;
        if (c.said) {
            EXPECT_EQ(answers.texts, (std::vector<QString>{"Failed to load conversion curve from file " + bad + "."}));
            // The failure message names the bad file, and the status bar does not.
            EXPECT_EQ(frame->statusBar()->currentMessage().indexOf(bad), -1);
        } else {
            EXPECT_EQ(frame->statusBar()->currentMessage(),
                      "The curve " + name + " from " + c.file + " is in the curve library.") << c.what;
        }
    }
}

TEST_F(MainFrameTest, TheDeviceOptionIsNoProjectAndAddsAPort)
{
    // "--device" takes the next argument as its value, so the golden path is the only file
    // argument and is opened as the project.
    MakeFrame({QStringLiteral("sonarklink"), QStringLiteral("--device"), QStringLiteral("/dev/null"),
               Golden("basic.zvl")});
    EXPECT_GT(frame->Document().Objects().GetCount(), 0);
    bool listed = false;
    for (const auto& e : StreamIO::GetPortTable()->Ports()) listed = listed || e.devicePath == u"/dev/null";
    EXPECT_TRUE(listed);
    // Destroying the frame removes the port again, so the port lasts only as long as the frame.
    frame.reset();
    for (const auto& e : StreamIO::GetPortTable()->Ports()) EXPECT_NE(e.devicePath, u"/dev/null");
}

// A device that does not exist is told with its path at the start, before
// any search, and no port is made for it.
TEST_F(MainFrameTest, ADeviceThatDoesNotExistIsToldAndNotSearched)
{
    ModalAnswers answers;
    answers.Press(QStringLiteral("c1"));
    // The "=value" form of the option; a path that does not exist gets a message box and no port.
    MakeFrame({QStringLiteral("sonarklink"), QStringLiteral("--device=/dev/ttyNoSuchPort9")});
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.Done(); }));
    EXPECT_EQ(answers.texts, (std::vector<QString>{"The device /dev/ttyNoSuchPort9 given with --device does not exist."}));
    for (const auto& e : StreamIO::GetPortTable()->Ports()) EXPECT_NE(e.devicePath, u"/dev/ttyNoSuchPort9");
}

// Drop imitates a real drag: the drop is sent only if the enter event was accepted.
void Drop(QWidget& target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
}

TEST_F(MainFrameTest, DroppingAProjectOpensIt)
{
    MakeFrame();
    Drop(*frame, {Golden("basic.zvl")});
    // The drop opens the project later through the event loop, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->Document().Objects().GetCount() > 0; }));
    EXPECT_TRUE(apptest::ShownTitle(*frame).endsWith(QStringLiteral("basic.zvl")));
}

TEST_F(MainFrameTest, DroppingAnotherFileFirstOpensNothing)
{
    MakeFrame();
    const QString text = QString::fromStdString((dir.Path() / "notes.txt").string());
    QFile(text).open(QIODevice::WriteOnly);
    Drop(*frame, {text});
    // A list whose first file is not a project is refused even when a project follows it.
    Drop(*frame, {text, Golden("basic.zvl")});
    // Pending events run before the check, so a late open would still show.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->Document().Objects().GetCount(), 0);
    EXPECT_EQ(apptest::ShownTitle(*frame), QStringLiteral("Zelvar Sonarklink"));
}

TEST_F(MainFrameTest, DroppingOnAModifiedProjectAsksToSave)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    frame->Document().SetName(0, u"changed");
    ModalAnswers answers;
    answers.Press(QStringLiteral("c2"));  // Cancel keeps the project
    Drop(*frame, {Golden("v2300.zvl")});
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.Done(); }));
    EXPECT_EQ(answers.texts, (std::vector<QString>{"Would you like to save changes in your Project?"}));
    // Cancel leaves the project open, and the title's "*" shows the change is still unsaved.
    EXPECT_TRUE(apptest::ShownTitle(*frame).endsWith(QStringLiteral("basic.zvl*")));  // still changed, unsaved
}

TEST_F(MainFrameTest, OpenedProjectsBecomeRecentFilesAndAGoneOneIsForgotten)
{
    MakeFrame();
    const QString copy = QString::fromStdString((dir.Path() / "copy.zvl").string());
    ASSERT_TRUE(QFile::copy(Golden("basic.zvl"), copy));
    ASSERT_TRUE(frame->OpenProject(copy));
    ASSERT_TRUE(frame->OpenProject(Golden("v2300.zvl")));
    // The most recent file comes first, so cmdRecentFirst + 1 is the second entry, the older copy.
    EXPECT_EQ(frame->RecentFiles().Files().size(), 2);
    EXPECT_EQ(frame->RecentFiles().Files().first(), QFileInfo(Golden("v2300.zvl")).absoluteFilePath());
    auto* recent = frame->findChild<QAction*>(QStringLiteral("cmd%1").arg(cmdRecentFirst + 1));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().endsWith(QStringLiteral("copy.zvl")));

    // A recent file that is gone: said, forgotten, the open project kept.
    ASSERT_TRUE(QFile::remove(copy));
    ModalAnswers answers;
    answers.Press(QStringLiteral("c1"));
    // The copy was removed above, so this open fails: the list drops the entry and v2300.zvl stays
    // open.
    recent->trigger();
    EXPECT_EQ(answers.texts, (std::vector<QString>{copy + QStringLiteral(" was not found or could not be opened.")}));
    EXPECT_EQ(frame->RecentFiles().Files().size(), 1);
    EXPECT_TRUE(apptest::ShownTitle(*frame).endsWith(QStringLiteral("v2300.zvl")));
    // The list is in the settings for the next start.
    EXPECT_EQ(shell.settings.ReadString("RecentFile1"), FromQString(QFileInfo(Golden("v2300.zvl")).absoluteFilePath()));
}

TEST_F(MainFrameTest, FunctionKeysGoToTheLiveView)
{
    MakeFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QStringList keys;
    struct CKeys : QWidget {
        QStringList* keys = nullptr;
        void keyPressEvent(QKeyEvent* e) override { keys->append(QKeySequence(e->key()).toString()); }
    };
    // With no live view yet, F5 must do nothing.
    QTest::keyClick(frame.get(), Qt::Key_F5);  // no live view yet: nothing happens
    auto* live = new CKeys;
    live->keys = &keys;
    live->setParent(&frame->ClientView());
    frame->ClientView().SetLiveView(live);
    // The keys are sent to the menu bar, not to the live view, so the frame must forward them. F5,
    // F7 and F9 arrive; F4 does not.
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F9, Qt::Key_F4})
        QTest::keyClick(frame->menuBar(), key);
    EXPECT_EQ(keys, (QStringList{"F5", "F7", "F9"}));
}

TEST_F(MainFrameTest, LogoHasItsTipAndPrompt)
{
    MakeFrame();
    CLogo* logo = frame->ToolBar().Logo();
    EXPECT_EQ(logo->objectName(), QStringLiteral("c135"));
    EXPECT_EQ(logo->toolTip(), QStringLiteral("Zelvar on the web"));
    EXPECT_EQ(logo->statusTip(), QStringLiteral("Visit the Zelvar home page"));
    EXPECT_EQ(logo->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(logo->accessibleName(), QStringLiteral("Zelvar on the web"));
    // Resting on it shows the prompt in the message pane.
    QStatusTipEvent tip(logo->statusTip());
    QCoreApplication::sendEvent(frame.get(), &tip);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Visit the Zelvar home page"));
}

TEST_F(MainFrameTest, ToolbarButtonsInOrderWithTipsAndNames)
{
    MakeFrame();
    QStringList names;
    for (QAction* action : frame->ToolBar().actions())
        if (auto* button = qobject_cast<QToolButton*>(frame->ToolBar().widgetForAction(action)))
            names << button->objectName() + QLatin1Char(':') + button->toolTip();
    EXPECT_EQ(names, (QStringList{"c1052:Download all measurement objects on Sonark", "c103:Upgrade Sonark",
                                  "c1330:Live View", "c1092:Open Project", "c57603:Save project",
                                  "c1072:Export as CSV file(s)", "c1070:Export as graphic", "c102:Print",
                                  "c57670:Help Sonarklink"}));
}

TEST_F(MainFrameTest, StatusBarShowsTheLockKeysThatAreOn)
{
    MakeFrame();
    SLockKeys keys{true, false};
    // Setting the reader updates the panes at once: caps on and num off give "CAP" and an empty
    // num pane.
    frame->StatusBar().SetLockKeyReader([&keys] { return std::optional<SLockKeys>(keys); });
    EXPECT_EQ(frame->StatusBar().CapsPane()->text(), QStringLiteral("CAP"));
    EXPECT_EQ(frame->StatusBar().NumPane()->text(), QString());
    keys = {false, true};
    // A key press makes the frame read the lock keys again.
    QTest::keyClick(frame.get(), Qt::Key_NumLock);
    EXPECT_EQ(frame->StatusBar().CapsPane()->text(), QString());
    EXPECT_EQ(frame->StatusBar().NumPane()->text(), QStringLiteral("NUM"));
}

// Opening a menu with the mouse and going through it shows each command's
// prompt in the message pane; the selection counts stay shown in their own
// pane all along, and after the menu has closed.
TEST_F(MainFrameTest, MenuPromptsLeaveTheSelectionCountsShown)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    Trigger(cmdSelectAll);
    QLabel* counts = frame->StatusBar().CountsPane();
    // The text must match exactly, padding spaces included.
    const QString selection = QStringLiteral("Selected objects: 3      Total objects: 3        ");
    ASSERT_EQ(counts->text(), selection);
    const auto countsShown = [&] { return counts->isVisible() && counts->text() == selection; };

    QMenuBar* bar = frame->menuBar();
    QAction* fileTitle = bar->actions().front();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileTitle).center());
    QMenu* file = fileTitle->menu();
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
    EXPECT_TRUE(countsShown()) << "opened";
    QAction* prompted = nullptr;  // the menu's first command with a prompt
    for (QAction* action : file->actions())
        if (!prompted && action->isEnabled() && !action->statusTip().isEmpty()) prompted = action;
    ASSERT_NE(prompted, nullptr);
    // The menu takes the mouse once it has moved a few pixels since the menu opened.
    const QPoint target = file->actionGeometry(prompted).center();
    // Four steps of 10 px end on the command.
    for (const int dx : {-30, -20, -10, 0}) QTest::mouseMove(file, target + QPoint(dx, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->statusBar()->currentMessage() == prompted->statusTip(); }));
    EXPECT_TRUE(countsShown()) << "beside the prompt";
    testsupport::SaveScreenshot(*frame, QStringLiteral("frame_menu_prompt"));
    QTest::keyClick(file, Qt::Key_Escape);
    // The first Escape closes the menu; the second leaves the menu bar.
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
    EXPECT_TRUE(countsShown()) << "closed";

    // The menu opened from the keyboard's menu key or by a program alike.
    file->popup(frame->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
    file->hide();
    EXPECT_TRUE(countsShown()) << "popped up";
}

TEST_F(MainFrameTest, NewVersionMenuFollowsTheUpdateChecks)
{
    MakeFrame();
    const int menusBefore = static_cast<int>(frame->menuBar()->actions().size());
    frame->SetNewerProgram(CVersion(2, 4, 4, 0));
    frame->SetNewerFirmware(CVersion(3, 0, 1, 0));
    // Newer versions add exactly one menu, and zero versions take it away again.
    ASSERT_EQ(frame->menuBar()->actions().size(), menusBefore + 1);
    QMenu* news = frame->Menus().NewVersionMenu();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->actions()[0]->text(), QStringLiteral("Update Sonarklink to version 2.4.4"));
    EXPECT_EQ(news->actions()[1]->text(), QStringLiteral("Update Sonark Lab/Lab+ to version 3.0.1"));
    frame->SetNewerProgram(CVersion());
    frame->SetNewerFirmware(CVersion());
    EXPECT_EQ(frame->menuBar()->actions().size(), menusBefore);
}

TEST_F(MainFrameTest, SettingsAndAboutGoToTheShell)
{
    MakeFrame();
    shell.settingsChange = true;
    frame->SetNewerProgram(CVersion(2, 9, 0, 0));
    QAction* download = frame->Menus().PrimaryAction(cmdDownload);
    Trigger(cmdSettings);
    EXPECT_EQ(shell.settingsRuns, 1);
    // The menus are built again, the new-version popup with them.
    EXPECT_EQ(frame->Menus().PrimaryAction(cmdDownload), download);
    ASSERT_NE(frame->Menus().NewVersionMenu(), nullptr);
    EXPECT_EQ(frame->menuBar()->actions().last()->menu(), frame->Menus().NewVersionMenu());
    Trigger(cmdAbout);
    EXPECT_EQ(shell.aboutRuns, 1);
}

// The pages start with the stored grading and take what the settings
// dialog stored, even when the language and formats stayed.
TEST_F(MainFrameTest, TheSettingsDialogsGradingReachesBothPages)
{
    TGradingTable stored = Grading::DefaultTable();
    stored.enabled = true;
    stored.bands[0].name = u"Top";
    ASSERT_TRUE(Grading::Save(shell.settings, stored));
    MakeFrame();
    EXPECT_EQ(frame->ObjectPage().GradingTable(), stored);
    EXPECT_EQ(frame->SummaryPage().View().GradingTable(), stored);

    TGradingTable changed = stored;
    changed.enabled = false;
    ASSERT_TRUE(Grading::Save(shell.settings, changed));
    // No change is reported, yet the pages still pick up the newly stored grading.
    shell.settingsChange = false;
    Trigger(cmdSettings);
    EXPECT_EQ(shell.settingsRuns, 1);
    EXPECT_EQ(frame->ObjectPage().GradingTable(), changed);
    EXPECT_EQ(frame->SummaryPage().View().GradingTable(), changed);
}

TEST_F(MainFrameTest, CheckForUpdatesClosesTheProjectFirstAndEndsWhenAsked)
{
    MakeFrame();
    EXPECT_FALSE(Action(cmdCheckUpdates)->isEnabled()) << "until the update check is plugged in";
    int checks = 0;
    bool endProgram = false;
    // The callback counts its runs; its return value says whether the program should end.
    frame->SetUpdateCheck([&](QWidget*) {
        ++checks;
        return endProgram;
    });
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    frame->Document().SetName(0, u"changed");

    ModalAnswers answers;
    answers.Press(QStringLiteral("c2"));  // keep the project: no check
    Trigger(cmdCheckUpdates);
    // Cancelling the save question stops the check before it runs, and the project stays open.
    EXPECT_EQ(checks, 0);
    EXPECT_GT(frame->Document().Objects().GetCount(), 0);

    answers.Press(QStringLiteral("c7"));  // don't save: the check runs
    Trigger(cmdCheckUpdates);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(frame->isVisible());

    endProgram = true;
    QSignalSpy closing(frame.get(), &CMainFrame::closing);
    Trigger(cmdCheckUpdates);
    EXPECT_EQ(checks, 2);
    // A true return makes the frame emit closing once and hide.
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameTest, CloseAsksToSaveAndCancelKeepsTheWindow)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    frame->Document().SetName(0, u"changed");
    ModalAnswers answers;
    answers.Press(QStringLiteral("c2"));
    // Cancel makes close() return false and leaves the window and project as they were.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_GT(frame->Document().Objects().GetCount(), 0);
    answers.Press(QStringLiteral("c7"));
    EXPECT_TRUE(frame->close());
    // Each of the two closes asked the save question once.
    EXPECT_EQ(answers.texts.size(), 2u);
}

TEST_F(MainFrameTest, AProjectSavedWhenClosingBecomesARecentFile)
{
    MakeFrame();
    // AddProject loads objects with no file, so saving on close needs a file name. The c6 answer
    // is followed by the file dialog, which chooses the target.
    ASSERT_TRUE(frame->Document().AddProject(FromQString(Golden("basic.zvl"))));  // objects, no file yet
    const QString target = QString::fromStdString((dir.Path() / "kept.zvl").string());
    ModalAnswers answers;
    answers.Press(QStringLiteral("c6"));
    answers.Then([&target](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        ModalAnswers::ChooseFile(files, target);
    });
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(QFileInfo(target).isFile());
    // The file saved on close becomes the first recent file.
    EXPECT_EQ(shell.settings.ReadString("RecentFile1"), FromQString(target));
}

TEST_F(MainFrameTest, MissingManualIsToldByName)
{
    // The working folder is the empty temporary one, so the manual cannot be found there.
    shell.workingFolder = QString::fromStdString(dir.Path().string());
    MakeFrame();
    ModalAnswers answers;
    answers.Press(QStringLiteral("c1"));
    Trigger(cmdManual);
    EXPECT_EQ(answers.texts, (std::vector<QString>{"SONARKLINK_ENU.PDF was not found or could not be opened."}));
}

// The upgrade tool: a small script that notes its arguments and ends when told to.
class UpgradeToolTest : public FrameFixture {
protected:
    // The script writes its arguments to "args", then polls every 0.05 s until a "stop" file
    // exists, so the test decides when the tool ends.
    QString WriteTool()
    {
        const fs::path tool = dir.Path() / "zvupgrade";
        QFile file(QString::fromStdString(tool.string()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string script = "#!/bin/sh\necho \"$@\" > '" + (dir.Path() / "args").string() +
                                   "'\nwhile [ ! -e '" + (dir.Path() / "stop").string() +
                                   "' ]; do sleep 0.05; done\n";
        file.write(script.c_str());
        file.close();
        // The owner must be able to execute the script for the frame to start it.
        fs::permissions(tool, fs::perms::owner_all);
        return QString::fromStdString(tool.string());
    }
};

TEST_F(UpgradeToolTest, StartsTheToolAndKeepsTheInstrumentCommandsAwayUntilItEnds)
{
    shell.settings.WriteString(kUpgradeToolSetting, FromQString(WriteTool()));
    MakeFrame();
    frame->SetNewerFirmware(CVersion(3, 0, 0, 0));
    Trigger(cmdUpgrade);
    ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(dir.Path() / "args"); }, apptest::kWaitMs));
    QFile args(QString::fromStdString((dir.Path() / "args").string()));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // These are the exact arguments the tool receives.
    EXPECT_EQ(args.readAll().trimmed(), QByteArray("-DeviceTypeList 09-00000-0"));
    EXPECT_EQ(shell.upgradeSettingsWritten, 1);
    // Only firmware news was set, so starting the upgrade removes the new-version menu entirely.
    EXPECT_EQ(frame->Menus().NewVersionMenu(), nullptr) << "the firmware news is taken care of";
    frame->UpdateCommands();
    EXPECT_FALSE(Action(cmdDownload)->isEnabled());
    EXPECT_FALSE(Action(cmdUpgrade)->isEnabled());
    // While the tool runs, the instrument commands are disabled, and project commands such as Open
    // stay enabled.
    EXPECT_TRUE(Action(cmdOpenProject)->isEnabled());

    // The stop file ends the script. Upgrade comes back without a call to UpdateCommands, so the
    // frame reacts to the tool ending by itself.
    QFile(QString::fromStdString((dir.Path() / "stop").string())).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Action(cmdUpgrade)->isEnabled(); }, apptest::kWaitMs));
    EXPECT_TRUE(Action(cmdDownload)->isEnabled());
}

TEST_F(UpgradeToolTest, AMissingToolIsToldByItsPath)
{
    const QString missing = QString::fromStdString((dir.Path() / "no-such-tool").string());
    shell.settings.WriteString(kUpgradeToolSetting, FromQString(missing));
    MakeFrame();
    ModalAnswers answers;
    answers.Press(QStringLiteral("c1"));
    Trigger(cmdUpgrade);
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.Done(); }, apptest::kWaitMs));
    EXPECT_EQ(answers.texts, (std::vector<QString>{missing + QStringLiteral(" was not found or could not be opened.")}));
    // A failed start leaves Upgrade enabled.
    EXPECT_TRUE(Action(cmdUpgrade)->isEnabled());
}

// Each toolbar icon draws at the toolbar's size and at a small one; the
// sheet of them all is saved for a look.
TEST(ToolbarIcons, EveryIconDrawsAtBothSizes)
{
    // 37 is the toolbar size and 24 the small one.
    const std::vector<int> sizes{37, 24};
    std::vector<QString> paths;
    // Layout entries with id 0 have no icon to draw and are skipped.
    for (const int id : ToolbarLayout())
        if (id != 0) paths.push_back(QString::fromLatin1(CommandIcon(id)));
    paths.push_back(QStringLiteral(":/icons/sonarklink.svg"));
    // Each icon takes a 44 px column, with 8 px of side margin in total. The height is 4 + 37 + 6
    // + 24 + 4, which is 37 + 24 + 14.
    QImage sheet(static_cast<int>(paths.size()) * 44 + 8, 37 + 24 + 14, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 4;
    for (const QString& path : paths) {
        int y = 4;
        for (const int size : sizes) {
            const QPixmap pixmap = QIcon(path).pixmap(size, size);
            ASSERT_FALSE(pixmap.isNull()) << path.toStdString();
            const QImage image = pixmap.toImage();
            int inked = 0;
            for (int py = 0; py < image.height(); ++py)
                for (int px = 0; px < image.width(); ++px) inked += qAlpha(image.pixel(px, py)) > 0 ? 1 : 0;
            // The count uses integer division: 37 × 37 / 5 is 273 pixels, and 24 × 24 / 5 is 115.
            EXPECT_GT(inked, size * size / 5) << path.toStdString() << " at " << size;
            painter.drawPixmap(x, y, pixmap);
            y += size + 6;
        }
        x += 44;
    }
    painter.end();
    sheet.save(QStringLiteral(SONARK_BINARY_DIR "/screenshots/toolbar_icons.png"));
}

TEST_F(MainFrameTest, Pictures)
{
    MakeFrame();
    // A fixed reader (num on, caps off) makes the pictures independent of the host keyboard.
    frame->StatusBar().SetLockKeyReader([] { return std::optional<SLockKeys>(SLockKeys{false, true}); });
    testsupport::SaveScreenshot(*frame, QStringLiteral("main_frame_empty"));
    ASSERT_TRUE(frame->OpenProject(Golden("current_extended.zvl")));
    frame->SetNewerProgram(CVersion(2, 5, 0, 0));
    testsupport::SaveScreenshot(*frame, QStringLiteral("main_frame_project"));
    frame->resize(640, 420);
    testsupport::SaveScreenshot(*frame, QStringLiteral("main_frame_narrow"));
    // The menus as they open, with the loaded project's enable states.
    const QStringList names{"menu_file", "menu_edit", "menu_sonark", "menu_help", "menu_new_version"};
    for (int i = 0; i < names.size(); ++i) {
        QMenu* menu = frame->menuBar()->actions().at(i)->menu();
        menu->popup(frame->mapToGlobal(QPoint(10, 30)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        testsupport::SaveScreenshot(*menu, names[i]);
        menu->hide();
    }
}

}  // namespace

namespace {

// A click on an expanded object's density value opens the density dialog
// for that object; its answer is stored on the object.
TEST_F(MainFrameTest, TheDensityClickOfTheObjectPageEditsThatObjectsDensity)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("2450.5"));
        ModalAnswers::Click(dialog, QStringLiteral("c1"));
    });
    // The signal is emitted directly for object 0, standing for the click. The dialog answer types
    // 2450.5 and presses c1, so the object keeps exactly that density and the document becomes
    // modified.
    Q_EMIT frame->ObjectPage().densityClicked(0);
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(frame->Document().Objects().At(0).density, 2450.5);
    EXPECT_TRUE(frame->Document().IsModified());
}

}  // namespace
