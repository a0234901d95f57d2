// The live view strip in the main window against sonark-sim: opening with
// the stored values, the controls through a run, a refused settings write,
// the entries and the advanced settings, the window kept free while the
// instrument is slow, and the frame's commands and close beside the strip;
// screenshots for people to look at. What the live run does with the
// instrument in every order is tested without a window
// (tests/session/live_run_test.cpp).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <filesystem>

#include "app/FrameFixture.h"
#include "app/ModalAnswers.h"
#include "data/SonarkDoc.h"
#include "device/PortScope.h"
#include "device/SilentLine.h"
#include "device/lab/SonarkLabDevice.h"
#include "gui/kit/ProgressWindow.h"
#include "gui/live/LiveTrendPlot.h"
#include "gui/live/RcAdvDlg.h"
#include "gui/live/RcDlg.h"
#include "gui/pages/TabSheet.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "session/FastLink.h"
#include "support/RateLog.h"
#include "support/Screenshot.h"

namespace {

using apptest::kWaitMs;
using apptest::ModalAnswers;

constexpr const char* kGroup = "Settings/LiveView";

class LiveView : public apptest::FrameFixture {
protected:
    /// The frame with an instrument, the strip opened and shown by cmdLiveView.
    CRcDlg& OpenStrip(const std::vector<std::string>& simOptions)
    {
        StartSim(simOptions);
        MakeFrame();
        frame->resize(1440, 720);
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        Trigger(cmdLiveView);
        strip = frame->findChild<CRcDlg*>();
        EXPECT_NE(strip, nullptr);
        EXPECT_TRUE(strip && WaitForLink() && strip->isVisible());
        return *strip;
    }

    /// Waits until the strip's opening, showing or hiding has talked to the instrument.
    bool WaitForLink()
    {
        return QTest::qWaitFor([this] { return !strip->IsLinkBusy() && !Live().IsBusy(); }, kWaitMs);
    }

    template <class T = QWidget>
    T* Control(int id) const
    {
        T* control = strip->findChild<T*>(QStringLiteral("c%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    /// Types `text` into edit `id` and leaves it, as a user would.
    void Enter(int id, const QString& text)
    {
        auto* edit = Control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        Q_EMIT edit->editingFinished();
    }

    void SetText(int id, const QString& text) { Control<QLineEdit>(id)->setText(text); }

    /// The window's focus widget (also while a message box was the active window).
    QWidget* Focused() const { return frame->focusWidget(); }

    /// Presses `key` and waits until the run it starts has ended.
    bool Run(Qt::Key key)
    {
        const int runs = Live().RunCount() + 1;
        QTest::keyClick(strip, key);
        return WaitForRunEnd(runs);
    }

    bool WaitForRunEnd(int runs)
    {
        return QTest::qWaitFor([this, runs] { return Live().RunCount() == runs && !Live().IsRunning(); }, kWaitMs);
    }

    const CSonarkData& Objects() { return frame->Document().Objects(); }

    /// The instrument's settings record as the strip's next read brings it.
    TSonarkSettings InstrumentSettings()
    {
        const int reads = Live().SettingsReadCount();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Live().SettingsReadCount() > reads && !Live().IsBusy(); }, kWaitMs));
        return Live().Settings();
    }

    /// Whether the instrument takes a reading now, asked by the test itself
    /// through the session: it refuses one outside remote mode.
    bool InstrumentTakesReadings()
    {
        const auto taken = OnInstrument<bool>([](Device::CSonarkLabDevice& lab) {
            std::vector<TSonarkObject> objects;
            Device::SReadingRequest request;
            request.sampleCount = 64;
            return lab.TakeReadings(objects, request);
        });
        EXPECT_TRUE(taken.has_value());
        return taken.value_or(false);
    }

    CLiveRun& Live() { return frame->Session().Live(); }
    CInstrument& Instrument() { return frame->Session().Instrument(); }

