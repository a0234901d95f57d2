// sonarklink-cli against the virtual instrument: finding it, identify,
// download with the synchronize answers, delete all, the counter reset, the
// clock, the data-structure flow, and remote readings.
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include "CliFixture.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/RateLog.h"
#include "support/ScriptedUi.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::ReadAll;
using clitest::Utf8;
using testsupport::SimProcess;

class CliInstrumentTest : public CliTest {
protected:

    int ProjectObjects(const std::string& file)
    {
        testsupport::ScriptedUi ui;
        CSonarkDoc doc(CurveFolder(), ui);
        EXPECT_TRUE(doc.Open(Text::FromUtf8(file)));
        return doc.Objects().GetCount();
    }
};

TEST_F(CliInstrumentTest, IdentifiesTheInstrumentOnTheGivenDeviceAsJson)
{
    SimProcess sim({"--serial", "4242", "--firmware", "2.2.9"});
    const auto r = Cli({"--device", sim.PtyPath(), "identify", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "\"typeName\": \"Sonark Lab+\""));
    EXPECT_TRUE(Contains(r.out, "\"serialNumber\": \"4242\""));
    EXPECT_TRUE(Contains(r.out, "\"firmwareVersion\": \"2.2.9\""));
    EXPECT_TRUE(Contains(r.out, "\"labPlus\": true"));
    EXPECT_TRUE(Contains(r.out, "\"device\": \"" + sim.PtyPath() + "\""));
}

TEST_F(CliInstrumentTest, SearchesEveryPortOfTheTablePastDeadEntries)
{
    SimProcess sim({"--model", "lab", "--serial", "1234"});
    SetPorts({{1, "/dev/null"}, {2, "/nonexistent/ttyUSB9"}, {3, File("missing")}, {4, sim.PtyPath()}});
    const auto r = Cli({"identify"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "Serial number:\t1234\n"));
    EXPECT_TRUE(Contains(r.out, "Model:\tLab\n"));
    EXPECT_TRUE(Contains(r.out, "Port:\tCOM4 (" + sim.PtyPath() + ")"));
}

// scan goes through every port of the table and shows, side by side, its
// COM number, its device and what answered there, or why nothing did; its
// status says whether any instrument answered, or no port could be opened.
TEST_F(CliInstrumentTest, ScanShowsEachPortWithWhatAnswered)
{
    SimProcess sim({"--serial", "99"});
    SimProcess foreign({"--id-text", "hello"});
    const std::string missing = File("ttyUSB7");
    SetPorts({{1, missing}, {2, sim.PtyPath()}, {3, foreign.PtyPath()}});
    const auto r = Cli({"scan"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "COM2  " + sim.PtyPath())) << r.out;
    EXPECT_TRUE(Contains(r.out, "Sonark Lab+  99")) << r.out;
    EXPECT_TRUE(Contains(r.out, "could not open port: " + missing + " does not exist.")) << r.out;
    const auto json = Cli({"scan", "--json"});
    const auto report = clitest::Json(json);
    EXPECT_EQ(report["found"], 1);
    ASSERT_EQ(report["ports"].size(), 3u);
    const char* outcomes[] = {"cannotOpen", "found", "noInstrument"};
    const std::string devices[] = {missing, sim.PtyPath(), foreign.PtyPath()};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& port = report["ports"][k];
        EXPECT_EQ(port["port"], k + 1);
        EXPECT_EQ(port["name"], "COM" + std::to_string(k + 1));
        EXPECT_EQ(port["device"], devices[k]);
        EXPECT_EQ(port["outcome"], outcomes[k]);
        EXPECT_EQ(port["serialNumber"].is_null(), k != 1);
    }

    SetPorts({{1, missing}});
    EXPECT_EQ(Cli({"scan"}).exitCode, 4);
    SetPorts({{1, missing}, {3, foreign.PtyPath()}});
    const auto none = Cli({"scan"});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_TRUE(Contains(none.err, "sonarklink-cli: " + Utf8(Strings::Load(StringId::searchNoDevice)))) << none.err;
}

