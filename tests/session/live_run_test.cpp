// The live run against the virtual instrument, without a window: its runs
// and readings, the settings it sends, the link it sets and gives back,
// and how it shares the instrument with the flows (a download and a live
// run never interleave: the later one is refused with a message, or waits
// for a short step). Whatever the order, the instrument ends at 115200 and
// out of remote mode. The instrument drops bytes sent at a rate not its
// own (--strict-baud) and writes down every rate it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "device/SilentLine.h"
#include "resources/StringIds.h"
#include "session/LiveRunFixture.h"

namespace {

using sessiontest::LiveRunFixture;
using LiveRunTest = LiveRunFixture;

const std::vector<std::string> kLab = {"--model", "lab", "--objects", "0", "--samples", "64", "--firmware", "2.3.0"};

TEST_F(LiveRunTest, DataLoggingTakesEventsOfReadingsAsNewObjects)
{
    OpenAndShow({"--model", "labplus", "--objects", "0", "--samples", "64"});
    const TSonarkSettings settings = live.Settings();
    live.Start(LoggingPlan(2, 3));
    ASSERT_TRUE(Until([this] { return live.IsMeasuring() && !live.IsLinkBusy(); }));
    // Nothing before the first interval has passed, however often the run timer ticks.
    RunFor(std::chrono::milliseconds(300));
    EXPECT_EQ(doc.Objects().GetCount(), 0);
    now += std::chrono::seconds(1);
    ASSERT_TRUE(Until([this] { return doc.Objects().GetCount() == 3 && !live.IsBusy(); }));
    EXPECT_EQ(doc.Objects().GetCount(), 3) << "one burst per event";
    EXPECT_TRUE(live.IsRunning());
    now += std::chrono::seconds(1);
    ASSERT_TRUE(Until([this] { return !live.IsRunning(); }));
    EXPECT_EQ(live.ReadingCount(), 6);
    ASSERT_EQ(doc.Objects().GetCount(), 6);
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < doc.Objects().GetCount(); ++i) {
        ids.push_back(doc.Objects().At(i).objectId);
        EXPECT_EQ(doc.Objects().At(i).distance, settings.Distance());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each reading its own object";
    EXPECT_EQ(view.readings.size(), 6u);
    // A logging run leaves "Next" pressed: the next reading starts a new object.
    EXPECT_TRUE(live.IsNextPressed());
    EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
}

TEST_F(LiveRunTest, LiveModeLimitedUpdatesOneObjectAndNextStartsAnother)
{
    OpenAndShow(kLab);
    ASSERT_TRUE(RunToEnd(LivePlan(5)));
    EXPECT_EQ(live.ReadingCount(), 5);
    EXPECT_EQ(doc.Objects().GetCount(), 1) << "live readings update the live object";
    EXPECT_FALSE(live.IsNextPressed()) << "only a logging run presses Next";

    live.PressNext();
    EXPECT_TRUE(live.IsNextPressed());
    ASSERT_TRUE(RunToEnd(LivePlan(2)));
    EXPECT_EQ(doc.Objects().GetCount(), 2);
    EXPECT_FALSE(live.IsNextPressed());
    EXPECT_NE(doc.Objects().At(0).objectId, doc.Objects().At(1).objectId);
}

TEST_F(LiveRunTest, StopEndsLiveModeAtTheNextTickAndLeavesRemoteMode)
{
    OpenAndShow(kLab);
    live.Start(LivePlan());
    ASSERT_TRUE(Until([this] { return live.ReadingCount() >= 3; }));
    live.Stop();
    ASSERT_TRUE(Until([this] { return !live.IsRunning(); }));
    const int taken = live.ReadingCount();
    EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
    EXPECT_EQ(live.ReadingCount(), taken);
    EXPECT_EQ(Rates(), std::vector<int>{200000}) << "the shown strip keeps its link";
}

// The counter reset of the instrument's command starts a new object with the
// next live reading, once.
TEST_F(LiveRunTest, ACounterResetStartsANewObjectOnce)
{
    OpenAndShow(kLab);
    ASSERT_TRUE(RunToEnd(LivePlan(1)));
    ui.yesNoCancel = {ynYes};
    ASSERT_EQ(Run(flows.ResetCounter()), NFlowResult::done);
    EXPECT_TRUE(instrument.IsCounterReset());
    ASSERT_TRUE(RunToEnd(LivePlan(2)));
    EXPECT_EQ(doc.Objects().GetCount(), 2) << "the first reading after the reset is a new object, the second joins it";
    EXPECT_FALSE(instrument.IsCounterReset());
}

TEST_F(LiveRunTest, ARefusedSettingsWriteBringsTheConfirmedRecordBack)
{
    OpenAndShow({"--model", "lab", "--objects", "0", "--fault-refuse", "13=241"});
    const TSonarkSettings confirmed = live.Settings();
    TSonarkSettings changed = confirmed;
    changed.SetPulseAmplitude(static_cast<std::uint8_t>((confirmed.PulseAmplitude() + 1) % 5));
    const int refreshes = view.refreshedAll;
    live.ChangeSettings(changed);
    ASSERT_TRUE(Until([this] { return !live.IsBusy(); }));
    EXPECT_EQ(live.Settings().PulseAmplitude(), confirmed.PulseAmplitude());
    EXPECT_FALSE(live.IsSettingsSent()) << "the next reading sends them again";
    EXPECT_EQ(view.refreshedAll, refreshes + 1) << "every control shows the record again";
}

struct SRateCase {
    const char* firmware;
    bool forceDefault;
    std::vector<int> rates;  // the instrument's rates after a show and a hide
};

class LinkRateTest : public LiveRunFixture, public ::testing::WithParamInterface<SRateCase> {};

TEST_P(LinkRateTest, FollowsTheFirmwareWhileShownAndIsSetBackOnHiding)
{
    OpenAndShow({"--model", "lab", "--objects", "0", "--firmware", GetParam().firmware}, GetParam().forceDefault);
    const int rate = GetParam().rates.empty() ? 115200 : GetParam().rates.front();
    EXPECT_EQ(live.LinkRate(), rate);
    EXPECT_EQ(instrument.LinkRate(), rate);
    Hide();
    EXPECT_EQ(instrument.LinkRate(), 115200);
    EXPECT_EQ(Rates(), GetParam().rates);
}

INSTANTIATE_TEST_SUITE_P(Firmware, LinkRateTest,
                         ::testing::Values(SRateCase{"1.0.9", false, {160000, 115200}},
                                           SRateCase{"1.0.8", false, {}},
                                           SRateCase{"2.3.0", false, {200000, 115200}},
                                           SRateCase{"2.3.0", true, {}}),
                         [](const auto& info) {
                             std::string name = info.param.firmware;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "Firmware" + name + (info.param.forceDefault ? "Forced" : "");
                         });

// Hiding sets the link back; a show that follows at once waits for that
// before it asks for the fast link again. The instrument ends at the link
// and in the mode the last state wants, and no exchange found it at
// another rate.
TEST_F(LiveRunTest, QuickTogglesLeaveTheInstrumentAtTheRightLinkAndMode)
{
    struct SCase {
        const char* name;
        int toggles;
        std::vector<int> rates;
    };
    for (const SCase& c : {SCase{"HideShow", 2, {200000, 115200, 200000}}, SCase{"HideShowHide", 3, {200000, 115200}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenAndShow(kLab));
        live.Start(LivePlan());
        ASSERT_TRUE(Until([this] { return live.ReadingCount() >= 2; }));
        for (int i = 0; i < c.toggles; ++i) (i % 2 == 0) ? live.Hide() : live.Show(false);
        const bool shown = c.toggles % 2 == 0;
        if (shown) {
            EXPECT_FALSE(live.CanStart()) << "busy until the link is set";
        }
        ASSERT_TRUE(Until([this] { return !live.IsLinkBusy() && !live.IsBusy(); }));
        EXPECT_EQ(live.IsShown(), shown);
        EXPECT_EQ(live.CanStart(), shown);
        EXPECT_FALSE(live.IsRunning());
        EXPECT_EQ(Rates(), c.rates);
        EXPECT_EQ(instrument.LinkRate(), c.rates.back());
        EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
        if (shown) Hide();
        EndCase();
    }
}

// Stop while the run still starts ends it there: no reading is taken, then
// or later, and the instrument is out of remote mode.
TEST_F(LiveRunTest, StopDuringTheStartEndsTheRunWithoutAReading)
{
    std::vector<std::string> enterUnanswered = kLab;  // remote mode entered, never acknowledged
    for (const char* option : {"--fault-silence-after", "0", "--fault-command", "20"})
        enterUnanswered.emplace_back(option);
    struct SCase {
        const char* name;
        std::vector<std::string> sim;
        bool logging;
        bool stopLater;  // once the start waits, else right after Start
    };
    const SCase cases[] = {
        {"LoggingStoppedWhileEnterWaits", enterUnanswered, true, true},
        {"LiveStoppedWhileEnterWaits", enterUnanswered, false, true},
        {"LiveStoppedAtOnce", kLab, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndShow(c.sim);
        const int objects = doc.Objects().GetCount();
        const int runs = live.RunCount();
        live.Start(c.logging ? LoggingPlan(1, 1) : LivePlan());
        ASSERT_TRUE(live.IsStarting());
        now += std::chrono::hours(1);
        if (c.stopLater) loop.RunPending();
        EXPECT_TRUE(live.IsStarting());
        live.Stop();
        ASSERT_TRUE(Until([this] { return !live.IsRunning() && !live.IsBusy(); }));
        EXPECT_TRUE(live.CanStart());
        EXPECT_EQ(live.RunCount(), runs + 1);
        EXPECT_EQ(live.ReadingCount(), 0);
        EXPECT_EQ(doc.Objects().GetCount(), objects);
        EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
        Hide();
        EXPECT_EQ(live.ReadingCount(), 0);
        EndCase();
    }
}

// Hiding while a run starts, measures or ends still lets the instrument go
// out of remote mode and at the default link.
TEST_F(LiveRunTest, HidingDuringAStartARunOrAnEndLeavesTheInstrumentAtRest)
{
    enum class NWhen { starting, running, ending };
    for (const NWhen when : {NWhen::starting, NWhen::running, NWhen::ending}) {
        SCOPED_TRACE(static_cast<int>(when));
        OpenAndShow(kLab);
        live.Start(LivePlan());
        if (when != NWhen::starting) {
            ASSERT_TRUE(Until([this] { return live.ReadingCount() >= 2; }));
        }
        if (when == NWhen::ending) {
            live.Stop();
            ASSERT_TRUE(Until([this] { return live.IsLinkBusy(); }));
        }
        const int readings = live.ReadingCount();
        live.Hide();
        ASSERT_TRUE(Until([this] { return !live.IsLinkBusy() && !live.IsBusy(); }));
        EXPECT_FALSE(live.IsRunning());
        EXPECT_LE(live.ReadingCount(), readings + 1) << "at most the reading under way";
        EXPECT_EQ(Rates(), (std::vector<int>{200000, 115200}));
        EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
        EndCase();
    }
}

// The instrument's owner goes right after a hide (the window is destroyed):
// its end still sets the link back, as the hide would have.
TEST_F(LiveRunTest, ASessionThatEndsDuringAHideLeavesTheInstrumentAtTheDefaultLink)
{
    OpenAndShow(kLab);
    {
        CSession other(doc, ui, loop);
        other.Instrument().SetWizard(&wizard);
        // This session's instrument goes first: the other one takes the port.
        Hide();
        instrument.Forget();
        ASSERT_TRUE(Until([this] { return !instrument.IsBusy(); }));
        other.Live().Open();
        ASSERT_TRUE(Until([&other] { return other.Live().IsOpen() && !other.Live().IsBusy(); }));
        other.Live().Show(false);
        ASSERT_TRUE(Until([&other] { return !other.Live().IsLinkBusy() && !other.Live().IsBusy(); }));
        EXPECT_EQ(testsupport::RateNow(log), 200000);
        other.Live().Hide();
        ASSERT_TRUE(other.Live().IsLinkBusy());
    }
    EXPECT_EQ(testsupport::RateNow(log), 115200);
}

TEST_F(LiveRunTest, ALostInstrumentStopsTheRunWithOneMessage)
{
    OpenAndShow(kLab);
    instrument.SetSilentWait(std::chrono::milliseconds(300));
    live.Start(LivePlan());
    ASSERT_TRUE(Until([this] { return live.ReadingCount() >= 2; }));
    wizard.port = 0;  // the user gives up in the connection wizard
    sim->Stop();
    ASSERT_TRUE(Until([this] { return !live.IsRunning() && !live.IsBusy(); }));
    EXPECT_EQ(Count(StringId::lostConnection), 1);
    EXPECT_FALSE(instrument.IsConnected());
    EXPECT_EQ(instrument.Holder(), NLeaseHolder::none) << "the instrument is free for the next command";
}

// Hidden while a lost instrument is searched for: nothing is owed to an
// instrument that is gone, and the instrument is free for the next command
// at once.
TEST_F(LiveRunTest, HidingWhileALostInstrumentIsSearchedForFreesTheInstrument)
{
    OpenAndShow(kLab);
    live.Start(LivePlan());
    ASSERT_TRUE(Until([this] { return live.ReadingCount() >= 2; }));
    wizard.port = 0;
    // A port that never answers keeps the search going while the strip hides.
    devicetest::SilentLine silent;
    ports.reset();  // one table at a time: the old one's end clears the new one
    ports = std::make_unique<devicetest::PortScope>(std::map<int, std::string>{{sessiontest::kPort, silent.Path()}});
    sim->Stop();
    ASSERT_TRUE(Until([this] { return instrument.IsSearching(); }));
    live.Hide();
    ASSERT_TRUE(Until([this] { return !live.IsLinkBusy() && !live.IsBusy() && !instrument.IsBusy(); }));
    EXPECT_FALSE(live.IsRunning());
    EXPECT_EQ(instrument.Holder(), NLeaseHolder::none);
    EXPECT_EQ(Run(flows.Disconnect(false)), NFlowResult::notConnected) << "borrowed at once, nothing to let go";
    EXPECT_TRUE(ui.messages.empty()) << "no lost-connection message for a hidden strip";
}

// An instrument replaced during a logging run (switched off and on: it
// starts again at the default link, out of remote mode) is found again
// silently, set to the fast link and put in remote mode, and the run goes
// on taking readings from it without a message.
TEST_F(LiveRunTest, AReconnectSetsTheLinkAndRemoteModeOfTheInstrumentFoundAgain)
{
    OpenAndShow(kLab);
    const std::filesystem::path second = dir.Path() / "second.rates";
    live.Start(LoggingPlan(100, 1));
    auto readings = [this](int count) {
        return Until([&] {
            now += std::chrono::seconds(2);
            return doc.Objects().GetCount() >= count;
        });
    };
    ASSERT_TRUE(readings(2));
    ports.reset();  // one table at a time: the old one's end clears the new one
    sim->Stop();
    std::vector<std::string> options = kLab;
    options.insert(options.end(), {"--strict-baud", "--rate-log", second.string()});
    sim = std::make_unique<testsupport::SimProcess>(options);
    ports = std::make_unique<devicetest::PortScope>(std::map<int, std::string>{{sessiontest::kPort, sim->PtyPath()}});
    const int before = doc.Objects().GetCount();
    ASSERT_TRUE(readings(before + 2));
    EXPECT_TRUE(live.IsRunning());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(testsupport::ReadRateLog(second), std::vector<int>{200000});
    EXPECT_EQ(instrument.LinkRate(), 200000);
    live.Stop();
    ASSERT_TRUE(Until([this] { return !live.IsRunning(); }));
    EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
}

// --- the instrument shared with the flows ----------------------------------------------

// A download asked for during a live run is refused with a message and the
// run goes on; a live run asked for during a download is refused with a
// message and the download goes on. Either way the instrument ends at
// 115200 and out of remote mode.
TEST_F(LiveRunTest, ADownloadAndALiveRunNeverInterleave)
{
    OpenAndShow({"--model", "lab", "--objects", "6", "--samples", "2000", "--pace", "--firmware", "2.3.0"});
    live.Start(LivePlan());
    ASSERT_TRUE(Until([this] { return live.ReadingCount() >= 2; }));
    EXPECT_EQ(Run(flows.Download(true)), NFlowResult::busy);
    EXPECT_EQ(Count(StringId::liveRunRefusal), 1);
    const int readings = live.ReadingCount();
    ASSERT_TRUE(Until([&] { return live.ReadingCount() > readings; })) << "the run goes on";
    live.Stop();
    ASSERT_TRUE(Until([this] { return !live.IsRunning() && !live.IsBusy(); }));

    ui.synchronize = {answerAll};
    auto download = flows.Download(true);
    download.Start();
    ASSERT_TRUE(Until([this] { return progress.positions.size() > 2; })) << "the objects are under way";
    live.Start(LivePlan());
    ASSERT_TRUE(Until([&download] { return download.IsDone(); }));
    EXPECT_EQ(download.Result(), NFlowResult::done);
    EXPECT_EQ(Count(StringId::flowRefusal), 1);
    EXPECT_FALSE(live.IsRunning());
    EXPECT_EQ(live.RunCount(), 1) << "the refused start counts no run";
    Hide();
    EXPECT_EQ(testsupport::RateNow(log), 115200);
    EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
}

// A command asked for while the live view shows or hides (a short step)
// waits for it, saying so, and then runs; the live view's settings reads
// pause while the command holds the instrument.
TEST_F(LiveRunTest, ACommandWaitsForTheLiveViewsStepAndTheReadsPauseForIt)
{
    OpenAndShow({"--model", "lab", "--objects", "6", "--samples", "3000", "--pace", "--firmware", "2.3.0"});
    std::vector<bool> waits;
    instrument.SetLinkWait([&waits](bool waiting) { waits.push_back(waiting); });
    live.Hide();
    ASSERT_TRUE(live.IsLinkBusy());
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(doc.Objects().GetCount(), 6);
    EXPECT_EQ(waits, (std::vector<bool>{true, false}));
    // The hide's goodbye came first, then the download at its own fast link.
    EXPECT_EQ(Rates(), (std::vector<int>{200000, 115200, 200000, 115200}));

    Show();
    // The reads the live view made while the command held the instrument.
    int readsWhileHeld = 0;
    int readsAtGrant = -1;
    instrument.AddObserver(this, [&] {
        if (instrument.Holder() == NLeaseHolder::flow && readsAtGrant < 0) readsAtGrant = live.SettingsReadCount();
        if (instrument.Holder() != NLeaseHolder::flow && readsAtGrant >= 0)
            readsWhileHeld += live.SettingsReadCount() - std::exchange(readsAtGrant, -1);
    });
    ui.yesNoCancel = {ynNo};
    const auto started = Clock::now();
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::done);
    instrument.RemoveObserver(this);
    EXPECT_GT(Clock::now() - started, std::chrono::seconds(1)) << "long enough for a read to be due";
    EXPECT_EQ(readsWhileHeld, 0);
    const int reads = live.SettingsReadCount();
    ASSERT_TRUE(Until([&] { return live.SettingsReadCount() > reads; })) << "the reads go on afterwards";
    Hide();
    EXPECT_EQ(testsupport::RateNow(log), 115200);
}

// A download cancelled at the fast link ends at once while the instrument
// still sends: the live run cannot start until the link is back, and then
// starts at its own link.
TEST_F(LiveRunTest, AStartWaitsForTheLinkAfterACancelledDownload)
{
    OpenAndShow({"--model", "lab", "--objects", "20", "--samples", "3000", "--pace", "--firmware", "2.3.0"});
    progress.onProgress = [this](int permille) {
        if (permille > 200) flows.Cancel();
    };
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::stopped);
    progress.onProgress = nullptr;
    EXPECT_TRUE(instrument.IsLinkRestoring());
    EXPECT_FALSE(live.CanStart());
    ASSERT_TRUE(Until([this] { return live.CanStart(); }));
    EXPECT_FALSE(instrument.IsLinkRestoring());
    ASSERT_TRUE(RunToEnd(LivePlan(2)));
    EXPECT_EQ(live.ReadingCount(), 2);
    Hide();
    EXPECT_EQ(testsupport::RateNow(log), 115200);
    EXPECT_FALSE(InstrumentTakesReadings()) << "remote mode left";
}

// The cable is pulled during a run and during a download: each ends with
// its one message, nothing holds the instrument afterwards, and the next
// instrument plugged in is used at once.
TEST_F(LiveRunTest, APulledCableEndsTheRunOrTheDownloadAndFreesTheInstrument)
{
    OpenAndShow({"--model", "lab", "--objects", "6", "--samples", "2000", "--pace", "--firmware", "2.3.0"});
    instrument.SetSilentWait(std::chrono::milliseconds(300));
    live.Start(LivePlan());
    ASSERT_TRUE(Until([this] { return live.ReadingCount() >= 2; }));
    wizard.port = 0;
    sim->Stop();
    ASSERT_TRUE(Until([this] { return !live.IsRunning() && !live.IsBusy(); }));
    EXPECT_EQ(Count(StringId::lostConnection), 1);
    EXPECT_EQ(instrument.Holder(), NLeaseHolder::none);
    Hide();

    EndCase();
    OpenAndShow({"--model", "lab", "--objects", "6", "--samples", "2000", "--pace", "--firmware", "2.3.0"});
    const int objects = doc.Objects().GetCount();
    ui.yesNoCancel = {ynNo};  // the readings are not saved
    auto download = flows.Download(false);
    download.Start();
    ASSERT_TRUE(Until([this] { return progress.positions.size() > 2; }));
    sim->Stop();
    ASSERT_TRUE(Until([&download] { return download.IsDone(); }));
    EXPECT_EQ(download.Result(), NFlowResult::failed);
    EXPECT_EQ(doc.Objects().GetCount(), objects) << "the project is as it was";
    ASSERT_TRUE(Until([this] { return !instrument.IsBusy(); }));
}

}  // namespace
