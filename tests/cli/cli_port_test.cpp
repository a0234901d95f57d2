// sonarklink-cli when the serial port cannot be opened: it says why, naming
// the device (and the dialout group for a permission problem), and exits
// with 4, while a port that opens without an instrument answering stays
// exit 3 (cli_instrument_test.cpp).
#include <fstream>
#include <thread>

#include "CliFixture.h"
#include "device/SilentLine.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/NoFileOverride.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::SCliResult;
using clitest::Utf8;

class CliPortTest : public CliTest {
protected:
    /// Runs the program without root's power to open any file, so that file
    /// modes hold in CI too (see NoFileOverride.h).
    SCliResult CliAsUser(const std::vector<std::string>& args)
    {
        SCliResult result;
        bool dropped = false;
        std::thread spawner([&] {
            dropped = testsupport::DropFileOverrideForChildren();
            if (dropped) result = Cli(args);
        });
        spawner.join();
        EXPECT_TRUE(dropped) << "could not drop the file override";
        return result;
    }
};

TEST_F(CliPortTest, APortThatCannotBeOpenedIsExitFourAndSaysWhy)
{
    const std::string missing = File("ttyUSB7");
    const std::string locked = File("ttyLocked");
    const std::string folder = File("ttyFolder");
    std::filesystem::create_directory(folder);
    std::ofstream(locked) << "x";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    devicetest::SilentLine line;
    devicetest::PortScope ports({{kDirectPort, line.Path()}});
    const StreamIO::SRs232Settings settings;
    const StreamIO::CRs232Stream holder(kDirectPort, StreamIO::ioRead | StreamIO::ioWrite, &settings);

    struct Case { const char* what; std::string device; std::string says; };
    const Case cases[] = {
        {"no permission", locked,
         "Permission denied opening " + locked + ". Serial ports need the user in the dialout group: "
         "sudo usermod -aG dialout $USER, then log in again."},
        {"in use", line.Path(), "could not open port: " + line.Path() + " is in use by another program."},
        {"a folder", folder, "could not open port: " + folder + " cannot be used as a serial port (error 110)."},
    };
    for (const Case& c : cases) {
        const SCliResult r = CliAsUser({"--device", c.device, "identify"});
        EXPECT_EQ(r.exitCode, 4) << c.what << "\n" << r.err;
        EXPECT_TRUE(Contains(r.err, c.says)) << c.what << "\n" << r.err;
        EXPECT_TRUE(Contains(r.err, " (" + c.device + "):")) << c.what << "\n" << r.err;  // COMn (device)
        EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::searchPortNotOpened)))) << c.what;
    }
    // A device that does not exist is said before any search, which would
    // otherwise go on with the other ports and may find another instrument.
    const SCliResult r = CliAsUser({"--device", missing, "identify"});
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_TRUE(Contains(r.err, "The device " + missing + " given with --device does not exist.")) << r.err;
    EXPECT_FALSE(Contains(r.err, "Search ")) << r.err;
}

TEST_F(CliPortTest, EveryInstrumentCommandGivesFourForAPortThatCannotBeOpened)
{
    const std::string missing = File("ttyUSB7");
    SetPorts({{3, missing}});
    EXPECT_EQ(Cli({"--port", "3", "identify"}).exitCode, 4);
    EXPECT_EQ(Cli({"--port", "3", "download", "-o", File("p.zvl")}).exitCode, 4);
    EXPECT_FALSE(std::filesystem::exists(File("p.zvl")));
    const auto del = Cli({"--port", "3", "delete-all", "--yes"});
    EXPECT_EQ(del.exitCode, 4);
    EXPECT_TRUE(Contains(del.err, missing + " does not exist."));
    EXPECT_EQ(Cli({"--port", "3", "curves", "read"}).exitCode, 4);
    EXPECT_EQ(Cli({"--port", "3", "set-clock"}).exitCode, 4);
}

}  // namespace