// The port opens, but what answers is no instrument.
TEST_F(CliInstrumentTest, NoInstrumentIsExitThree)
{
    SimProcess foreign({"--id-text", "hello"});
    SetPorts({{1, foreign.PtyPath()}});
    const auto r = Cli({"--port", "1", "identify"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::searchNoDevice))));
    EXPECT_EQ(Cli({"--device", foreign.PtyPath(), "download", "-o", File("p.zvl")}).exitCode, 3);
    EXPECT_FALSE(std::filesystem::exists(File("p.zvl")));
    const auto del = Cli({"--device", foreign.PtyPath(), "delete-all", "--yes"});
    EXPECT_EQ(del.exitCode, 3);
    EXPECT_TRUE(Contains(del.err, "You are not connected to a Sonark."));
}

// A curve folder that cannot be made is said once per run, not once for
// each curve the instrument's slots bring; the download itself goes on.
TEST_F(CliInstrumentTest, AnUnwritableCurveFolderIsToldOnce)
{
    SimProcess sim({"--model", "labplus", "--objects", "2", "--samples", "32"});
    std::ofstream(File("data")) << "a file where the data folder would be";
    const auto r = Cli({"--device", sim.PtyPath(), "download", "-o", File("p.zvl")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string said = "Failed to create conversion curve file path";
    std::size_t times = 0;
    for (std::size_t at = r.err.find(said); at != std::string::npos; at = r.err.find(said, at + 1)) ++times;
    EXPECT_EQ(times, 1u) << r.err;
}

TEST_F(CliInstrumentTest, DownloadsAndAppendsWithTheSynchronizeAnswer)
{
    SimProcess sim({"--model", "lab", "--objects", "4", "--samples", "32"});
    const std::string project = File("p.zvl");
    const auto first = Cli({"--device", sim.PtyPath(), "download", "-o", project});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "4 objects downloaded; 4 objects saved to " + project + "\n");
    EXPECT_EQ(ProjectObjects(project), 4);

    // Without an answer and without a terminal the question cannot be asked.
    const auto unanswered = Cli({"--device", sim.PtyPath(), "download", "-o", project, "--append"});
    EXPECT_EQ(unanswered.exitCode, 2);
    EXPECT_TRUE(Contains(unanswered.err, "--sync"));
    EXPECT_FALSE(Contains(unanswered.err, "Search ")) << "refused before the instrument is contacted";
    EXPECT_EQ(ProjectObjects(project), 4);

    EXPECT_EQ(Cli({"--device", sim.PtyPath(), "download", "-o", project, "--append", "--sync", "new"}).exitCode, 0);
    EXPECT_EQ(ProjectObjects(project), 4);
    EXPECT_EQ(Cli({"--device", sim.PtyPath(), "download", "-o", project, "--append", "--sync", "all"}).exitCode, 0);
    EXPECT_EQ(ProjectObjects(project), 8);
    EXPECT_EQ(InstrumentObjects(sim), 4);
}

// The README once showed "download -o site.zvl --sync new", which replaced
// site.zvl with only the downloaded objects. Nothing at the output's name is
// replaced unless --overwrite says so, and the instrument is not touched.
TEST_F(CliInstrumentTest, DownloadReplacesNoFileUnasked)
{
    SimProcess sim({"--model", "lab", "--objects", "3", "--samples", "16"});
    const std::string project = File("site.zvl");
    ASSERT_EQ(Cli({"--device", sim.PtyPath(), "download", "-o", project}).exitCode, 0);
    std::ofstream(File("notes.zvl")) << "my notes";
    std::filesystem::create_symlink(File("nowhere.zvl"), File("link.zvl"));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"download", "-o", project}, "--overwrite"},
        {{"download", "-o", project, "--sync", "new"}, "--sync needs --append"},
        {{"download", "-o", File("notes.zvl")}, "exists"},
        {{"download", "-o", File("link.zvl")}, "exists"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"--device", sim.PtyPath()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 2) << c.args[2];
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
        EXPECT_FALSE(Contains(r.err, "Search")) << "the instrument was searched: " << r.err;
    }
    EXPECT_EQ(ProjectObjects(project), 3);
    EXPECT_EQ(clitest::ReadAll(File("notes.zvl")), "my notes");
    EXPECT_TRUE(std::filesystem::is_symlink(File("link.zvl")));
    EXPECT_FALSE(std::filesystem::exists(File("nowhere.zvl")));

    const auto replaced = Cli({"--device", sim.PtyPath(), "download", "-o", File("notes.zvl"), "--overwrite"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(ProjectObjects(File("notes.zvl")), 3);
}

// The file is named with the system's reason (it was the "not a project
// file" text alone before errors said which file and why).
TEST_F(CliInstrumentTest, AppendingToAMissingProjectFails)
{
    SimProcess sim({"--model", "lab", "--objects", "1"});
    const auto r = Cli({"--device", sim.PtyPath(), "download", "-o", File("none.zvl"), "--append"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "sonarklink-cli: " + File("none.zvl") + ": No such file or directory\n");
    EXPECT_EQ(InstrumentObjects(sim), 1);
}

TEST_F(CliInstrumentTest, AFailedDownloadIsExitOneAndWritesNothing)
{
    SimProcess sim({"--objects", "2", "--fault-refuse", "17=0xF5"});
    const auto r = Cli({"--device", sim.PtyPath(), "download", "-o", File("p.zvl")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::downloadFailed))));
    EXPECT_FALSE(std::filesystem::exists(File("p.zvl")));
}