    /// The enabled states of the Start, Stop and Next buttons and of the entries.
    std::vector<bool> ControlStates() const
    {
        std::vector<bool> states;
        for (const int id : {1359, 1370, 1371, 1372, 1373, 1312, 1310, 1321, 1375, 1339, 1341})
            states.push_back(Control(id)->isEnabled());
        return states;
    }

    /// Opens the strip in live mode on a Lab with `objects` stored that logs
    /// its link rates; returns the log's path, named after `name`.
    std::filesystem::path OpenStripLoggingRates(const std::string& name, const char* objects = "0")
    {
        const std::filesystem::path log = dir.Path() / (name + ".rates");
        OpenStrip({"--model", "lab", "--objects", objects, "--samples", "64", "--firmware", "2.3.0", "--strict-baud",
                   "--rate-log", log.string()});
        Control<QRadioButton>(1360)->setChecked(true);
        return log;
    }

    /// A silent search through the session finds the instrument.
    bool FoundSilently()
    {
        auto task = sessiontest::Borrowed<bool>(Instrument(), true, [](Device::CSonarkLabDevice&) { return true; });
        task.Start();
        EXPECT_TRUE(QTest::qWaitFor([&task] { return task.IsDone(); }, kWaitMs));
        return task.IsDone() && task.Result().has_value();
    }

    void DropFrame()
    {
        frame.reset();
        wizard = nullptr;  // the frame owned it
        ports.reset();
        sim.reset();
    }

    CRcDlg* strip = nullptr;
};

TEST_F(LiveView, StoredValuesAreReadWithFallbacksAndWrittenBack)
{
    shell.settings.WriteGroupValue(kGroup, "Hours", u"121");
    shell.settings.WriteGroupValue(kGroup, "Minutes", u"3");
    shell.settings.WriteGroupValue(kGroup, "Seconds", u"99");
    shell.settings.WriteGroupValue(kGroup, "RecordingTime", u"4");
    shell.settings.WriteGroupValue(kGroup, "LiveMode", u"1");
    shell.settings.WriteGroupValue(kGroup, "LiveModePulseCount", u"0");
    OpenStrip({"--model", "lab", "--objects", "0", "--samples", "64"});
    EXPECT_EQ(Control<QLineEdit>(1321)->text(), "0");
    EXPECT_EQ(Control<QLineEdit>(1324)->text(), "3");
    EXPECT_EQ(Control<QLineEdit>(1327)->text(), "59");
    EXPECT_EQ(Control<QComboBox>(1344)->currentText(), "0.5 ms");
    EXPECT_TRUE(Control<QRadioButton>(1374)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(1336)->text(), "1");
    EXPECT_EQ(Control<QLineEdit>(1375)->text(), "100");
    EXPECT_EQ(Control<QComboBox>(1339)->count(), 5);
    EXPECT_EQ(Control<QComboBox>(1341)->count(), 4);  // a Lab's gains
    SetText(1375, QStringLiteral("12"));
    Control<QRadioButton>(1360)->setChecked(true);
    frame.reset();
    const auto group = shell.settings.ReadGroup(kGroup);
    auto value = [&group](const char* key) {
        for (const auto& e : group)
            if (e.key == key) return e.value;
        return std::u16string(u"missing");
    };
    EXPECT_EQ(value("Hours"), u"0");
    EXPECT_EQ(value("Seconds"), u"59");
    EXPECT_EQ(value("DataLoggingEventCount"), u"12");
    EXPECT_EQ(value("LiveMode"), u"0");
    EXPECT_EQ(value("RecordingTime"), u"4");
}

// The readings land on the object page: showing the strip brings it to the
// front.
TEST_F(LiveView, ShowingTheStripBringsTheObjectPageToTheFront)
{
    StartSim({"--model", "labplus", "--objects", "0"});
    MakeFrame();
    frame->TabSheet().SetCurrentPage(1);
    Trigger(cmdLiveView);
    strip = frame->findChild<CRcDlg*>();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return strip->isVisible(); }, kWaitMs));
    EXPECT_EQ(frame->TabSheet().CurrentPage(), 0);
}

