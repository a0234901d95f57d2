// The instrument commands of the main window against the virtual
// instrument: a download from the menu end to end, Cancel on the progress
// window, the synchronize dialog of an appending download, delete all and
// the counter reset with their questions answered in the window's own
// dialogs, disconnecting, and closing while a flow runs or an instrument
// is connected.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <functional>

#include "app/FrameFixture.h"
#include "app/ModalAnswers.h"
#include "data/SonarkDoc.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/lab/SonarkSettings.h"
#include "gui/kit/ProgressWindow.h"
#include "gui/shell/FrameDocumentUi.h"
#include "gui/shell/FrameMenus.h"
#include "support/Screenshot.h"

namespace {

using apptest::FrameFixture;
using apptest::kWaitMs;
using apptest::ModalAnswers;
using FrameFlowsTest = FrameFixture;

// Records when the progress window shows and hides.
class VisibilityLog : public QObject {
public:
    // Installing itself as an event filter on the watched widget makes every Show and Hide that
    // widget receives land in shown, in the order they arrive.
    explicit VisibilityLog(QWidget& watched) { watched.installEventFilter(this); }
    std::vector<bool> shown;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) shown.push_back(true);
        if (event->type() == QEvent::Hide) shown.push_back(false);
        // Returning false passes each event on unchanged, so the log only watches and never alters
        // how the window shows or hides.
        return false;
    }
};

TEST_F(FrameFlowsTest, DownloadFromTheMenuFillsTheProjectAndNamesIt)
{
    StartSim({"--objects", "6", "--samples", "128"});
    MakeFrame();
    // The log is made before the command is triggered so that the first Show is caught; a single
    // display of the window during the download leaves exactly {true, false}.
    VisibilityLog progress(frame->ProgressWindow());
    // The spy must exist before Trigger, or a flowFinished emitted during WaitForFlow would be
    // missed; exactly one emission, carrying done, is expected.
    QSignalSpy finished(frame.get(), &CMainFrame::flowFinished);
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<NFlowResult>(), NFlowResult::done);

    // runs counts the connection wizard's runs; the first download has no instrument yet, so it
    // needs exactly one.
    EXPECT_EQ(wizard->runs, 1);
    EXPECT_EQ(frame->Document().Objects().GetCount(), 6);
    EXPECT_TRUE(frame->Document().IsExtended());
    // The downloaded project has no file yet, so the title shows the unnamed placeholder with the
    // modified mark.
    EXPECT_EQ(apptest::ShownTitle(*frame), QStringLiteral("Zelvar Sonarklink - Unnamed*"));  // not saved yet
    EXPECT_EQ(progress.shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(frame->ProgressWindow().Position(), 1000);
    EXPECT_FALSE(frame->IsFlowRunning());
    // Now there is something to save, to append to and to disconnect from.
    for (const int id : {cmdSaveProject, cmdSaveProjectAs, cmdDownloadAppend, cmdDisconnect})
        EXPECT_TRUE(Action(id)->isEnabled()) << id;
    // The arrow cursor is back once the flow ends, in contrast to the wait cursor checked while a
    // transfer runs.
    EXPECT_EQ(frame->cursor().shape(), Qt::ArrowCursor);
    testsupport::SaveScreenshot(*frame, QStringLiteral("main_frame_downloaded"));
}

