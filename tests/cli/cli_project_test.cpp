// sonarklink-cli on project files: info with every stored field, and the
// text export compared byte for byte with the program's own export.
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "CliFixture.h"
#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"
#include "export/CsvExport.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/ZVArchive.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUi.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::ReadAll;
using clitest::Utf8;

// Progress and failed-file notices are ignored. AskFileFailed answers ffAbort, so a file that
// cannot be written ends the library export instead of waiting for an answer.
class NullExportUi : public ICsvExportUi {
public:
    void Progress(const std::u16string&, int) override {}
    void FileFailed(const std::u16string&) override {}
    int AskFileFailed(const std::u16string&) override { return ffAbort; }
};

class CliProjectTest : public CliTest {
protected:
    /// The program's export of the same project, into `path`.
    void LibraryExport(const std::string& project, SCsvExport job, const std::string& path)
    {
        // Each call builds its own document and UI, so one export's state never carries into the
        // next.
        testsupport::ScriptedUi ui;
        CSonarkDoc doc(CurveFolder(), ui);
        // ASSERT inside a helper returns only from the helper. The calling test goes on and then
        // finds the library file missing or different.
        ASSERT_TRUE(doc.Open(Text::FromUtf8(project)));
        // Taken from the opened document, so the library writes the same kind of export that the
        // program chooses for this project.
        job.extended = doc.IsExtended();
        job.path = Text::FromUtf8(path);
        // An empty index list means all objects, matching "empty: all" in SExportCase. For
        // example, 3 objects give indexes 0, 1 and 2.
        if (job.indexes.empty())
            for (int i = 0; i < doc.Objects().GetCount(); ++i) job.indexes.push_back(i);
        NullExportUi exportUi;
        ASSERT_TRUE(RunCsvExport(doc.Objects(), job, exportUi, nullptr));
    }
};

TEST_F(CliProjectTest, RawInfoShowsEveryStoredFieldAsStored)
{
    const std::string project = Download({"--objects", "2", "--samples", "8"}, "p.zvl");
    SProjectImage image;
    {
        // The archive lives in its own block, so it is destroyed and the file closed before the
        // program reads the same file.
        StreamIO::CZVArchive ar(Text::FromUtf8(project), StreamIO::CZVArchive::modeLoad);
        const CSonarkData none;
        ReadProject(ar, none, none, image);
    }
    ASSERT_EQ(image.objects.GetCount(), 2);
    // The second object. Its fields are the values that must appear unchanged in the raw output.
    const TObject& o = image.objects.At(1);

    const auto r = Cli({"info", project, "--raw", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "\"writerVersion\": \"2.4.4.0\""));
    EXPECT_TRUE(Contains(r.out, "\"kind\": 2"));
    EXPECT_TRUE(Contains(r.out, "\"count\": 2"));
    EXPECT_TRUE(Contains(r.out, "\"guid\": \"" + Utf8(o.guid.ToString()) + "\""));
    // Each value is matched with its following comma, so an objectId of 1 cannot match inside 12.
    EXPECT_TRUE(Contains(r.out, "\"objectId\": " + std::to_string(o.objectId) + ","));
    EXPECT_TRUE(Contains(r.out, "\"time1\": " + std::to_string(o.time1) + ","));
    EXPECT_TRUE(Contains(r.out, "\"distance\": " + std::to_string(o.distance) + ","));
    EXPECT_TRUE(Contains(r.out, "\"dateTime\": " + std::to_string(o.dateTime) + ","));
    std::string samples;
    // Samples are joined with ", " to match how the JSON output prints the waveform array.
    for (std::uint16_t s : o.waveform) samples += (samples.empty() ? "" : ", ") + std::to_string(s);
    EXPECT_TRUE(Contains(r.out, "\"waveform\": [" + samples + "]"));
    EXPECT_TRUE(Contains(r.out, "\"curve\": {"));
    EXPECT_TRUE(Contains(r.out, "\"densityUnit\": \"kg/m3\""));

    const auto bare = Cli({"info", project, "--raw", "--json", "--no-waveform"});
    // --no-waveform removes the key itself, not just its contents.
    EXPECT_FALSE(Contains(bare.out, "\"waveform\""));
    const auto text = Cli({"info", project, "--raw"});
    EXPECT_TRUE(Contains(text.out, "Kind: 2 (extended)\n"));
    EXPECT_TRUE(Contains(text.out, "    guid: " + Utf8(o.guid.ToString()) + "\n"));
}