// The process a line of stderr names: "(process 1234)", or 0.
pid_t NamedProcess(const std::string& err)
{
    const std::size_t at = err.find("(process ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::atoi(err.c_str() + at + 9));
}

// Whether a process runs (neither gone nor waiting to be reaped).
bool Runs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Ctrl+C once the transfer at the fast link runs: the download stops,
// nothing is written, the status says so, and the instrument keeps its
// objects. The instrument sends on and takes the switch back to 115200 only
// then; the program does not wait for that but names the process that
// does. Once it has ended, the instrument answers at 115200 at the first
// try (the virtual instrument garbles every byte at another rate). The
// trace shows when the download's request (command 17) has been answered.
TEST_F(CliInstrumentTest, CtrlCStopsTheDownloadAndLeavesTheLinkRestoreToTheBackground)
{
    const std::string log = File("rates.log");
    SimProcess sim({"--model", "lab", "--objects", "6", "--samples", "4000", "--pace", "--strict-baud", "--rate-log", log});
    const auto interrupt = [](pid_t pid, const std::filesystem::path& err) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ReadAll(err).find(" > C0 11 ") == std::string::npos && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(pid, SIGINT);
    };
    const auto r = Cli({"--trace", "--device", sim.PtyPath(), "download", "-o", File("p.zvl")}, interrupt);
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::transferStopped))));
    EXPECT_FALSE(std::filesystem::exists(File("p.zvl")));

    const pid_t restorer = NamedProcess(r.err);
    ASSERT_GT(restorer, 0) << r.err;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Runs(restorer) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(Runs(restorer));
    EXPECT_EQ(testsupport::ReadRateLog(log), (std::vector<int>{200000, 115200}));

    const auto again = Cli({"--link-speed", "115200", "--device", sim.PtyPath(), "download", "-o", File("q.zvl")});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(Contains(again.out, "6 objects downloaded"));
}

// restore-link by hand: an instrument already at 115200 stays there; a
// rate it cannot have been left at and a missing port are usage errors.
TEST_F(CliInstrumentTest, RestoreLinkByHand)
{
    const std::string log = File("rates.log");
    SimProcess sim({"--objects", "1", "--strict-baud", "--rate-log", log});
    const auto r = Cli({"--device", sim.PtyPath(), "restore-link"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(testsupport::ReadRateLog(log).empty());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--device", sim.PtyPath(), "restore-link", "--from", "115200"},
                                                 std::vector<std::string>{"restore-link"}})
        EXPECT_EQ(Cli(args).exitCode, 2);
}

// A record that runs past the data: the objects before it are saved, the
// user is told which object is missing, and the status is 5.
TEST_F(CliInstrumentTest, AnIncompleteDownloadSavesWhatWasReadWithStatusFive)
{
    SimProcess sim({"--objects", "3", "--samples", "16", "--fault-oversized", "17=40"});
    const auto r = Cli({"--device", sim.PtyPath(), "download", "-o", File("p.zvl")});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_TRUE(Contains(
        r.err, Utf8(Text::ReplaceAll(Text::Format(Strings::Load(StringId::objectNotRead), {4}), u"\r\n", u"\n"))));
    EXPECT_TRUE(Contains(r.out, "3 objects downloaded"));
    EXPECT_TRUE(std::filesystem::exists(File("p.zvl")));
    EXPECT_EQ(InstrumentObjects(sim), 3);
}

