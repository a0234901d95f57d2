// sonarklink-cli's command line itself: version, help, usage errors with
// exit status 2, and the port table it builds from the user's settings.
#include "CliFixture.h"

namespace {

using clitest::CliTest;
using clitest::Contains;

// The whole standard output is compared, so an extra line or a missing newline fails just as a
// wrong version does.
TEST_F(CliTest, ShowsItsVersion)
{
    const auto r = Cli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "sonarklink-cli 2.4.4.0\n");
}

TEST_F(CliTest, HelpListsTheCommandsAndEachCommandHasItsOwn)
{
    const auto overview = Cli({"--help"});
    EXPECT_EQ(overview.exitCode, 0);
    // For each command, the overview must hold its entry (two spaces before, one after), and
    // "COMMAND --help" must exit 0 with text that names both the program and the command.
    for (const char* command : {"ports", "identify", "download", "delete-all", "reset-counter", "set-clock",
                                "curves", "read", "info", "export-csv", "curve-lib"}) {
        EXPECT_TRUE(Contains(overview.out, std::string("  ") + command + " ")) << command;
        const auto help = Cli({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(Contains(help.out, std::string("sonarklink-cli")) && Contains(help.out, command)) << command;
    }
}

// One wrong command line, and a piece of text its error message must contain.
struct SUsageCase {
    std::vector<std::string> args;
    const char* message;
};

// This suite is value-parameterised: each SUsageCase in the instantiation below runs
// WrongUsageIsExitTwo once, with GetParam returning that case.
class CliUsageTest : public CliTest, public ::testing::WithParamInterface<SUsageCase> {};

TEST_P(CliUsageTest, WrongUsageIsExitTwo)
{
    const auto r = Cli(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, GetParam().message)) << r.err;
    // Usage errors go only to standard error; standard output must stay empty for every case.
    EXPECT_TRUE(r.out.empty());
}

// The cases cover: no arguments, unknown commands and options, --port values of 0 or non-numbers,
// missing or dangling option values, options that need or exclude each other, curve slots outside
// 1 to 5, wrong argument counts, wrong output extensions, and a malformed ID list.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    ::testing::Values(SUsageCase{{}, "Usage:"},
                      SUsageCase{{"frobnicate"}, "unknown command"},
                      SUsageCase{{"identify", "--frobnicate"}, "unknown option --frobnicate"},
                      SUsageCase{{"--port", "0", "identify"}, "--port"},
                      SUsageCase{{"--port", "x", "identify"}, "--port"},
                      SUsageCase{{"download"}, "-o FILE.zvl"},
                      SUsageCase{{"download", "-o"}, "needs a value"},
                      SUsageCase{{"download", "-o", "a.zvl", "--sync", "some"}, "--sync"},
                      SUsageCase{{"download", "-o", "a.zvl", "--sync", "new"}, "--sync needs --append"},
                      SUsageCase{{"download", "-o", "a.zvl", "--append", "--overwrite"}, "not both"},
                      SUsageCase{{"read", "-o", "a.zvl", "--samples", "0"}, "--samples"},
                      SUsageCase{{"curves"}, "read, upload or delete"},
                      SUsageCase{{"curves", "upload", "6", "X"}, "1 to 5"},
                      SUsageCase{{"curves", "delete", "0"}, "1 to 5"},
                      SUsageCase{{"curves", "read", "extra"}, "wrong number"},
                      SUsageCase{{"info"}, "one project file"},
                      SUsageCase{{"export-csv", "a.zvl"}, "-o OUT.csv"},
                      SUsageCase{{"export-csv", "a.zvl", "-o", "a.txt"}, ".csv"},
                      SUsageCase{{"export-csv", "a.zvl", "-o", "a.csv", "--raw", "--table"}, "not both"},
                      SUsageCase{{"export-csv", "a.zvl", "-o", "a.csv", "--ids", "3,x"}, "--ids"},
                      SUsageCase{{"curve-lib", "show"}, "wrong number"},
                      SUsageCase{{"set-clock", "now"}, "unexpected argument"}));