// Assistive technology names every field of the strip.
// "Fast link" switched off covers the live view too: it stays at 115200.
TEST_F(LiveView, FastLinkSwitchedOffKeepsTheLiveViewAtTheDefaultRate)
{
    WriteFastLinkSetting(shell.settings, false);
    OpenStrip({"--model", "labplus", "--objects", "0"});
    EXPECT_EQ(frame->Session().Instrument().LinkRate(), 115200);
}

TEST_F(LiveView, EveryEditHasAnAccessibleName)
{
    OpenStrip({"--model", "labplus", "--objects", "0"});
    const QList<QLineEdit*> edits = strip->findChildren<QLineEdit*>();
    EXPECT_EQ(edits.size(), 8);
    for (const QLineEdit* edit : edits)
        EXPECT_FALSE(edit->accessibleName().isEmpty()) << edit->objectName().toStdString();
}

TEST_F(LiveView, DataLoggingTakesEventsOfReadingsAsNewObjects)
{
    OpenStrip({"--model", "labplus", "--objects", "0", "--samples", "64"});
    testsupport::SaveScreenshot(*frame, QStringLiteral("liveview_idle"));
    SetText(1321, QStringLiteral("0"));
    SetText(1324, QStringLiteral("0"));
    SetText(1327, QStringLiteral("1"));
    SetText(1375, QStringLiteral("2"));
    SetText(1376, QStringLiteral("3"));
    const TSonarkSettings settings = Live().Settings();
    EXPECT_EQ(Control<QComboBox>(1341)->count(), 11) << "a Lab+'s gains";
    // The run's waits follow a clock of the test's own.
    auto now = std::chrono::steady_clock::now();
    Live().SetClock([&now] { return now; });
    QTest::keyClick(strip, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Live().IsRunning(); }, kWaitMs));
    EXPECT_TRUE(Live().IsRunning());
    EXPECT_FALSE(Control<QPushButton>(1359)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(1370)->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(1312)->isEnabled());
    // Nothing before the first interval has passed, however often the run timer ticks.
    QTest::qWait(300);
    EXPECT_EQ(Objects().GetCount(), 0);
    now += std::chrono::seconds(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Objects().GetCount() == 3 && !Live().IsBusy(); }, kWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(Objects().GetCount(), 3) << "one burst per event";
    EXPECT_TRUE(Live().IsRunning());
    now += std::chrono::seconds(1);
    ASSERT_TRUE(WaitForRunEnd(1));
    EXPECT_EQ(Live().ReadingCount(), 6);
    ASSERT_EQ(Objects().GetCount(), 6);
    EXPECT_FALSE(Live().IsRunning());
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < Objects().GetCount(); ++i) {
        const TObject& o = Objects().At(i);
        ids.push_back(o.objectId);
        EXPECT_EQ(o.distance, settings.Distance());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each reading its own object";
    EXPECT_EQ(strip->TrendPlot().Points().size(), 6u);
    // A logging run leaves "Next" pressed: the next reading starts a new object.
    EXPECT_TRUE(Live().IsNextPressed());
    EXPECT_FALSE(Control<QPushButton>(1373)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(1359)->isEnabled());
    testsupport::SaveScreenshot(*frame, QStringLiteral("liveview_logging"));
}

TEST_F(LiveView, RefusedSettingsWriteRestoresTheControls)
{
    OpenStrip({"--model", "lab", "--objects", "0", "--fault-refuse", "13=241"});
    auto* amplitude = Control<QComboBox>(1339);
    const int before = amplitude->currentIndex();
    const int other = (before + 1) % amplitude->count();
    amplitude->setCurrentIndex(other);
    Q_EMIT amplitude->activated(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return amplitude->currentIndex() == before; }, kWaitMs));
    EXPECT_EQ(Live().Settings().PulseAmplitude(), before);
    EXPECT_FALSE(Live().IsSettingsSent());
}