TEST_F(FrameFlowsTest, WhileTheTransferRunsTheWindowIsLiveAndCommandsWait)
{
    // With --pace and 3000 samples per object, the transfer lasts long enough for the checks below
    // to run while it is still going.
    StartSim({"--model", "lab", "--objects", "6", "--samples", "3000", "--pace"});
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    const int before = frame->Document().Objects().GetCount();
    Trigger(cmdDownloadAppend);  // append: no save question
    // Passing 50 shows the transfer is truly under way before the command states are read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->ProgressWindow().Position() > 50; }, kWaitMs));
    EXPECT_TRUE(frame->ProgressWindow().isVisible());
    testsupport::SaveScreenshot(frame->ProgressWindow(), QStringLiteral("progress_window_running"));

    // Only Exit and the help commands while the flow runs.
    frame->UpdateCommands();
    // Every action bound to each command id is checked, since one id can have several actions.
    for (const int id : MenuCommands()) {
        const bool expected =
            id == cmdExit || id == cmdManual || id == cmdUpgradeHelp || id == cmdFeedback || id == cmdAbout;
        for (QAction* action : frame->Menus().Actions(id)) EXPECT_EQ(action->isEnabled(), expected) << id;
    }
    EXPECT_EQ(frame->cursor().shape(), Qt::WaitCursor);
    // The window repaints meanwhile.
    const int position = frame->ProgressWindow().Position();
    // The position must grow after it was read, so the event loop keeps running during the
    // transfer; repaint then paints at once and must return while the flow goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->ProgressWindow().Position() > position; }, kWaitMs));
    frame->repaint();

    // Cancel on the progress window stops the transfer; nothing changes.
    QTest::mouseClick(frame->ProgressWindow().findChild<QPushButton*>(QStringLiteral("c2")), Qt::LeftButton);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_FALSE(frame->ProgressWindow().isVisible());
    // The count is unchanged and the project is not marked modified, so the cancelled transfer
    // added nothing.
    EXPECT_EQ(frame->Document().Objects().GetCount(), before);
    EXPECT_FALSE(frame->Document().IsModified());
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("The transfer was stopped. Nothing was changed."));
    EXPECT_TRUE(Action(cmdDownload)->isEnabled());
    // The instrument keeps its objects: the next download, once the line
    // has settled, brings all of them.
    Trigger(cmdDownloadAppend);
    ASSERT_TRUE(WaitForFlow());
    // before + 6 shows that the cancelled transfer took nothing away from the instrument's six
    // objects.
    EXPECT_EQ(frame->Document().Objects().GetCount(), before + 6);
}

TEST_F(FrameFlowsTest, AppendingAsksTheSynchronizeQuestionInItsDialog)
{
    StartSim({"--model", "lab", "--objects", "5", "--samples", "64"});
    MakeFrame();
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    ASSERT_EQ(frame->Document().Objects().GetCount(), 5);

    ModalAnswers answers;
    QStringList texts;
    // The callback reads every label and then every button text of the dialog before clicking, so
    // texts keeps them in that order.
    answers.Then([&texts](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) texts << button->text();
        testsupport::SaveScreenshot(*dialog, QStringLiteral("sync_dialog_download"));
        // The button c1090 leaves the project at its 5 objects, as the count checked below shows.
        ModalAnswers::Click(dialog, QStringLiteral("c1090"));
    });
    Trigger(cmdDownloadAppend);
    ASSERT_TRUE(WaitForFlow());
    // seen holds the object name of each dialog answered; only the synchronize dialog appeared.
    EXPECT_EQ(answers.seen, (std::vector<QString>{"d1134"}));
    // All 5 objects are already in the project, so the choice of new objects only counts 0.
    EXPECT_EQ(texts, (QStringList{"5 objects of 5 are already downloaded.", "What would you like to do?",
                                  "Add all objects (5)", "Add new objects only (0)", "Cancel"}));
    EXPECT_EQ(frame->Document().Objects().GetCount(), 5);

    // c1084 is queued for the next dialog; it appends all 5 objects again, taking the count from 5
    // to 10.
    answers.Press(QStringLiteral("c1084"));
    Trigger(cmdDownloadAppend);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(frame->Document().Objects().GetCount(), 10);
}

// The save question comes once the objects are here, before they replace
// the project; Cancel keeps the project (and the instrument its objects).
TEST_F(FrameFlowsTest, ReplacingAModifiedProjectAsksToSaveBeforeItIsReplaced)
{
    StartSim({"--model", "lab", "--objects", "3", "--samples", "64"});
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    // Renaming an object marks the opened project modified, so replacing it must ask about saving.
    frame->Document().SetName(0, u"changed");
    ModalAnswers answers;
    answers.Press(QStringLiteral("c2"));
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(answers.texts, (std::vector<QString>{"Would you like to save changes in your Project?"}));
    // The title keeps the file name and the modified mark, so the project was neither replaced nor
    // saved.
    EXPECT_TRUE(apptest::ShownTitle(*frame).endsWith(QStringLiteral("basic.zvl*")));  // still changed, unsaved
    EXPECT_EQ(frame->Document().Objects().At(0).name, u"changed");
    // The instrument still holds its 3 objects after the answer kept the project.
    EXPECT_EQ(InstrumentObjects(), 3);
}