// --version and -V anywhere on the line win over everything else; "help
// COMMAND" is the command's own help.
TEST_F(CliTest, VersionAnywhereAndHelpForEachCommand)
{
    // The version wins wherever it appears. A project that does not exist or a device path that
    // does not exist must not stop it from being printed with status 0. Only args[0] goes into the
    // failure message, which is enough to tell the three lines apart.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-V"}, {"list", "nowhere.zvl", "-V"}, {"--device", "/nonexistent", "download", "--version"}}) {
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << args[0];
        EXPECT_EQ(r.out, "sonarklink-cli 2.4.4.0\n") << args[0];
    }
    // "help" is itself in the list, so "help help" must match "help --help".
    for (const char* command : {"scan", "download", "read", "settings", "list", "extract", "export-csv", "help"}) {
        const auto help = Cli({"help", command});
        EXPECT_EQ(help.exitCode, 0) << command;
        // "help COMMAND" must print exactly the text of "COMMAND --help".
        EXPECT_EQ(help.out, Cli({command, "--help"}).out) << command;
        EXPECT_TRUE(help.out.rfind("Usage: sonarklink-cli ", 0) == 0) << help.out;
    }
    // Asking help for an unknown topic is a usage error (status 2), and the message quotes the
    // word it did not know.
    const auto unknown = Cli({"help", "frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(Contains(unknown.err, "sonarklink-cli: help: unknown command 'frobnicate'")) << unknown.err;
}

// Options as in git or ripgrep: "--" ends them, a short option's value may
// be written on ("-oFILE"), short flags may be bundled ("-qv").
TEST_F(CliTest, ShortOptionsBundleAndADoubleDashEndsThem)
{
    const std::string project = (std::filesystem::path(SONARK_TEST_DATA) / "golden" / "basic.zvl").string();
    // After "--", the project path is an operand even if it began with a dash, and the listing
    // must equal the plain run.
    const auto ended = Cli({"list", "--", project});
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(ended.out, Cli({"list", project}).out);
    // "-o" + path forms a single argument, so the value is written on to the short option and must
    // still be taken as the output file.
    const auto written = Cli({"export-csv", project, "-o" + File("on.csv")});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_TRUE(std::filesystem::exists(File("on.csv")));
    // -qv is split into -q and -v. That pair is refused as a usage error, which proves the bundle
    // was unpacked and both flags were seen.
    const auto bundled = Cli({"list", project, "-qv"});
    EXPECT_EQ(bundled.exitCode, 2);
    EXPECT_TRUE(Contains(bundled.err, "--quiet or --verbose, not both")) << bundled.err;
    // Inside a bundle the unknown letter is named on its own, as -z.
    const auto unknown = Cli({"list", project, "-qz"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(Contains(unknown.err, "unknown option -z")) << unknown.err;
}

// A script can rely on the statuses only when they are written down: each
// one, with its JSON code, in --help and in the README.
TEST_F(CliTest, ExitStatusesAreDocumentedInTheHelpAndTheReadme)
{
    const std::string help = Cli({"--help"}).out;
    // README.md is read two folders above the test data directory; the test stops at once if it is
    // empty or could not be read.
    const std::string readme = clitest::ReadAll(std::filesystem::path(SONARK_TEST_DATA) / ".." / ".." / "README.md");
    ASSERT_FALSE(readme.empty());
    // Each exit status with the code word used for it in JSON output. 130 follows the shell
    // convention of 128 plus signal 2 (SIGINT).
    const struct {
        int status;
        const char* code;
    } statuses[] = {{0, "ok"},          {1, "failed"},     {2, "usage"}, {3, "noInstrument"}, {4, "portUnavailable"},
                    {5, "incomplete"}, {6, "empty"},      {130, "interrupted"}};
    // The line that begins with `start`, or nothing.
    const auto Line = [](const std::string& text, const std::string& start) {
        // Searching for "\n" + start only finds the text at the start of a line, never in the
        // middle of one, and never on the very first line of the text.
        const std::size_t at = text.find("\n" + start);
        // Example: in "…\n  2 usage error\n…" with start "  2 ", at points at the newline, and the
        // result is "  2 usage error" with no newline on either side. On the last line, find
        // returns npos, the huge length wraps, and substr clamps it to the end.
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    for (const auto& s : statuses) {
        const std::string number = std::to_string(s.status);
        // The help lists statuses indented by two spaces, and the README lists them as table rows
        // such as "| 2 |".
        const std::string helpLine = Line(help, "  " + number + " ");
        const std::string readmeLine = Line(readme, "| " + number + " |");
        ASSERT_FALSE(helpLine.empty()) << number;
        ASSERT_FALSE(readmeLine.empty()) << number;
        if (s.status == 0) continue;  // no error, so no code
        EXPECT_TRUE(Contains(helpLine, s.code)) << helpLine;
        // In the README each code word must appear in backticks, as Markdown code.
        EXPECT_TRUE(Contains(readmeLine, std::string("`") + s.code + "`")) << readmeLine;
    }
}

TEST_F(CliTest, PortsListsTheSettingsEntriesAndTheDeviceMapping)
{
    // Two ports come from the settings. --port 12 with --device adds a third mapping on the
    // command line, and "ports" must print all three as "COMn", a tab, then the path.
    SetPorts({{7, "/dev/null"}, {9, "/dev/zero"}});
    const auto r = Cli({"--port", "12", "--device", "/dev/full", "ports"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Contains(r.out, "COM7\t/dev/null\n"));
    EXPECT_TRUE(Contains(r.out, "COM9\t/dev/zero\n"));
    EXPECT_TRUE(Contains(r.out, "COM12\t/dev/full\n"));
}

}  // namespace