TEST_F(LiveView, EntriesAreCheckedAndSentToTheInstrument)
{
    OpenStrip({"--model", "lab", "--objects", "0"});
    ModalAnswers answers;
    Enter(1312, QStringLiteral("10.0004"));
    EXPECT_EQ(Control<QLineEdit>(1312)->text(), "10.000");
    EXPECT_EQ(Control<QLineEdit>(1310)->text(), "0");
    EXPECT_EQ(InstrumentSettings().Distance(), 1000000u);

    answers.Press(QStringLiteral("c1"));
    Enter(1312, QStringLiteral("10.001"));
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(answers.texts, (std::vector<QString>{"Value out of range! Valid range: 0.000 .. 10.000"}));
    EXPECT_EQ(Focused(), Control<QLineEdit>(1312));
    EXPECT_EQ(InstrumentSettings().Distance(), 1000000u);

    Enter(1310, QStringLiteral("4500"));
    EXPECT_EQ(Control<QLineEdit>(1312)->text(), "0.000");
    const TSonarkSettings sent = InstrumentSettings();
    EXPECT_EQ(sent.Velocity(), 450000u);
    EXPECT_EQ(sent.Distance(), 0u);

    // An interval of zero becomes one second; the beep needs more than 4 s.
    SetText(1321, QStringLiteral("0"));
    SetText(1324, QStringLiteral("0"));
    SetText(1327, QStringLiteral("0"));
    Enter(1324, QStringLiteral("0"));
    EXPECT_EQ(Control<QLineEdit>(1327)->text(), "1");
    EXPECT_FALSE(Control<QCheckBox>(40305)->isEnabled());
    Enter(1327, QStringLiteral("5"));
    EXPECT_TRUE(Control<QCheckBox>(40305)->isEnabled());
    Enter(1327, QStringLiteral("4"));
    EXPECT_FALSE(Control<QCheckBox>(40305)->isEnabled());

    // Enter walks the edits; Esc never closes the strip.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Control<QLineEdit>(1312)->setFocus();
    for (const int next : {1310, 1321, 1324, 1327, 1375, 1376}) {
        QTest::keyClick(Focused(), Qt::Key_Return);
        ASSERT_EQ(Focused(), Control<QLineEdit>(next)) << next;
    }
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_TRUE(strip->isVisible());
}

TEST_F(LiveView, StripStaysClosedWithoutAnInstrument)
{
    MakeFrame();  // the wizard finds nothing
    Trigger(cmdLiveView);
    strip = frame->findChild<CRcDlg*>();
    ASSERT_TRUE(WaitForLink());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(strip->IsOpen());
    EXPECT_EQ(wizard->runs, 1);
}

TEST_F(LiveView, LabPlusRefusedBesideAnOlderProject)
{
    StartSim({"--model", "labplus", "--objects", "0"});
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    const CVersion version = frame->Document().GetDataVersion();
    ASSERT_LT(version, CVersion(2, 0, 0, 0));
    ModalAnswers answers;
    answers.Press(QStringLiteral("c1"));
    Trigger(cmdLiveView);
    strip = frame->findChild<CRcDlg*>();
    ASSERT_TRUE(WaitForLink());
    ASSERT_TRUE(answers.Done());
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_TRUE(answers.texts[0].startsWith("The data structure of the device")) << answers.texts[0].toStdString();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(strip->IsOpen());
    EXPECT_EQ(frame->Document().GetDataVersion(), version) << "the project keeps its version";
}

TEST_F(LiveView, FunctionKeysStartNothingWhileTheStripIsHidden)
{
    StartSim({"--model", "lab", "--objects", "0"});
    MakeFrame();
    strip = frame->findChild<CRcDlg*>();
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F9}) QTest::keyClick(frame.get(), key);
    EXPECT_EQ(Live().RunCount(), 0);
    EXPECT_FALSE(Live().IsNextPressed());
    EXPECT_EQ(wizard->runs, 0) << "no connection was asked for";
}

