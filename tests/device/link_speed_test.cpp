// The link speed of a Lab: the rate that follows the firmware, and a switch
// that never leaves the instrument where the program cannot reach it. The
// virtual instrument runs with --strict-baud (bytes at the wrong rate are
// lost, as on a real line) and writes down every rate it takes.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/PortScope.h"
#include "device/lab/SonarkLabDevice.h"
#include "streamio/ErrorCodes.h"
#include "streamio/Rs232Stream.h"
#include "support/RateLog.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::ReadRateLog;

constexpr int kPort = 210;

TEST(LinkRate, FollowsTheFirmware)
{
    struct SCase {
        const char16_t* firmware;
        int rate;
    };
    for (const SCase& c : {SCase{u"1.0.8", 115200}, SCase{u"1.0.9", 160000}, SCase{u"1.0.9.1", 115200},
                           SCase{u"1.0.10", 115200}, SCase{u"1.1.0", 200000}, SCase{u"2.2.9", 200000},
                           SCase{u"", 115200}, SCase{u"x", 115200}}) {
        SCOPED_TRACE(Text::ToUtf8(c.firmware));
        EXPECT_EQ(Device::FastLinkRate(CVersion(c.firmware)), c.rate);
    }
}

// A serial port whose line settings fail for one rate on the attempts
// given (counted from 1), as an adapter that cannot take that rate, or not
// at that moment.
class CFickleRatePort : public StreamIO::CRs232Stream {
public:
    CFickleRatePort(int port, const StreamIO::SRs232Settings* settings, std::uint32_t rate, std::set<int> failing)
        : CRs232Stream(port, StreamIO::ioRead | StreamIO::ioWrite, settings), rate_(rate), failing_(std::move(failing))
    {
    }

    bool ApplySettings(const StreamIO::SRs232Settings& settings) override
    {
        if (settings.baudRate == rate_ && failing_.contains(++attempts_)) {
            SetError(StreamIO::errInvalidParameter);
            return false;
        }
        return CRs232Stream::ApplySettings(settings);
    }

private:
    std::uint32_t rate_;
    std::set<int> failing_;
    int attempts_ = 0;
};

class LinkSpeedTest : public ::testing::Test {
protected:
    /// The instrument with `options`, and an identified driver on its port;
    /// the port fails the attempts `failing` to set 200000.
    void Start(std::vector<std::string> options, std::set<int> failing = {})
    {
        options.insert(options.end(), {"--strict-baud", "--objects", "3", "--rate-log", log.string()});
        sim = std::make_unique<testsupport::SimProcess>(options);
        ports = std::make_unique<devicetest::PortScope>(std::map<int, std::string>{{kPort, sim->PtyPath()}});
        lab = std::make_unique<Device::CSonarkLabDevice>();
        std::unique_ptr<StreamIO::CIoStream> port =
            std::make_unique<CFickleRatePort>(kPort, lab->GetSerialSettings(), 200000, std::move(failing));
        ASSERT_TRUE(lab->Attach(port, Device::portSerial));
        Device::SDeviceInfo info;
        ASSERT_TRUE(lab->Identify(info));
    }

    /// The driver and the instrument agree on 115200: the instrument answers
    /// there (`rateAnswer` to "BR ?"), and a download works.
    void ExpectBackAtTheDefault(const char* rateAnswer = "BR 115200")
    {
        EXPECT_EQ(lab->GetSerialSettings()->baudRate, 115200u);
        EXPECT_EQ(lab->LinkSpeed(), 115200);
        std::array<char, 64> answer{};
        EXPECT_GT(lab->Query("BR ?", answer, 2000), 0);
        EXPECT_STREQ(answer.data(), rateAnswer);
        std::vector<TSonarkObject> objects;
        EXPECT_TRUE(lab->DownloadAllObjects(objects));
        EXPECT_EQ(objects.size(), 3u);
    }

    testsupport::TempDir dir;
    std::filesystem::path log = dir.Path() / "rates";
    std::unique_ptr<testsupport::SimProcess> sim;
    std::unique_ptr<devicetest::PortScope> ports;
    std::unique_ptr<Device::CSonarkLabDevice> lab;
};

TEST_F(LinkSpeedTest, SwitchesBothEndsAndBack)
{
    Start({});
    ASSERT_TRUE(lab->SetLinkSpeed(200000));
    EXPECT_EQ(lab->LinkSpeed(), 200000);
    EXPECT_EQ(ReadRateLog(log), std::vector<int>{200000});
    ASSERT_TRUE(lab->SetLinkSpeed(0));
    EXPECT_EQ(ReadRateLog(log), (std::vector<int>{200000, 115200}));
    ExpectBackAtTheDefault();
}

// The port is asked before the instrument: a rate the port cannot take is
// never sent to the instrument.
TEST_F(LinkSpeedTest, ARateThePortCannotTakeIsNeverAskedFor)
{
    Start({}, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(lab->SetLinkSpeed(200000));
    EXPECT_TRUE(ReadRateLog(log).empty());
    ExpectBackAtTheDefault();
}

// The instrument switched; the port then failed the change, so the
// instrument ran at 200000 and the port at 115200. The driver finds it at
// the new rate and brings it back before it reports.
TEST_F(LinkSpeedTest, AnInstrumentStrandedByThePortIsFoundAgain)
{
    Start({}, {2});
    EXPECT_FALSE(lab->SetLinkSpeed(200000));
    EXPECT_EQ(ReadRateLog(log), (std::vector<int>{200000, 115200}));
    ExpectBackAtTheDefault();
}

// The port followed, but the first requests at the new rate are lost: the
// confirmation does not come, and the instrument is found again.
TEST_F(LinkSpeedTest, AnUnconfirmedSwitchIsFoundAgainAndUndone)
{
    Start({"--fault-deaf-after-switch", "1"});
    EXPECT_FALSE(lab->SetLinkSpeed(200000));
    EXPECT_EQ(ReadRateLog(log), (std::vector<int>{200000, 115200}));
    ExpectBackAtTheDefault();
}

TEST_F(LinkSpeedTest, AnInstrumentThatCannotSwitchKeepsTheLink)
{
    Start({"--no-speed-change"});
    EXPECT_FALSE(lab->SetLinkSpeed(160000));
    EXPECT_TRUE(ReadRateLog(log).empty());
    ExpectBackAtTheDefault("?");
}

}  // namespace
