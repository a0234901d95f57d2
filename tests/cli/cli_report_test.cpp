// sonarklink-cli report: the project report as a PDF without a display, its
// exit statuses, and nothing written when the project cannot be read or the
// options are wrong.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "support/ShellOutput.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
namespace fs = std::filesystem;

// All golden projects are read from this folder under the test data directory; a test that needs
// to check that a project is left unchanged copies one out first.
const fs::path kGolden = fs::path(SONARK_TEST_DATA) / "golden";

// Returns what the shell command wrote. The PDF checks depend on pdfinfo and pdftotext being
// installed, and each path is wrapped in single quotes so that a name containing spaces still
// reaches the tool as one argument.
std::string Shell(const std::string& command) { return testsupport::ShellOutput(command); }

// This empty subclass gives these tests their own suite name while they share the fixture's Cli
// and File helpers.
class CliReportTest : public CliTest {};

TEST_F(CliReportTest, WritesTheReportWithoutADisplay)
{
    const std::string out = File("site.pdf");
    // No display at all: the command brings its own platform.
    const auto r = Cli({"report", (kGolden / "current_extended.zvl").string(), "-o", out, "--selected", "all",
                        "--json"});
    // On failure the message streams both err and out, so the program's own reason appears next to
    // the wrong status.
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    ASSERT_TRUE(fs::is_regular_file(out));
    // With --json, standard output is one JSON object. Its "pages" value is checked against the
    // page count pdfinfo reads from the file, so the reported count cannot drift from the real
    // PDF.
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["file"], out);
    EXPECT_EQ(json["waveforms"], 3);
    const int pages = json["pages"];
    // pdfinfo prints a line such as "Pages:          4". "Pages:" is six characters long, so
    // substr(at + 6) starts in the padding, and stoi skips that whitespace and returns 4.
    const std::string info = Shell("pdfinfo '" + out + "'");
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(at + 6)), pages);
    // The trailing "-" sends pdftotext's text to standard output. -layout keeps each table row on
    // one line, so every expected phrase appears unbroken.
    const std::string text = Shell("pdftotext -layout '" + out + "' -");
    // "Obj ü 1" checks that a non-ASCII object name reaches the PDF text intact. "page 1 of "
    // checks the footer numbering without fixing the total page count.
    for (const char* part : {"Project report", "current_extended.zvl", "SL-00421", "Objects", "Waveforms",
                             "Obj ü 1", "page 1 of "})
        EXPECT_TRUE(Contains(text, part)) << part;
}