TEST_F(LiveView, WindowStaysUsableWhileALostInstrumentIsSearchedFor)
{
    OpenStrip({"--model", "lab", "--objects", "0", "--samples", "64"});
    Control<QRadioButton>(1360)->setChecked(true);
    QTest::keyClick(strip, Qt::Key_F7);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Live().ReadingCount() >= 2; }, kWaitMs));
    // The port now leads to a line nobody answers: the search waits there
    // until its time-out, and the window must handle events meanwhile.
    devicetest::SilentLine line;
    ModalAnswers answers;
    answers.Press(QStringLiteral("c1"));
    wizard->port = 0;
    ports.reset();  // one table at a time: the old one's end clears the new one
    ports = std::make_unique<devicetest::PortScope>(std::map<int, std::string>{{apptest::kPort, line.Path()}});
    sim->Stop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Instrument().IsSearching(); }, kWaitMs))
        << "the search ran while the window waited for it";
    EXPECT_TRUE(Live().IsRunning());
    ASSERT_TRUE(WaitForRunEnd(1));
    QTest::qWait(200);
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_TRUE(answers.texts[0].startsWith("Lost connection to Sonark Lab!"));
}

// Opening waits for several answers of the instrument; while it waits (here
// until the answers time out) the window goes on handling events with its
// instrument commands off, and the failed opening leaves the strip closed.
TEST_F(LiveView, WindowStaysFreeWhileTheOpeningWaitsForTheInstrument)
{
    struct Case {
        const char* name;
        std::vector<std::string> sim;
        bool freezeHeld;  // a driver is held and its instrument stops answering
    };
    const Case cases[] = {
        {"SettingsUnanswered",
         {"--model", "lab", "--objects", "0", "--fault-silence-after", "0", "--fault-command", "12"},
         false},
        {"HeldInstrumentFrozen", {"--model", "lab", "--objects", "0"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSim(c.sim);
        MakeFrame();
        strip = frame->findChild<CRcDlg*>();
        if (c.freezeHeld) {
            ASSERT_TRUE(OnInstrument<bool>([](Device::CSonarkLabDevice&) { return true; }));
            ASSERT_EQ(::kill(sim->Pid(), SIGSTOP), 0);
            wizard->port = 0;  // and nothing is found anew
        }
        const int wizardRuns = wizard->runs;
        Trigger(cmdLiveView);
        bool fired = false;
        bool firedWhileOpening = false;
        QTimer::singleShot(0, frame.get(), [&] {
            fired = true;
            firedWhileOpening = strip->IsOpening();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, kWaitMs));
        EXPECT_TRUE(firedWhileOpening) << "the timer had to wait for the opening";
        EXPECT_EQ(frame->cursor().shape(), Qt::BusyCursor);
        EXPECT_FALSE(Action(cmdLiveView)->isEnabled()) << "no second opening";
        EXPECT_FALSE(Action(cmdDownload)->isEnabled());
        ASSERT_TRUE(WaitForLink());
        EXPECT_FALSE(strip->isVisible());
        EXPECT_FALSE(strip->IsOpen());
        EXPECT_TRUE(Action(cmdLiveView)->isEnabled());
        EXPECT_EQ(frame->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(wizard->runs, wizardRuns + 1) << "one connection, or a lost instrument looked for anew";
        if (c.freezeHeld) ::kill(sim->Pid(), SIGCONT);
        DropFrame();
    }
}

// Starting a run connects and enters remote mode: against an instrument
// that no longer answers the window goes on handling events while the start
// waits, and the failed start leaves the strip as it was, with the
// connection wizard asked once.
TEST_F(LiveView, WindowStaysFreeWhileAStartWaitsForAnInstrumentThatDoesNotAnswer)
{
    struct Case {
        const char* name;
        Qt::Key start;
    };
    for (const Case c : {Case{"Logging", Qt::Key_F5}, Case{"Live", Qt::Key_F7}}) {
        SCOPED_TRACE(c.name);
        OpenStrip({"--model", "lab", "--objects", "0", "--samples", "64"});
        Control<QRadioButton>(1360)->setChecked(true);
        // The settings timer's read ends first, so that the press starts at once.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Live().IsBusy(); }, kWaitMs));
        const std::vector<bool> before = ControlStates();
        const bool wasLogging = Live().IsLogging();
        ASSERT_EQ(::kill(sim->Pid(), SIGSTOP), 0);
        wizard->port = 0;  // and nothing is found anew
        const int wizardRuns = wizard->runs;
        QTest::keyClick(strip, c.start);
        ASSERT_TRUE(Live().IsStarting());
        EXPECT_FALSE(Control<QPushButton>(1359)->isEnabled()) << "no second start";
        EXPECT_FALSE(Control<QPushButton>(1371)->isEnabled());
        EXPECT_TRUE(Live().IsRunning()) << "the window's instrument commands wait";
        bool fired = false;
        bool firedWhileStarting = false;
        QTimer::singleShot(0, frame.get(), [&] {
            fired = true;
            firedWhileStarting = Live().IsStarting();
            if (c.start == Qt::Key_F5) testsupport::SaveScreenshot(*frame, QStringLiteral("liveview_starting"));
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, kWaitMs));
        EXPECT_TRUE(firedWhileStarting) << "the timer had to wait for the start";
        ASSERT_TRUE(WaitForLink());
        EXPECT_FALSE(Live().IsRunning());
        EXPECT_EQ(Live().RunCount(), 0);
        EXPECT_EQ(Live().IsLogging(), wasLogging);
        EXPECT_FALSE(Live().IsRunning());
        EXPECT_EQ(ControlStates(), before);
        EXPECT_EQ(wizard->runs, wizardRuns + 1) << "the lost instrument looked for anew";
        EXPECT_FALSE(Instrument().IsConnected());
        ::kill(sim->Pid(), SIGCONT);
        DropFrame();
    }
}

// Hiding the strip or closing the window while a run starts or ends still
// lets the instrument go out of remote mode and at the default link, with
// no exchange at a rate not its own.
TEST_F(LiveView, HidingOrClosingDuringAStartOrEndLeavesTheInstrumentAtRest)
{
    enum class NWhen { starting, running, ending };
    enum class NAction { hide, close };
    struct Case {
        const char* name;
        NWhen when;
        NAction action;
    };
    const Case cases[] = {
        {"HideWhileStarting", NWhen::starting, NAction::hide},
        {"HideWhileEnding", NWhen::ending, NAction::hide},
        {"CloseWhileStarting", NWhen::starting, NAction::close},
        {"CloseWhileEnding", NWhen::ending, NAction::close},
        {"CloseWhileRunning", NWhen::running, NAction::close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto log = OpenStripLoggingRates(c.name);
        QSignalSpy closing(frame.get(), &CMainFrame::closing);
        bool acted = false;
        int readingsAtAct = 0;
        // The close stops the run before it asks to save: a reading under way
        // when it came may still land, and then the readings are not saved.
        ModalAnswers answers;
        auto act = [&] {
            acted = true;
            readingsAtAct = Live().ReadingCount();
            frame->Document().SetModified(false);  // no save question for the readings so far
            if (c.action == NAction::hide) {
                Trigger(cmdLiveView);
            } else {
                answers.Press(QStringLiteral("c7"));
                frame->close();
            }
        };
        QTest::keyClick(strip, Qt::Key_F7);
        if (c.when == NWhen::starting) {
            ASSERT_TRUE(Live().IsStarting());
            act();
        } else if (c.when == NWhen::running) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return Live().ReadingCount() >= 2; }, kWaitMs));
            act();
        } else {
            ASSERT_TRUE(QTest::qWaitFor([this] { return Live().ReadingCount() >= 2; }, kWaitMs));
            // The end's step has just begun when the strip says so.
            QObject::connect(strip, &CRcDlg::stateChanged, frame.get(), [&] {
                if (!acted && Live().IsRunning() && strip->IsLinkBusy()) act();
            });
            QTest::keyClick(strip, Qt::Key_F8);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return acted && !strip->IsLinkBusy() && !Live().IsRunning() && !frame->IsFlowRunning(); }, kWaitMs));
        EXPECT_FALSE(Live().IsRunning());
        EXPECT_FALSE(Live().IsRunning());
        EXPECT_EQ(testsupport::ReadRateLog(log), (std::vector<int>{200000, 115200}));
        if (c.action == NAction::close) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return closing.count() == 1; }, kWaitMs));
            EXPECT_FALSE(Instrument().IsConnected()) << "let go";
            // The run took no reading after the close, beside the one under way.
            EXPECT_LE(Live().ReadingCount(), readingsAtAct + 1);
            ASSERT_TRUE(FoundSilently()) << "found again at the default link";
        } else {
            EXPECT_FALSE(strip->isVisible());
        }
        EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
        DropFrame();
    }
}