TEST_F(CliProjectTest, InfoJsonEscapesTexts)
{
    const std::string project = Download({"--model", "lab", "--objects", "1", "--samples", "4"}, "p.zvl");
    {
        testsupport::ScriptedUi ui;
        CSonarkDoc doc(CurveFolder(), ui);
        ASSERT_TRUE(doc.Open(Text::FromUtf8(project)));
        // The comment holds a quote, a backslash, a newline, a tab, µ and the control character
        // U+0001, covering each kind of escape.
        doc.SetComment(0, u"say \"hi\"\\\n\tend \u00b5s \u0001");
        // Written back to the same path, so the info command reads the changed comment.
        ASSERT_TRUE(doc.WriteFile(Text::FromUtf8(project)));
    }
    const auto r = Cli({"info", project, "--raw", "--json"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Contains(r.out, "\"comment\": \"say \\\"hi\\\"\\\\\\n\\tend \xC2\xB5s \\u0001\""));
}

TEST_F(CliProjectTest, InfoOnAFileThatIsNoProjectIsExitOne)
{
    std::ofstream(File("bad.zvl")) << "no project";
    const auto r = Cli({"info", File("bad.zvl")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::notAProjectFile))));
}

// Pairs the program's options with the SCsvExport settings the library needs to write the same
// bytes. labPlus false adds --model lab to the simulated download.
struct SExportCase {
    const char* name;
    bool labPlus;
    std::vector<std::string> options;
    NCsvTarget target;
    NCsvVariant variant;
    bool multiHeader;
    bool curveData;
    std::vector<int> indexes;  // empty: all
};

class CliExportTest : public CliProjectTest, public ::testing::WithParamInterface<SExportCase> {};

TEST_P(CliExportTest, WritesWhatTheProgramWrites)
{
    const SExportCase& c = GetParam();
    std::vector<std::string> sim = {"--objects", "3", "--samples", "40"};
    if (!c.labPlus) sim.insert(sim.end(), {"--model", "lab"});
    const std::string project = Download(sim, "p.zvl");
    std::vector<std::string> args = {"export-csv", project, "-o", File("cli.csv")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = Cli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    SCsvExport job;
    job.target = c.target;
    job.variant = c.variant;
    job.multiHeader = c.multiHeader;
    job.curveData = c.curveData;
    job.indexes = c.indexes;
    LibraryExport(project, job, File("lib.csv"));
    // A single file must match the library's file exactly and starts with FF FE, the UTF-16
    // little-endian byte order mark.
    if (c.target == NCsvTarget::OneFile) {
        const std::string expected = ReadAll(File("lib.csv"));
        EXPECT_EQ(ReadAll(File("cli.csv")), expected);
        EXPECT_EQ(expected.substr(0, 2), "\xFF\xFE");
        return;
    }
    // Separate files get a 1-based number before the extension, one per chosen index: three when
    // all are chosen, one for the ChosenIdsEach case.
    const std::size_t files = c.indexes.empty() ? 3 : c.indexes.size();
    for (std::size_t k = 1; k <= files; ++k) {
        const std::string expected = ReadAll(File("lib" + std::to_string(k) + ".csv"));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ReadAll(File("cli" + std::to_string(k) + ".csv")), expected) << k;
    }
    // Checks that the program wrote no file beyond the last expected number.
    EXPECT_FALSE(std::filesystem::exists(File("cli" + std::to_string(files + 1) + ".csv")));
}

