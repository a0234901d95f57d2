// Transfers at the fastest link the instrument takes: the rate follows the
// firmware or the user's choice, every transfer job sets the link back to
// 115200 when it ends (also after a refusal, a lost confirmation or a
// cancel), and the transfer itself goes on at 115200 when the fast link
// cannot be had. The virtual instrument runs with --strict-baud, so a rate
// the two ends do not share loses every byte, and writes down each rate it
// takes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/SettingsStore.h"
#include "curves/CurveSlot.h"
#include "session/FastLink.h"
#include "session/FlowsFixture.h"
#include "streamio/Rs232Stream.h"
#include "support/RateLog.h"

namespace {

using testsupport::RateNow;
using testsupport::ReadRateLog;

/// `count` switches to `rate`, each followed by the switch back.
std::vector<int> Pairs(int rate, int count)
{
    std::vector<int> rates;
    for (int i = 0; i < count; ++i) rates.insert(rates.end(), {rate, 115200});
    return rates;
}

class FastLinkTest : public sessiontest::FlowsFixture {
protected:
    ~FastLinkTest() override
    {
        if (canceller.joinable()) canceller.join();
    }

    void StartStrict(std::vector<std::string> options)
    {
        options.insert(options.end(), {"--strict-baud", "--rate-log", log.string()});
        Start(options);
    }

    /// A program started afresh finds the instrument at the default rate:
    /// the held driver is let go without a word, a new one opens the port
    /// at 115200 and identifies the instrument.
    bool IdentifiesAtTheDefaultRate()
    {
        instrument.Forget();
        // The driver goes on the instrument's worker, and with it the port.
        loop.RunUntil([this] { return !instrument.IsBusy(); });
        Device::CSonarkLabDevice lab;
        lab.GetSerialSettings()->baudRate = 115200;
        std::unique_ptr<StreamIO::CIoStream> port = std::make_unique<StreamIO::CRs232Stream>(
            sessiontest::kPort, StreamIO::ioRead | StreamIO::ioWrite, lab.GetSerialSettings());
        Device::SDeviceInfo info;
        return lab.Attach(port, Device::portSerial) && lab.Identify(info);
    }