// A command that needs the instrument right after the strip was hidden waits
// for the strip's link restore, saying so, and then runs at its own fast
// link; the close waits for it as well, so the instrument is let go at the
// default link and out of remote mode; and a window destroyed meanwhile
// still leaves the instrument at the default link.
TEST_F(LiveView, CommandsAndTheCloseWaitForTheHidingStrip)
{
    enum class NAfterHide { download, close, destroy };
    struct Case {
        const char* name;
        NAfterHide after;
        std::vector<int> rates;  // the instrument's rates from the first show on
    };
    const Case cases[] = {
        {"Download", NAfterHide::download, {200000, 115200, 200000, 115200}},
        {"Close", NAfterHide::close, {200000, 115200}},
        {"Destroy", NAfterHide::destroy, {200000, 115200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto log = OpenStripLoggingRates(c.name, "3");
        QTest::keyClick(strip, Qt::Key_F7);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Live().ReadingCount() >= 2; }, kWaitMs));
        QSignalSpy closing(frame.get(), &CMainFrame::closing);
        Trigger(cmdLiveView);
        frame->Document().SetModified(false);  // no save question for the readings
        ASSERT_TRUE(strip->IsLinkBusy());
        if (c.after == NAfterHide::destroy) {
            frame.reset();
            EXPECT_EQ(testsupport::ReadRateLog(log), c.rates);
            DropFrame();
            continue;
        }
        if (c.after == NAfterHide::close) frame->close();
        else
            Trigger(cmdDownload);
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
                  LoadString(StringId::waitingForInstrument).toStdString());
        EXPECT_TRUE(frame->IsFlowRunning() || frame->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->IsFlowRunning() && !strip->IsLinkBusy(); }, kWaitMs));
        EXPECT_EQ(testsupport::ReadRateLog(log), c.rates);
        if (c.after == NAfterHide::close) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return closing.count() == 1; }, kWaitMs));
            EXPECT_FALSE(Instrument().IsConnected()) << "let go";
        } else {
            EXPECT_EQ(Objects().GetCount(), 3) << "the download replaced the readings";
        }
        DropFrame();
    }
}