// One row per destructive command: the question expected, the answer given to it, and the message
// that must follow.
struct SQuestionFlow {
    const char* name;
    int command;
    const char* question;
    const char* answer;  // button pressed on the question
    const char* told;    // message after it; null: none
};

class InstrumentQuestionTest : public FrameFixture, public ::testing::WithParamInterface<SQuestionFlow> {};

TEST_P(InstrumentQuestionTest, AnsweredInTheWindowsDialogs)
{
    StartSim({"--objects", "4", "--samples", "32"});
    MakeFrame();
    const SQuestionFlow& c = GetParam();
    ModalAnswers answers;
    // "Enter" names no button; it means pressing Return in the box, so those rows test what the
    // default button does.
    if (QString::fromLatin1(c.answer) == QStringLiteral("Enter")) {
        answers.Then([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    } else {
        answers.Press(QString::fromLatin1(c.answer));
    }
    // When a result message is expected, c1 is queued after the answer to close that second box.
    if (c.told) answers.Press(QStringLiteral("c1"));
    Trigger(c.command);
    ASSERT_TRUE(WaitForFlow());
    // Done confirms every queued answer was used, so no expected box was skipped.
    ASSERT_TRUE(answers.Done());
    std::vector<QString> expected{QString::fromUtf8(c.question)};
    if (c.told) expected.push_back(QString::fromUtf8(c.told));
    EXPECT_EQ(answers.texts, expected);

    // Only c6 counts as agreeing; Enter and the other buttons must leave the instrument as it was.
    const bool yes = QString::fromLatin1(c.answer) == QStringLiteral("c6");
    if (c.command == cmdDeleteAll) {
        // The simulator starts with 4 objects; only an agreed delete empties it.
        EXPECT_EQ(InstrumentObjects(), yes ? 0 : 4);
    }
    if (c.command == cmdResetCounter) {
        // OnInstrument runs the lambda on the simulated lab device and returns an optional; a
        // failed ReadSettings yields 0, which the assert below rejects.
        const auto counter = OnInstrument<std::uint32_t>([](Device::CSonarkLabDevice& lab) {
            TSonarkSettings record;
            return lab.ReadSettings(record) ? record.ObjectCounter() : 0u;
        });
        ASSERT_TRUE(counter && *counter > 0);
        // Four objects were created, so the counter is above 1 unless it was reset; it must read 1
        // exactly when the answer agreed.
        EXPECT_EQ(*counter == 1, yes);
        EXPECT_EQ(frame->Session().Instrument().IsCounterReset(), yes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, InstrumentQuestionTest,
    ::testing::Values(SQuestionFlow{"DeleteAllYes", cmdDeleteAll, "Do you really want to delete all objects on Sonark?",
                                    "c6", "Delete all data on Sonark succeeded."},
                      SQuestionFlow{"DeleteAllNo", cmdDeleteAll, "Do you really want to delete all objects on Sonark?",
                                    "c7", nullptr},
                      SQuestionFlow{"ResetYes", cmdResetCounter,
                                    "Do really want to reset the object ID counter to 1 on Sonark?", "c6",
                                    "Reset of object ID counter on Sonark succeeded."},
                      SQuestionFlow{"ResetCancel", cmdResetCounter,
                                    "Do really want to reset the object ID counter to 1 on Sonark?", "c2", nullptr},
                      // Enter, pressed by habit, destroys nothing.
                      SQuestionFlow{"DeleteAllEnter", cmdDeleteAll,
                                    "Do you really want to delete all objects on Sonark?", "Enter", nullptr},
                      SQuestionFlow{"ResetEnter", cmdResetCounter,
                                    "Do really want to reset the object ID counter to 1 on Sonark?", "Enter", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The window showing work under way goes before any question or result:
// it never stands behind one with its own Cancel still live.
TEST_F(FrameFlowsTest, TheProgressWindowGoesBeforeAnyQuestionOrMessage)
{
    // No simulator is started: each case calls the document UI directly.
    MakeFrame();
    struct SCase { const char* what; const char* button; std::function<void(CFrameDocumentUi&)> ask; };
    const SCase cases[] = {
        {"message", "c1", [](CFrameDocumentUi& ui) { ui.ShowMessage(u"Done.", NMessageKind::Information); }},
        {"question", "c2", [](CFrameDocumentUi& ui) { ui.AskYesNoCancel(u"Save?"); }},
        {"destructive question", "c2", [](CFrameDocumentUi& ui) { ui.AskDestructive(u"Delete?"); }},
    };
    for (const SCase& c : cases) {
        // The progress window is shown again before each case, so every ask has to hide it before
        // its box appears.
        frame->ProgressWindow().ShowProgress(true);
        // It starts true, so a box that never appears also fails the check below.
        bool shownBehind = true;
        ModalAnswers answers;
        answers.Then([&](QWidget* box) {
            // Read inside the callback, while the box is up, so it reflects the window's state
            // behind that box.
            shownBehind = frame->ProgressWindow().isVisible();
            ModalAnswers::Click(box, QString::fromLatin1(c.button));
        });
        c.ask(frame->DocumentUi());
        EXPECT_TRUE(answers.Done()) << c.what;
        EXPECT_FALSE(shownBehind) << c.what;
    }
}

TEST_F(FrameFlowsTest, WithoutAnInstrumentDeleteAllSaysSo)
{
    MakeFrame();  // no instrument: the wizard gives up
    ModalAnswers answers;
    // c1 closes the message box about the missing instrument.
    answers.Press(QStringLiteral("c1"));
    Trigger(cmdDeleteAll);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(answers.texts,
              (std::vector<QString>{"You are not connected to a Sonark.\nTherefore no data was deleted."}));
}

TEST_F(FrameFlowsTest, DisconnectLetsTheInstrumentGo)
{
    StartSim({"--model", "lab", "--objects", "2", "--samples", "32"});
    MakeFrame();
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    ASSERT_TRUE(frame->Session().Instrument().IsConnected());
    Trigger(cmdDisconnect);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_FALSE(frame->Session().Instrument().IsConnected());
    // With no instrument connected, Disconnect is disabled.
    EXPECT_FALSE(Action(cmdDisconnect)->isEnabled());
    // The next download connects through the wizard again.
    ModalAnswers answers;
    answers.Press(QStringLiteral("c7"));  // don't save the downloaded project
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    // After Disconnect, the second download has to run the wizard again, making two runs.
    EXPECT_EQ(wizard->runs, 2);
}

TEST_F(FrameFlowsTest, ClosingDuringATransferStopsItAndThenCloses)
{
    StartSim({"--model", "lab", "--objects", "6", "--samples", "3000", "--pace"});
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    Trigger(cmdDownloadAppend);
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->ProgressWindow().Position() > 50; }, kWaitMs));
    // The spy is made before close so the later, deferred closing emission is counted.
    QSignalSpy closing(frame.get(), &CMainFrame::closing);
    // close is refused while the transfer runs; the frame stops the flow and closes itself
    // afterwards, as the wait below shows.
    EXPECT_FALSE(frame->close()) << "not under the running flow";
    EXPECT_TRUE(frame->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame->isVisible(); }, kWaitMs));
    // closing is emitted exactly once, even though close was asked before the flow had ended.
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(frame->Document().Objects().GetCount(), 0) << "the close emptied the unchanged project";
    EXPECT_FALSE(frame->Session().Instrument().IsConnected()) << "the instrument was let go";
}

TEST_F(FrameFlowsTest, ClosingWhileConnectedLetsTheInstrumentGoFirst)
{
    StartSim({"--model", "lab", "--objects", "2", "--samples", "32"});
    MakeFrame();
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    ModalAnswers answers;
    // c7 answers the save question raised while the frame closes.
    answers.Press(QStringLiteral("c7"));
    // With an instrument connected, close is refused and starts a flow that lets the instrument
    // go; the window hides only after that flow.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->IsFlowRunning());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame->isVisible(); }, kWaitMs));
    EXPECT_FALSE(frame->Session().Instrument().IsConnected());
}

}  // namespace