    std::filesystem::path log = dir.Path() / "rates";
    std::thread canceller;
};

struct SFirmwareCase {
    const char* firmware;
    int rate;  // what the transfers ran at
};

class FirmwareRateTest : public FastLinkTest, public ::testing::WithParamInterface<SFirmwareCase> {};

// The objects and the curve slots are each read at the fast rate, and the
// link is back at 115200 after each.
TEST_P(FirmwareRateTest, DownloadRunsAtTheFirmwaresRate)
{
    StartStrict({"--firmware", GetParam().firmware, "--objects", "4", "--samples", "300"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(doc.Objects().GetCount(), 4);
    EXPECT_EQ(doc.Objects().At(3).waveform.size(), 300u);
    EXPECT_EQ(ReadRateLog(log), GetParam().rate == 115200 ? std::vector<int>{} : Pairs(GetParam().rate, 2));
    EXPECT_TRUE(IdentifiesAtTheDefaultRate());
}

INSTANTIATE_TEST_SUITE_P(Firmware, FirmwareRateTest,
                         ::testing::Values(SFirmwareCase{"1.0.8", 115200}, SFirmwareCase{"1.0.9", 160000},
                                           SFirmwareCase{"2.2.9", 200000}),
                         [](const auto& info) {
                             std::string name = info.param.firmware;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "Firmware" + name;
                         });

// The user's choice wins over the firmware's rate; 115200 never switches.
TEST_F(FastLinkTest, TheChosenRateIsUsed)
{
    StartStrict({"--model", "lab", "--objects", "2", "--samples", "64"});
    flows.SetTransferRate(115200);
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_TRUE(ReadRateLog(log).empty());
    flows.SetTransferRate(160000);
    ui.yesNoCancel = {ynNo};  // the first download is not saved
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(ReadRateLog(log), Pairs(160000, 1));
    EXPECT_EQ(doc.Objects().GetCount(), 2);
}

struct SFallbackCase {
    const char* name;
    std::vector<std::string> fault;
};

class FallbackTest : public FastLinkTest, public ::testing::WithParamInterface<SFallbackCase> {};

// An instrument that refuses the rate, and one whose confirmation at the new
// rate is lost: the download goes on at 115200 and succeeds.
TEST_P(FallbackTest, TheDownloadGoesOnAtTheDefault)
{
    std::vector<std::string> options{"--model", "lab", "--objects", "3", "--samples", "64"};
    options.insert(options.end(), GetParam().fault.begin(), GetParam().fault.end());
    StartStrict(options);
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(RateNow(log), 115200);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(IdentifiesAtTheDefaultRate());
}

INSTANTIATE_TEST_SUITE_P(Faults, FallbackTest,
                         ::testing::Values(SFallbackCase{"Refused", {"--no-speed-change"}},
                                           SFallbackCase{"Unconfirmed", {"--fault-deaf-after-switch", "1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FastLinkTest, DeleteAndCurveTransfersSetTheLinkBack)
{
    StartStrict({"--objects", "2", "--samples", "16"});
    const SSlotsResult slots = Run(flows.ReadCurveSlots());
    ASSERT_EQ(slots.result, NFlowResult::done);
    EXPECT_EQ(ReadRateLog(log), Pairs(200000, 1));
    TConvCurve curve;
    curve.type = ctPolynomial;
    curve.coef = {0, 0, 0.01, -5};
    curve.name = u"Fast";
    EXPECT_EQ(Run(flows.WriteCurveSlots(2, {curve, curve, curve}, false, false)), NFlowResult::done);
    EXPECT_EQ(ReadRateLog(log), Pairs(200000, 2));
    ui.yesNoCancel = {ynYes};
    EXPECT_EQ(Run(flows.DeleteAll()), NFlowResult::done);
    EXPECT_EQ(ReadRateLog(log), Pairs(200000, 3));
    EXPECT_EQ(Run(flows.ReadCurveSlots()).curves.at(2).name, u"Fast");
    EXPECT_TRUE(IdentifiesAtTheDefaultRate());
}

struct SCancelCase {
    const char* name;
    int choice;                       // the transfer rate asked for
    std::vector<int> ratesAtTheStop;  // the instrument's rates when the flow has stopped
    std::vector<int> ratesAfter;      // and once the next flow is done
    std::vector<std::string> events;  // what the caller sees, in order
};

class CancelledDownloadTest : public FastLinkTest, public ::testing::WithParamInterface<SCancelCase> {
protected:
    /// Cancels the download once its progress passed a fifth, from another thread.
    void CancelEarly()
    {
        progress.onProgress = [this](int permille) {
            if (permille < 200 || cancelled.exchange(true)) return;
            canceller = std::thread([this] { flows.Cancel(); });
        };
    }

    std::atomic<bool> cancelled{false};
};

// Cancel in the middle of a long paced transfer: the flow stops at once and
// changes nothing, while the instrument still sends the rest of its reply
// (the link is not back yet when the caller gets control). At the fast
// link the worker waits the reply out and sets the link back to 115200;
// a flow started right after waits for that, then identifies the
// instrument at 115200. At 115200 nothing is owed, and the next flow's
// first exchange settles the line itself.
TEST_P(CancelledDownloadTest, ReturnsAtOnceAndTheNextFlowWaitsForTheLink)
{
    StartStrict({"--objects", "20", "--samples", "3000", "--pace"});
    flows.SetTransferRate(GetParam().choice);
    std::vector<std::string> events;
    bool restoring = false;
    instrument.SetLinkWait([&](bool waiting) {
        restoring = restoring || waiting;
        events.push_back(waiting ? "waiting" : "going on");
    });
    instrument.AddObserver(this, [&] {
        if (restoring && !instrument.IsLinkRestoring()) events.push_back("restored");
        restoring = restoring && instrument.IsLinkRestoring();
    });
    CancelEarly();

    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::stopped);
    events.push_back("stopped");
    EXPECT_EQ(doc.Objects().GetCount(), 0);
    EXPECT_FALSE(progress.shown.back()) << "the progress window is gone";
    EXPECT_EQ(ReadRateLog(log), GetParam().ratesAtTheStop) << "the reply is still coming";

    const SSettingsResult read = Run(flows.ReadSettings());
    events.push_back("identified");
    EXPECT_EQ(read.result, NFlowResult::done);
    EXPECT_EQ(read.softwareVersion, u"2.3.0");
    EXPECT_EQ(ReadRateLog(log), GetParam().ratesAfter);
    EXPECT_EQ(events, GetParam().events);
    EXPECT_FALSE(instrument.IsLinkRestoring());
    instrument.RemoveObserver(this);
    EXPECT_EQ(doc.Objects().GetCount(), 0);
    EXPECT_TRUE(IdentifiesAtTheDefaultRate());
}

INSTANTIATE_TEST_SUITE_P(
    Rates, CancelledDownloadTest,
    ::testing::Values(SCancelCase{"Fast", kTransferRateAuto, {200000}, Pairs(200000, 1),
                                  {"stopped", "waiting", "restored", "going on", "identified"}},
                      SCancelCase{"Default", 115200, {}, {}, {"stopped", "identified"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The program closes while the worker still waits for the reply: the flows
// go without waiting for it, and the instrument is let go without a word,
// staying at the fast rate. The next program, which starts at 115200, finds
// it there and brings it back.
TEST_F(CancelledDownloadTest, ClosingDuringTheRestoreLetsTheInstrumentGo)
{
    StartStrict({"--objects", "20", "--samples", "3000", "--pace"});
    {
        // A program of its own, which ends while its worker still waits.
        CSession closing(doc, ui, loop, &progress);
        closing.Instrument().SetWizard(&wizard);
        progress.onProgress = [this, &closing](int permille) {
            if (permille < 200 || cancelled.exchange(true)) return;
            canceller = std::thread([&closing] { closing.Flows().Cancel(); });
        };
        EXPECT_EQ(Run(closing.Flows().Download(false)), NFlowResult::stopped);
        canceller.join();
        EXPECT_TRUE(closing.Instrument().IsLinkRestoring());
    }
    EXPECT_EQ(ReadRateLog(log), std::vector<int>{200000});

    // The next program's search, at 115200; it tries the other rates after
    // the identification at its own, so it is given room (a bound, not a
    // measure). While the rest of the reply still comes a search finds
    // nothing, as a user starting the program again at once would see.
    instrument.SetSilentWait(std::chrono::seconds(60));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool found = false;
    while (!found && std::chrono::steady_clock::now() < end) found = sessiontest::ConnectInstrument(loop, instrument, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(ReadRateLog(log), Pairs(200000, 1));
    EXPECT_EQ(Run(flows.ReadSettings()).result, NFlowResult::done);
    EXPECT_TRUE(IdentifiesAtTheDefaultRate());
}

TEST(TransferRate, ChoicesFromTheSettingAndTheCommandLine)
{
    CMemorySettingsStore settings;
    EXPECT_EQ(TransferRateSetting(settings), kTransferRateAuto);
    struct SCase {
        const char16_t* value;
        int choice;
    };
    for (const SCase& c : {SCase{u"1", kTransferRateAuto}, SCase{u"0", 115200}, SCase{u" 0 ", 115200},
                           SCase{u"yes", kTransferRateAuto}}) {
        settings.WriteString("FastLink", c.value);
        EXPECT_EQ(TransferRateSetting(settings), c.choice) << Text::ToUtf8(c.value);
    }
    EXPECT_EQ(ParseTransferRate("auto"), kTransferRateAuto);
    for (const int rate : {115200, 160000, 200000}) EXPECT_EQ(ParseTransferRate(std::to_string(rate)), rate);
    for (const char* bad : {"", "AUTO", "9600", "230400", "200000 ", "fast"}) EXPECT_EQ(ParseTransferRate(bad), std::nullopt) << bad;
}

}  // namespace
