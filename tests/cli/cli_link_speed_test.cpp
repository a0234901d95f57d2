// The command line's link rate for transfers: --link-speed, else the
// FastLink setting of the settings file it shares with the desktop
// program. The virtual instrument writes down every rate it takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliFixture.h"
#include "support/RateLog.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using testsupport::ReadRateLog;
using testsupport::SimProcess;

struct SSpeedCase {
    const char* name;
    std::vector<std::string> option;  // the global option, if any
    const char* fastLink;             // the setting; null: not set
    std::vector<int> rates;           // what the instrument took during the download
};

class CliLinkSpeedTest : public CliTest, public ::testing::WithParamInterface<SSpeedCase> {
protected:
    void WriteFastLink(const char* value)
    {
        std::filesystem::create_directories(dir.Path() / "config" / "Zelvar");
        std::ofstream(dir.Path() / "config" / "Zelvar" / "Sonarklink.conf") << "[Settings]\nFastLink=" << value << "\n";
    }
};

// A Lab (no curve slots): one switch for the objects, and back.
TEST_P(CliLinkSpeedTest, DownloadRunsAtTheChosenRate)
{
    const auto log = dir.Path() / "rates";
    SimProcess sim({"--model", "lab", "--objects", "3", "--samples", "64", "--strict-baud", "--rate-log", log.string()});
    if (GetParam().fastLink) WriteFastLink(GetParam().fastLink);
    std::vector<std::string> args{"--device", sim.PtyPath()};
    args.insert(args.end(), GetParam().option.begin(), GetParam().option.end());
    args.insert(args.end(), {"download", "-o", File("p.zvl")});
    const auto r = Cli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "3 objects downloaded")) << r.out;
    EXPECT_EQ(ReadRateLog(log), GetParam().rates);
    EXPECT_EQ(InstrumentObjects(sim), 3);  // a fresh driver at 115200 is answered
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CliLinkSpeedTest,
    ::testing::Values(SSpeedCase{"Default", {}, nullptr, {200000, 115200}},
                      SSpeedCase{"KeepTheDefault", {"--link-speed", "115200"}, nullptr, {}},
                      SSpeedCase{"Chosen", {"--link-speed=160000"}, nullptr, {160000, 115200}},
                      SSpeedCase{"SettingOff", {}, "0", {}},
                      SSpeedCase{"OptionOverSetting", {"--link-speed", "auto"}, "0", {200000, 115200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, AnUnknownLinkSpeedIsAUsageError)
{
    const auto r = Cli({"--link-speed", "9600", "download", "-o", File("p.zvl")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, "--link-speed")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(File("p.zvl")));
}

}  // namespace