TEST_F(CliInstrumentTest, DeleteAllNeedsConfirmationAndEmptiesTheInstrument)
{
    SimProcess sim({"--model", "lab", "--objects", "3", "--samples", "16"});
    const auto unconfirmed = Cli({"--device", sim.PtyPath(), "delete-all"});
    EXPECT_EQ(unconfirmed.exitCode, 2);
    EXPECT_FALSE(Contains(unconfirmed.err, "Search ")) << "refused before the instrument is contacted";
    EXPECT_EQ(InstrumentObjects(sim), 3);
    const auto r = Cli({"--device", sim.PtyPath(), "delete-all", "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::deleteAllDone))));
    EXPECT_EQ(InstrumentObjects(sim), 0);
    // An empty instrument is no failure of the link: status 6, nothing written.
    const auto empty = Cli({"--device", sim.PtyPath(), "download", "-o", File("p.zvl")});
    EXPECT_EQ(empty.exitCode, 6);
    EXPECT_TRUE(Contains(empty.err, "sonarklink-cli: " + Utf8(Strings::Load(StringId::noObjectsOnInstrument))));
    EXPECT_FALSE(std::filesystem::exists(File("p.zvl")));
}

TEST_F(CliInstrumentTest, ResetCounterSetsTheCounterToOne)
{
    SimProcess sim({"--objects", "5", "--samples", "16"});
    ASSERT_GT(InstrumentCounter(sim), 1u);
    EXPECT_EQ(Cli({"--device", sim.PtyPath(), "reset-counter"}).exitCode, 2);
    EXPECT_GT(InstrumentCounter(sim), 1u);
    const auto r = Cli({"--device", sim.PtyPath(), "reset-counter", "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::resetCounterDone))));
    EXPECT_EQ(InstrumentCounter(sim), 1u);
}

TEST_F(CliInstrumentTest, SetsTheClockOrSaysItFailed)
{
    SimProcess sim({"--serial", "1"});
    EXPECT_EQ(Cli({"--device", sim.PtyPath(), "set-clock"}).exitCode, 0);
    SimProcess refusing({"--fault-refuse", "22=0xF5"});
    const auto r = Cli({"--device", refusing.PtyPath(), "set-clock"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::clockFailed))));
}

// The instrument's data structure changed: the download saves the project the
// user named and only then clears the instrument. A counter reset has no
// project file to save to, so it clears nothing.
TEST_F(CliInstrumentTest, AChangedStructureClearsTheInstrumentOnlyAfterSaving)
{
    SimProcess sim({"--objects", "3", "--samples", "16", "--structure", "0x21,0x22"});
    const auto reset = Cli({"--device", sim.PtyPath(), "reset-counter", "--yes"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_TRUE(Contains(reset.err, "The device data structure has changed!"));
    EXPECT_TRUE(Contains(reset.err, Utf8(Strings::Load(StringId::saveOrLoseWarning))));
    EXPECT_EQ(InstrumentObjects(sim), 3);

    const std::string project = File("p.zvl");
    const auto download = Cli({"--device", sim.PtyPath(), "download", "-o", project});
    EXPECT_EQ(download.exitCode, 0) << download.err;
    EXPECT_TRUE(Contains(download.err, "The device data structure has changed!"));
    EXPECT_TRUE(Contains(download.err, Utf8(Strings::Load(StringId::deleteAllDone))));
    EXPECT_EQ(ProjectObjects(project), 3);
    EXPECT_EQ(InstrumentObjects(sim), 0);
}

// An empty instrument with a changed structure leaves an existing project
// file exactly as it was.
TEST_F(CliInstrumentTest, AnEmptyInstrumentLeavesTheNamedProjectAlone)
{
    SimProcess full({"--objects", "2", "--samples", "16"});
    const std::string project = File("existing.zvl");
    ASSERT_EQ(Cli({"--device", full.PtyPath(), "download", "-o", project}).exitCode, 0);
    const auto Bytes = [&] {
        std::ifstream in(project, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = Bytes();

    SimProcess empty({"--objects", "0", "--structure", "0x21,0x22"});
    const auto r = Cli({"--device", empty.PtyPath(), "download", "-o", project, "--overwrite"});
    EXPECT_EQ(r.exitCode, 6);
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::noObjectsOnInstrument))));
    EXPECT_TRUE(Bytes() == before);  // (byte dumps are too long to show)
    EXPECT_EQ(ProjectObjects(project), 2);
}

TEST_F(CliInstrumentTest, ReadingsAreAppendedToTheProject)
{
    SimProcess sim({"--objects", "2", "--samples", "16"});
    const std::string project = File("live.zvl");
    const auto first = Cli({"--device", sim.PtyPath(), "read", "-o", project, "--samples", "300"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(Contains(first.out, "with 300 samples added; 1 object saved to"));
    const auto second = Cli({"--device", sim.PtyPath(), "read", "-o", project, "--new", "--average"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(Contains(second.out, "with 1024 samples added; 2 objects saved to"));

    testsupport::ScriptedUi ui;
    CSonarkDoc doc(CurveFolder(), ui);
    ASSERT_TRUE(doc.Open(Text::FromUtf8(project)));
    ASSERT_EQ(doc.Objects().GetCount(), 2);
    EXPECT_EQ(doc.GetDataVersion(), CVersion(2, 0, 0, 0));
    // The newest reading comes first, as in the live view.
    EXPECT_EQ(doc.Objects().At(0).waveform.size(), 1024u);
    EXPECT_EQ(doc.Objects().At(1).waveform.size(), 300u);
    EXPECT_NE(doc.Objects().At(0).guid, doc.Objects().At(1).guid);
    EXPECT_EQ(InstrumentObjects(sim), 2 + 1);  // --new made the instrument start a new object
}

// Two programs add readings to one project at once, each from its own
// instrument: each reads what the other saved before it adds its own, so
// the project ends with every reading of both.
TEST_F(CliInstrumentTest, TwoReadersOfOneProjectLoseNothing)
{
    SimProcess a({"--objects", "0"});
    SimProcess b({"--objects", "0"});
    const std::string project = File("shared.zvl");
    ASSERT_EQ(Cli({"--device", a.PtyPath(), "read", "-o", project, "--count", "3", "--new"}).exitCode, 0);
    std::filesystem::create_directories(File("b"));
    clitest::SCliResult other;
    const auto slow = Cli({"--device", a.PtyPath(), "read", "-o", project, "--count", "6", "--interval", "0.3", "--new"},
                          [&](pid_t, const std::filesystem::path&) {
                              other = clitest::RunCli({"--device", b.PtyPath(), "read", "-o", project, "--count", "20",
                                                       "--interval", "0.05", "--new"},
                                                      {{"XDG_CONFIG_HOME", File("config")}}, File("b"));
                          });
    EXPECT_EQ(slow.exitCode, 0) << slow.err;
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(ProjectObjects(project), 3 + 6 + 20);
}

// A download appended to a project while readings are added to it: the
// download holds the project from reading it to writing it back, the
// readings wait for it, and the project ends with every object of both.
TEST_F(CliInstrumentTest, AnAppendingDownloadAndReadingsShareTheProject)
{
    SimProcess full({"--objects", "5", "--samples", "3000", "--pace"});
    SimProcess live({"--objects", "0"});
    const std::string project = File("shared.zvl");
    ASSERT_EQ(Cli({"--device", live.PtyPath(), "read", "-o", project, "--count", "3", "--new"}).exitCode, 0);
    std::filesystem::create_directories(File("b"));
    clitest::SCliResult readings;
    const auto download = Cli({"--device", full.PtyPath(), "download", "-o", project, "--append", "--sync", "all"},
                              [&](pid_t, const std::filesystem::path&) {
                                  readings = clitest::RunCli({"--device", live.PtyPath(), "read", "-o", project,
                                                              "--count", "8", "--interval", "0.1", "--new"},
                                                             {{"XDG_CONFIG_HOME", File("config")}}, File("b"));
                              });
    EXPECT_EQ(download.exitCode, 0) << download.err;
    EXPECT_EQ(readings.exitCode, 0) << readings.err;
    EXPECT_EQ(ProjectObjects(project), 3 + 5 + 8);
}

TEST_F(CliInstrumentTest, AFailedReadingIsExitOne)
{
    SimProcess sim({"--fault-refuse", "5=0xF5"});
    const auto r = Cli({"--device", sim.PtyPath(), "read", "-o", File("live.zvl")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::readingFailed))));
    EXPECT_FALSE(std::filesystem::exists(File("live.zvl")));
}

}  // namespace
