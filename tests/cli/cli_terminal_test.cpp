// What sonarklink-cli writes beside its results: the trace of the bytes on
// the instrument line, notes that --quiet silences, and the progress bar
// and colours that only a terminal gets (never colours with NO_COLOR). The
// terminal is a real pseudo-terminal on standard error.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "CliFixture.h"
#include "resources/StringTable.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::SCliResult;
using testsupport::SimProcess;

class CliTerminalTest : public CliTest {
protected:
    /// Runs the program with standard error on a pseudo-terminal (standard
    /// input from /dev/null, standard output into a file); `err` is what the
    /// terminal showed.
    SCliResult OnTerminal(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {})
    {
        SCliResult result;
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return result;
        }
        const std::string slave = ::ptsname(master);
        const std::string outPath = File("terminal.out");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, slave.c_str(), O_RDWR | O_NOCTTY, 0);

        std::vector<std::string> all{SONARK_CLI_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::map<std::string, std::string> vars = {{"SONARKLINK_DATA_DIR", (dir.Path() / "data").string()},
                                                   {"XDG_CONFIG_HOME", (dir.Path() / "config").string()},
                                                   {"TERM", "xterm"}};
        for (const auto& [name, value] : env) vars[name] = value;
        std::vector<std::string> text;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            const std::string name = var.substr(0, var.find('='));
            if (!vars.count(name) && name != "NO_COLOR") text.push_back(var);
        }
        for (const auto& [name, value] : vars) text.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& v : text) envp.push_back(v.data());
        envp.push_back(nullptr);

        pid_t pid = -1;
        const int rc = ::posix_spawn(&pid, SONARK_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ::close(master);
            ADD_FAILURE() << "cannot start sonarklink-cli";
            return result;
        }
        // Read until the program closed its side of the terminal (EIO).
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) result.err.append(buffer, static_cast<std::size_t>(n));
            else if (n < 0 && errno == EINTR) continue;
            else break;
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        ::close(master);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = clitest::ReadAll(outPath);
        return result;
    }
};

std::vector<std::string> TraceLines(const std::string& err, const std::string& port)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(port + " ", 0) == 0) lines.push_back(line);
    return lines;
}

// The text between the bars: "|@ID@.|" gives "@ID@.".
std::string Printable(const std::string& line)
{
    const std::size_t open = line.find("  |");
    return open == std::string::npos ? std::string() : line.substr(open + 3, line.size() - open - 4);
}

// One identification as support reads it: the port named with its device
// once, then every byte each way, 16 to a line, in hex with the printable
// characters beside; the result on standard output is unchanged.
TEST_F(CliTerminalTest, TraceShowsTheBytesOfAnIdentification)
{
    SimProcess sim({"--serial", "4242"});
    SetPorts({{5, sim.PtyPath()}});
    const SCliResult plain = Cli({"--port", "5", "identify"});
    const SCliResult traced = Cli({"--port", "5", "--trace", "-q", "identify"});
    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    EXPECT_EQ(traced.out, plain.out);
    EXPECT_TRUE(traced.err.rfind("trace: COM5 (" + sim.PtyPath() + ")\n", 0) == 0) << traced.err;

    const std::vector<std::string> lines = TraceLines(traced.err, "COM5");
    ASSERT_GE(lines.size(), 4u) << traced.err;
    EXPECT_EQ(lines.size() + 1, static_cast<std::size_t>(std::count(traced.err.begin(), traced.err.end(), '\n')))
        << "something other than the trace on standard error:\n" << traced.err;
    const std::string request = "COM5 > 40 49 44 40 0D";
    std::string answer;
    bool asked = false;
    for (const std::string& line : lines) {
        EXPECT_LE(Printable(line).size(), 16u) << line;
        EXPECT_TRUE(line.rfind("COM5 > ", 0) == 0 || line.rfind("COM5 < ", 0) == 0) << line;
        if (line.rfind(request, 0) == 0) {
            EXPECT_EQ(Printable(line), "@ID@.");
            asked = true;
            continue;
        }
        if (!asked) continue;
        if (line.rfind("COM5 < ", 0) != 0) break;
        answer += Printable(line);
    }
    EXPECT_TRUE(asked) << traced.err;
    EXPECT_EQ(answer, "Sonark Lab+;B;4242;09020001;2.3.0.");
}

// Notes go to standard error unless --quiet; failures stay.
TEST_F(CliTerminalTest, QuietLeavesOnlyResultsAndFailures)
{
    SimProcess sim({"--objects", "1", "--samples", "8"});
    const SCliResult talkative = Cli({"--device", sim.PtyPath(), "identify"});
    const SCliResult quiet = Cli({"--device", sim.PtyPath(), "-q", "identify"});
    EXPECT_FALSE(talkative.err.empty());
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, talkative.out);
    const SCliResult failed = Cli({"-q", "info", File("none.zvl")});
    EXPECT_EQ(failed.err, "sonarklink-cli: " + File("none.zvl") + ": No such file or directory\n");
}

// Only a terminal gets the progress bar (redrawn in place, cleared at the
// end) and coloured failures; NO_COLOR keeps the bar and drops the colours.
TEST_F(CliTerminalTest, ATerminalGetsTheProgressBarAndColoursUnlessNoColor)
{
    SimProcess sim({"--objects", "3", "--samples", "64"});
    const SCliResult download = OnTerminal({"--device", sim.PtyPath(), "download", "-o", File("p.zvl")});
    ASSERT_EQ(download.exitCode, 0) << download.err;
    EXPECT_TRUE(Contains(download.err, "\r[" + std::string(30, '#') + "] 100%")) << download.err;
    EXPECT_TRUE(Contains(download.err, "\r\033[K"));
    EXPECT_EQ(download.out, "3 objects downloaded; 3 objects saved to " + File("p.zvl") + "\n");
    const SCliResult logged = Cli({"--device", sim.PtyPath(), "download", "-o", File("q.zvl")});
    EXPECT_FALSE(Contains(logged.err, "\r")) << "a bar in a file";
    const SCliResult quiet = OnTerminal({"--device", sim.PtyPath(), "-q", "download", "-o", File("r.zvl")});
    EXPECT_FALSE(Contains(quiet.err, "%")) << quiet.err;

    const std::vector<std::string> failing = {"info", File("none.zvl")};
    const SCliResult coloured = OnTerminal(failing);
    EXPECT_EQ(coloured.exitCode, 1);
    EXPECT_TRUE(Contains(coloured.err, "\033[31msonarklink-cli:\033[0m " + File("none.zvl"))) << coloured.err;
    for (const char* value : {"1", "yes"}) {
        const SCliResult plain = OnTerminal(failing, {{"NO_COLOR", value}});
        EXPECT_EQ(plain.exitCode, 1);
        EXPECT_FALSE(Contains(plain.err, "\033[")) << value;
        EXPECT_TRUE(Contains(plain.err, "sonarklink-cli: " + File("none.zvl"))) << plain.err;
    }
    const SCliResult bar = OnTerminal({"--device", sim.PtyPath(), "download", "-o", File("s.zvl")}, {{"NO_COLOR", "1"}});
    EXPECT_TRUE(Contains(bar.err, "] 100%"));
}

}  // namespace