TEST_F(LiveView, DiagnosticsModeShowsTheLinkAndChoosesEightBitSamples)
{
    StartSim({"--model", "lab", "--objects", "0", "--samples", "64"});
    MakeFrame();
    strip = frame->findChild<CRcDlg*>();
    QSignalSpy opened(strip, &CRcDlg::openFinished);
    strip->Open(true);  // as with Ctrl and Shift held
    ASSERT_TRUE(opened.wait(kWaitMs));
    ASSERT_TRUE(opened.front().front().toBool());
    EXPECT_FALSE(strip->isVisible()) << "the frame shows only a strip it opened itself";
    Trigger(cmdLiveView);
    ASSERT_TRUE(strip->isVisible());
    ASSERT_TRUE(WaitForLink());
    SetText(1375, QStringLiteral("3"));  // odd: 8-bit samples
    Control<QRadioButton>(1374)->setChecked(true);
    SetText(1336, QStringLiteral("2"));
    ASSERT_TRUE(Run(Qt::Key_F7));
    const QString text = Control<QLabel>(40132)->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("0000002,  Speed: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("kbps, 8bit"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Trig.: "))) << text.toStdString();
    EXPECT_EQ(Objects().GetCount(), 1);
}

TEST_F(LiveView, AdvancedSettingsOfALabPlus)
{
    OpenStrip({"--model", "labplus", "--objects", "0"});
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        testsupport::SaveScreenshot(*dialog, QStringLiteral("liveview_advanced_labplus"));
        auto* correction = dialog->findChild<QLineEdit*>(QStringLiteral("c1353"));
        correction->setText(QStringLiteral("0.69"));
        // Left once this step has returned, so that the next step answers the message.
        QTimer::singleShot(0, correction, [correction] { Q_EMIT correction->editingFinished(); });
    });
    answers.Press(QStringLiteral("c1"));  // the range message
    answers.Then([](QWidget* dialog) {
        auto* probe = dialog->findChild<QComboBox*>(QStringLiteral("c1349"));
        auto* pulse = dialog->findChild<QLineEdit*>(QStringLiteral("c1351"));
        const int code54 = probe->findText(QStringLiteral("54 kHz"));
        ASSERT_GE(code54, 0);
        probe->setCurrentIndex(code54);
        Q_EMIT probe->activated(code54);
        EXPECT_EQ(pulse->text(), "9.3");
        dialog->findChild<QLineEdit*>(QStringLiteral("c1353"))->setText(QStringLiteral("1.30"));
        EXPECT_TRUE(dialog->findChild<QComboBox*>(QStringLiteral("c40242"))->isVisible());
        ModalAnswers::Click(dialog, QStringLiteral("c1"));
    });
    Control<QPushButton>(1356)->click();
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(answers.texts, (std::vector<QString>{"Value out of range! Valid range: 0.7 .. 1.3"}));
    const TSonarkSettings sent = InstrumentSettings();
    EXPECT_EQ(sent.CorrectionFactor(), 130);
    EXPECT_EQ(sent.PulseLength(), 93);
}