// Ids 3,1 match indexes {0, 2} and id 2 matches index 1 of the three simulated objects. Each case
// is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliExportTest,
    ::testing::Values(
        SExportCase{"Basic", false, {}, NCsvTarget::OneFile, NCsvVariant::Normal, true, true, {}},
        SExportCase{"Extended", true, {}, NCsvTarget::OneFile, NCsvVariant::Normal, true, true, {}},
        SExportCase{"OneHeaderNoWaveform", true, {"--no-header", "--no-waveform"}, NCsvTarget::OneFile,
                    NCsvVariant::Normal, false, false, {}},
        SExportCase{"OneHeaderWithWaveform", false, {"--no-header"}, NCsvTarget::OneFile, NCsvVariant::Normal,
                    false, true, {}},
        SExportCase{"EachObject", true, {"--each"}, NCsvTarget::SeparateFiles, NCsvVariant::Normal, true, true, {}},
        SExportCase{"RawSamples", false, {"--raw"}, NCsvTarget::OneFile, NCsvVariant::RawSamples, true, true, {}},
        SExportCase{"SamplesTable", true, {"--table"}, NCsvTarget::OneFile, NCsvVariant::SamplesTable, true, true,
                    {}},
        SExportCase{"ChosenIds", true, {"--ids", "3,1"}, NCsvTarget::OneFile, NCsvVariant::Normal, true, true,
                    {0, 2}},
        SExportCase{"ChosenIdsEach", false, {"--ids", "2", "--each", "--raw"}, NCsvTarget::SeparateFiles,
                    NCsvVariant::RawSamples, true, true, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// --grade adds the Grade column by the bands of the user's settings file,
// as the program's export does; it has no place in --raw or --table.
TEST_F(CliProjectTest, ExportGradeColumnTakesTheStoredBands)
{
    const std::string project = Download({"--model", "lab", "--objects", "3", "--samples", "8"}, "p.zvl");
    std::filesystem::create_directories(dir.Path() / "config" / "Zelvar");
    // Append mode keeps what the settings file already holds. Enabled=0 shows that --grade uses
    // the stored bands even when grading is off. #102030 corresponds to 0x10, 0x20, 0x30 below.
    std::ofstream(dir.Path() / "config" / "Zelvar" / "Sonarklink.conf", std::ios::app)
        << "\n[Grading]\nEnabled=0\nCount=1\nBand1Name=Any speed\nBand1Lower=1\nBand1Color=#102030\n";

    ASSERT_EQ(Cli({"export-csv", project, "-o", File("grade.csv"), "--grade"}).exitCode, 0);
    SCsvExport job;
    job.gradeColumn = true;
    job.grading.bands = {{u"Any speed", 1.0, 0x10, 0x20, 0x30}};
    LibraryExport(project, job, File("lib.csv"));
    const std::string graded = ReadAll(File("lib.csv"));
    EXPECT_EQ(ReadAll(File("grade.csv")), graded);
    const std::u16string name = u"\tAny speed";
    // The export is UTF-16, so the tab and band name are searched as their raw bytes, two per code
    // unit.
    EXPECT_NE(graded.find(std::string(reinterpret_cast<const char*>(name.data()), name.size() * 2)), std::string::npos);

    // Without --grade the stored bands change nothing.
    ASSERT_EQ(Cli({"export-csv", project, "-o", File("plain.csv")}).exitCode, 0);
    // A default SCsvExport has no grade column, matching the program's run without --grade.
    LibraryExport(project, SCsvExport{}, File("lib_plain.csv"));
    EXPECT_EQ(ReadAll(File("plain.csv")), ReadAll(File("lib_plain.csv")));

    for (const char* variant : {"--raw", "--table"}) {
        const auto r = Cli({"export-csv", project, "-o", File("x.csv"), "--grade", variant});
        EXPECT_EQ(r.exitCode, 2) << variant;
        EXPECT_TRUE(Contains(r.err, "--grade")) << r.err;
    }
    // Both refused runs failed before creating the output file.
    EXPECT_FALSE(std::filesystem::exists(File("x.csv")));
}

// An ID the project lacks is wrong usage (it was a failure, status 1,
// before IDs became a selection shared with list and extract).
TEST_F(CliProjectTest, ExportOfAnUnknownIdIsAUsageError)
{
    const std::string project = Download({"--model", "lab", "--objects", "2", "--samples", "8"}, "p.zvl");
    // Id 1 exists and 9 does not. One unknown id refuses the whole export before any file is
    // written.
    const auto r = Cli({"export-csv", project, "-o", File("x.csv"), "--ids", "1,9"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, "There is no object with ID 9"));
    EXPECT_FALSE(std::filesystem::exists(File("x.csv")));
}

// A text file that would be written over the project, by its own name,
// another spelling, a symbolic or hard link, or as one of the --each files,
// is refused before anything is written.
TEST_F(CliProjectTest, ExportNeverWritesOverTheProject)
{
    // The project is named site1.csv so that --each with -o site.csv would name its first file
    // after the project.
    const std::string project = Download({"--model", "lab", "--objects", "2", "--samples", "8"}, "site1.csv");
    const std::string bytes = ReadAll(project);
    std::filesystem::create_directories(File("sub"));
    std::filesystem::create_symlink(project, File("link.csv"));
    // The symbolic link and the hard link both reach the project's bytes under other names.
    std::filesystem::create_hard_link(project, File("hard.csv"));
    const std::vector<std::vector<std::string>> cases = {
        {"-o", project},
        {"-o", File("sub/../site1.csv")},
        {"-o", File("link.csv")},
        {"-o", File("hard.csv")},
        {"-o", File("site.csv"), "--each"},
    };
    for (const auto& options : cases) {
        std::vector<std::string> args = {"export-csv", project};
        args.insert(args.end(), options.begin(), options.end());
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 2) << options[1];
        EXPECT_TRUE(Contains(r.err, "would replace the project file")) << r.err;
        EXPECT_EQ(ReadAll(project), bytes) << options[1];
    }
    // The --each run was refused before even its first file, so no second file exists either.
    EXPECT_FALSE(std::filesystem::exists(File("site2.csv")));
    // Reading the project through the link is allowed when the output is a different file.
    EXPECT_EQ(Cli({"export-csv", File("link.csv"), "-o", File("other.csv")}).exitCode, 0);
}

TEST_F(CliProjectTest, ExportIntoAFolderThatDoesNotExistIsExitOne)
{
    const std::string project = Download({"--model", "lab", "--objects", "1", "--samples", "8"}, "p.zvl");
    const auto r = Cli({"export-csv", project, "-o", File("nowhere/x.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::failedToOpenFile))));
}

// Every export is written beside its target and renamed: an export that
// runs out of room (here the file size limit, whose signal ends the
// program mid-write, as a kill or a full disk would) keeps the earlier file
// whole; the next export removes the temporary the dead one left.
TEST_F(CliProjectTest, AnExportCutShortKeepsTheEarlierFile)
{
    const std::string small = Download({"--model", "lab", "--objects", "1", "--samples", "16"}, "small.zvl");
    // 20 objects of 4000 samples each are far beyond the 16 KiB limit set below, so that export
    // cannot finish.
    const std::string big = Download({"--model", "lab", "--objects", "20", "--samples", "4000"}, "big.zvl");
    const std::vector<std::vector<std::string>> cases = {{}, {"--utf8"}, {"--each"}};
    for (const auto& options : cases) {
        const std::string name = options.empty() ? "utf16" : options[0].substr(2);
        std::filesystem::create_directories(File(name));
        const std::string out = File(name + "/x.csv");
        // With --each, the first object's file is x1.csv.
        const std::string written = File(name + (options.empty() || options[0] != "--each" ? "/x.csv" : "/x1.csv"));
        std::vector<std::string> args = {"export-csv", small, "-o", out};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_EQ(Cli(args).exitCode, 0) << name;
        const std::string before = ReadAll(written);
        ASSERT_FALSE(before.empty()) << name;

        args[1] = big;
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit limited = old;
        // 16 × 1024 = 16384 bytes. The limit is set in this process and inherited by the child
        // that Cli starts. A write past it raises SIGXFSZ, which ends the child.
        limited.rlim_cur = 16 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const auto cut = Cli(args);
        // Restored at once, so the test's own reads and later runs have no limit.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
        EXPECT_NE(cut.exitCode, 0) << name;
        // The file from the earlier small export is byte-equal, not partly replaced.
        EXPECT_TRUE(ReadAll(written) == before) << name;

        args[1] = small;
        EXPECT_EQ(Cli(args).exitCode, 0) << name;
        // After the next successful run, every entry is a .csv file, so the temporary left by the
        // killed run is gone.
        for (const auto& entry : std::filesystem::directory_iterator(File(name)))
            EXPECT_EQ(entry.path().extension(), ".csv") << entry.path();
    }
}

// A full disk or a link loop is told in words, with the file.
TEST_F(CliProjectTest, AWriteFailureSaysWhyInWords)
{
    const std::string project = Download({"--model", "lab", "--objects", "1", "--samples", "8"}, "p.zvl");
    // A link that points at itself: opening it fails with ELOOP, for both the UTF-16 and the
    // --utf8 writer.
    std::filesystem::create_symlink(File("loop.csv"), File("loop.csv"));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"export-csv", project, "-o", File("loop.csv")},
                                                 std::vector<std::string>{"export-csv", project, "-o", File("loop.csv"), "--utf8"}}) {
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        // The reason is the system's text for ELOOP, not a bare error number.
        EXPECT_TRUE(Contains(r.err, std::strerror(ELOOP))) << r.err;
        EXPECT_FALSE(Contains(r.err, "error 123")) << r.err;
    }
}

// Kills at any point of a save or an export: the file under the target's
// name is always the whole earlier one or the whole new one (here the same
// bytes), never part of either; the temporaries the killed runs left go
// with the next run. The project is large enough that kills land inside
// the writes.
TEST_F(CliProjectTest, KillsDuringSavesAndExportsNeverDamageTheTarget)
{
    const std::string big = File("big.zvl");
    {
        testsupport::ScriptedUi ui;
        CSonarkDoc doc(CurveFolder(), ui);
        std::vector<TSonarkObject> records;
        // 600 objects of 2000 samples each, each object's samples holding its own id, give about
        // 2.4 million bytes of samples, so a write takes long enough for kills to land in it.
        for (std::uint32_t id = 1; id <= 600; ++id)
            records.push_back(testsupport::RecordBuilder()
                                  .Id(id)
                                  .Type(4)
                                  .Stamp(1'600'000'000 + id)
                                  .Wave(std::vector<std::uint16_t>(2000, static_cast<std::uint16_t>(id)))
                                  .Build());
        bool refresh = false;
        ASSERT_TRUE(doc.AddObjects(records, amReplace, false, false, refresh));
        ASSERT_TRUE(doc.WriteFile(Text::FromUtf8(big)));
    }
    struct SCase {
        const char* what;
        std::vector<std::string> args;
        std::string target;
    };
    // extract runs with --overwrite so that each repeated run may replace part.zvl.
    const SCase cases[] = {
        {"a project", {"extract", big, "-o", File("part.zvl"), "--overwrite"}, File("part.zvl")},
        {"a UTF-16 export", {"export-csv", big, "-o", File("all.csv")}, File("all.csv")},
        {"a UTF-8 export", {"export-csv", big, "-o", File("all8.csv"), "--utf8"}, File("all8.csv")},
    };
    // Fixed seed, so the same kill delays recur from run to run.
    std::mt19937 random(7);
    for (const SCase& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        // The first run is timed, and its duration bounds the delays below.
        ASSERT_EQ(Cli(c.args).exitCode, 0) << c.what;
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const std::string whole = ReadAll(c.target);
        int killed = 0;
        for (int round = 0; round < 6; ++round) {
            // Anywhere in a run as long as the first one took.
            const int delay = std::uniform_int_distribution<int>(0, static_cast<int>(took.count()))(random);
            // The callback receives the child's pid, sleeps the chosen delay, then sends SIGKILL.
            const auto r = Cli(c.args, [delay](pid_t pid, const std::filesystem::path&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                kill(pid, SIGKILL);
            });
            // The test counts a run as killed when its exit code is -1.
            killed += r.exitCode == -1 ? 1 : 0;
            // Whether the kill landed mid-write or not, the target holds the complete earlier
            // bytes.
            EXPECT_TRUE(ReadAll(c.target) == whole) << c.what << ", killed after " << delay << " ms";
        }
        // At least one of the six kills must have come before the run finished, or nothing was
        // tested.
        EXPECT_GT(killed, 0) << c.what << ": no kill landed while it ran";
        // A clean run after the kills removes the temporaries that the killed runs left.
        ASSERT_EQ(Cli(c.args).exitCode, 0) << c.what;
    }
    // No name containing ".~" may remain anywhere in the test directory.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().string().find(".~"), std::string::npos) << entry.path();
}

}  // namespace