// The summary pages and the title block's fields come from the options;
// the project keeps its own fields.
TEST_F(CliReportTest, SummaryPagesAndTitleBlockFromTheOptions)
{
    const std::string project = File("p.zvl");
    // The report runs on a copy so the hash can be taken before and after without touching the
    // golden file.
    fs::copy_file(kGolden / "current_extended.zvl", project);
    // The sha256sum line taken here must match the one taken after the run, which shows that the
    // report only reads the project.
    const auto before = Shell("sha256sum '" + project + "'");
    const std::string out = File("q.pdf");
    const auto r = Cli({"report", project, "-o", out, "--quantities", "velocity,time1", "--client", "Stadtwerke Süd",
                        "--standard", "ASTM C597", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // --quantities names two quantities, so two summary pages are expected.
    EXPECT_EQ(nlohmann::json::parse(r.out)["summaryPages"], 2);
    const std::string text = Shell("pdftotext -layout '" + out + "' -");
    for (const char* part : {"Summary: Velocity", "Summary: Time 1", "Stadtwerke Süd", "ASTM C597", "Signature"})
        EXPECT_TRUE(Contains(text, part)) << part;
    // Distance is not named in --quantities, so its page must be missing; the list chooses pages
    // rather than adding to a default set.
    EXPECT_FALSE(Contains(text, "Summary: Distance"));
    EXPECT_EQ(Shell("sha256sum '" + project + "'"), before) << "a report changes no project";

    // "none" gives a report with no summary page at all.
    const auto none = Cli({"report", project, "-o", File("r.pdf"), "--quantities", "none"});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_FALSE(Contains(Shell("pdftotext -layout '" + File("r.pdf") + "' -"), "Summary:"));
}

TEST_F(CliReportTest, ChosenWaveformsOnly)
{
    const std::string project = (kGolden / "current_extended.zvl").string();
    // Each case appends its options to the same base command. The expected number is what --json
    // reports under "waveforms".
    struct Case {
        std::vector<std::string> options;
        int waveforms;
    } cases[] = {{{}, 0}, {{"--selected", "17"}, 1}, {{"--selected", "all"}, 3}};
    for (const Case& c : cases) {
        // Every pass writes to the same output name, so the text check reads the file that this
        // run produced.
        std::vector<std::string> args = {"report", project, "-o", File("r.pdf"), "--json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = Cli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["waveforms"], c.waveforms) << r.out;
        const std::string text = Shell("pdftotext '" + File("r.pdf") + "' -");
        // The "Waveforms" heading must appear exactly when at least one waveform was chosen, and
        // must be absent for zero.
        EXPECT_EQ(Contains(text, "Waveforms"), c.waveforms > 0) << r.out;
    }
}

TEST_F(CliReportTest, WrongInputWritesNothing)
{
    const std::string good = (kGolden / "current_extended.zvl").string();
    const std::string bad = (kGolden / "truncated.zvl").string();
    // A directory named like a PDF is created in the way of the output for the "a folder in the
    // way" case.
    fs::create_directories(File("folder.pdf"));
    // status is the expected exit code: 1 when a file cannot be read or written, 2 for wrong
    // usage. message is a piece the error text must contain. output is a path that must not exist
    // afterwards, or empty when there is nothing to check.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* message;
        std::string output;
    } cases[] = {
        {"a file that is no whole project", {"report", bad, "-o", File("a.pdf")}, 1, "truncated.zvl", File("a.pdf")},
        {"a missing project", {"report", File("none.zvl"), "-o", File("b.pdf")}, 1, "none.zvl", File("b.pdf")},
        {"no output", {"report", good}, 2, "-o OUT.pdf", ""},
        {"not a PDF name", {"report", good, "-o", File("c.txt")}, 2, "must end in .pdf", File("c.txt")},
        {"an ID the project lacks", {"report", good, "-o", File("d.pdf"), "--selected", "99"}, 2, "99", File("d.pdf")},
        {"a folder in the way", {"report", good, "-o", File("folder.pdf")}, 1, "folder.pdf", ""},
        {"a folder that is missing", {"report", good, "-o", File("missing/e.pdf")}, 1, "missing", File("missing/e.pdf")},
        {"an unknown quantity", {"report", good, "-o", File("f.pdf"), "--quantities", "velocity,speed"}, 2, "'speed'",
         File("f.pdf")},
    };
    for (const Case& c : cases) {
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.what << ": " << r.err;
        EXPECT_TRUE(Contains(r.err, c.message)) << c.what << ": " << r.err;
        // The folder case leaves output empty because that path exists as a directory on purpose;
        // it is checked after the loop instead.
        if (!c.output.empty()) {
            EXPECT_FALSE(fs::exists(c.output)) << c.what;
        }
    }
    // The refused report must leave the directory it would not write over in place.
    EXPECT_TRUE(fs::is_directory(File("folder.pdf")));
}

}  // namespace

namespace {

TEST_F(CliReportTest, ListedInTheHelpWithItsOwn)
{
    const auto overview = Cli({"--help"});
    // The two leading spaces and the trailing space match the command's entry in the overview
    // list, not a mere mention of the word.
    EXPECT_TRUE(Contains(overview.out, "  report ")) << overview.out;
    const auto help = Cli({"help", "report"});
    EXPECT_EQ(help.exitCode, 0);
    // "help report" and "report --help" must print the same text, byte for byte.
    EXPECT_EQ(help.out, Cli({"report", "--help"}).out);
    // rfind(prefix, 0) == 0 is a starts-with test: the help must open with the usage line.
    EXPECT_TRUE(help.out.rfind("Usage: sonarklink-cli report FILE.zvl -o OUT.pdf", 0) == 0) << help.out;
    for (const char* part : {"--selected", "Exit status"}) EXPECT_TRUE(Contains(help.out, part)) << part;
}

TEST_F(CliReportTest, WrongUsageIsExitTwoWithNothingOnStandardOutput)
{
    const std::string good = (kGolden / "current_extended.zvl").string();
    // Each case is a wrong use of report, paired with a piece that the error on standard error
    // must contain.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"report"}, "one project file"},
        {{"report", good, good, "-o", "a.pdf"}, "one project file"},
        {{"report", good, "-o", ".pdf"}, ".pdf"},
        {{"report", good, "-o", "a.pdf", "--selected", "3,x"}, "--selected"},
        {{"report", good, "-o", "a.pdf", "--selected", ""}, "--selected"},
        {{"report", good, "-o", "a.pdf", "--frobnicate"}, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message << ": " << r.err;
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
        // A usage error writes nothing to standard output, so a script reading it never gets
        // partial output.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Several cases name a.pdf as the output; a usage error must stop before anything is written.
    EXPECT_FALSE(fs::exists(File("a.pdf")));
}

}  // namespace