TEST_F(LiveView, AdvancedSettingsOfALabHideTheCurveControls)
{
    OpenStrip({"--model", "lab", "--objects", "0"});
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        EXPECT_FALSE(dialog->findChild<QComboBox*>(QStringLiteral("c40242"))->isVisible());
        EXPECT_FALSE(dialog->findChild<QComboBox*>(QStringLiteral("c40240"))->isVisible());
        testsupport::SaveScreenshot(*dialog, QStringLiteral("liveview_advanced_lab"));
        ModalAnswers::Click(dialog, QStringLiteral("c2"));
    });
    const TSonarkSettings before = InstrumentSettings();
    Control<QPushButton>(1356)->click();
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(InstrumentSettings().bytes, before.bytes);
}

// A download cancelled at the fast link ends at once while the instrument
// still sends: the strip stays paused, its Start buttons off, until the
// link is back.
TEST_F(LiveView, StaysPausedWhileTheLinkIsSetBackAfterACancel)
{
    OpenStrip({"--model", "lab", "--objects", "20", "--samples", "3000", "--pace"});
    Trigger(cmdDownload);
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->ProgressWindow().Position() > 200; }, kWaitMs));
    QTest::mouseClick(frame->ProgressWindow().findChild<QPushButton*>(QStringLiteral("c2")), Qt::LeftButton);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_FALSE(Control<QPushButton>(1359)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(1371)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Control<QPushButton>(1359)->isEnabled(); }, kWaitMs));
    EXPECT_TRUE(Control<QPushButton>(1371)->isEnabled());
}

}  // namespace
