// sonarklink-cli points: a survey laid out over downloaded objects, points
// exported and imported again, points already set kept without
// --overwrite, a bad file or a grid the objects do not fit changing
// nothing, the JSON view's testPoint group, extract carrying the points, and
// a reader of the older layout reading the same objects.
#include "CliFixture.h"

#include <cstdio>
#include <sstream>

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::Json;
using clitest::ReadAll;

// Directory of the golden files, ending in a slash so file names can be appended directly; Golden
// copies current_extended.zvl from it and Independent runs read_project.py from it.
const std::string kGolden = std::string(SONARK_TEST_DATA) + "/golden/";

class CliPointsTest : public CliTest {
protected:
    /// The golden project with objects 17, 18 and 19, copied to `name`.
    std::string Golden(const std::string& name = "site.zvl")
    {
        const std::string project = File(name);
        // overwrite_existing lets a test call Golden again under the same name and start over from
        // the golden bytes rather than fail on the file left by an earlier call.
        std::filesystem::copy_file(kGolden + "current_extended.zvl", project,
                                   std::filesystem::copy_options::overwrite_existing);
        return project;
    }
    std::string Export(const std::string& project, std::vector<std::string> more = {})
    {
        // An export target of "-" sends the CSV to standard output, which Export returns. Extra
        // options such as --ids 19 go after the target.
        std::vector<std::string> args = {"points", project, "--export", "-"};
        args.insert(args.end(), more.begin(), more.end());
        const auto r = Cli(args);
        // EXPECT rather than ASSERT because the helper returns a value: a failed export is
        // recorded, and the caller still gets whatever was printed.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // it. The file is therefore complete before its path is handed to the program. Binary mode
        // keeps the text byte for byte.
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }
    /// What the independent reader prints, reading as `plain` says.
    static std::string Independent(const std::string& file, bool plain)
    {
        // Both paths sit in single quotes so that spaces in them reach the script as one argument.
        // --plain is passed only when plain is true.
        const std::string command = "/usr/bin/python3 '" + kGolden + "read_project.py' " + (plain ? "--plain " : "") +
                                    "'" + file + "'";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        // If the process cannot be started, the result is an empty string, and the caller's
        // comparisons see that.
        if (!pipe) return out;
        char buffer[4096];
        // Reads in 4096-byte chunks until fread returns 0, so output of any length is collected.
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        // pclose gives the reader's exit status. Anything but 0 fails the test, and the output is
        // printed for diagnosis.
        EXPECT_EQ(pclose(pipe), 0) << out;
        return out;
    }
};

// A 6 x 8 survey measured from the bottom right, serpentine: the points in
// measuring order, exported, the same from the JSON view; a reader of the
// older layout reads the same objects as before the layout.
TEST_F(CliPointsTest, ASurveyLaidOutOverDownloadedObjects)
{
    // 48 objects are exactly the 6 × 8 = 48 points of the grid below, so the layout neither lacks
    // objects nor leaves any out.
    const std::string project = Download({"--objects", "48", "--seed", "11"}, "survey.zvl");
    // Read before any point is set, as the baseline for the comparison at the end.
    const std::string before = Independent(project, true);
    // --spacing gives X and then Y. Eight columns 0.5 apart run x from 0 to 7 × 0.5 = 3.5, and six
    // rows 0.25 apart run y from 0 to 5 × 0.25 = 1.25.
    const auto r = Cli({"points", project, "--layout", "6x8", "--spacing", "0.5,0.25", "--start", "bottom-right",
                        "--serpentine", "--element", "Wall W2 north"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Test points set on 48 objects in " + project + ".\n");

    const std::string csv = Export(project);
    std::vector<std::string> lines;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One header line plus one line per object: 1 + 48 = 49.
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[0], "id,element,x,y");
    // The first row runs right to left at y 0, the second back from the left.
    const auto xy = [&lines](std::size_t k) { return lines[k].substr(lines[k].find("north,") + 6); };
    EXPECT_EQ(xy(1), "3.5,0");
    EXPECT_EQ(xy(8), "0,0");
    EXPECT_EQ(xy(9), "0,0.25");
    EXPECT_EQ(xy(16), "3.5,0.25");
    EXPECT_EQ(xy(48), "3.5,1.25");

    const auto view = Json(Cli({"list", project, "--json"}));
    ASSERT_EQ(view["objects"].size(), 48u);
    // Object index 7 is the eighth measured, the one exported as 0,0, so its x is stored as 0 and
    // its y value is 0.0.
    const auto& point = view["objects"][7]["testPoint"];
    EXPECT_EQ(point["element"], "Wall W2 north");
    EXPECT_EQ(point["x"]["stored"], 0);
    EXPECT_EQ(point["y"]["value"], 0.0);
    EXPECT_EQ(point["x"]["unit"], "m");
    // The last object's y of 1.25 is shown with three decimals and its unit.
    EXPECT_EQ(view["objects"][47]["testPoint"]["y"]["text"], "1.250 m");

    std::string after = Independent(project, true);
    // Cuts everything from the last "trailing=" to the end, so only what the reader printed before
    // that line is compared.
    const auto dropTrailing = [](std::string& text) { text.erase(text.rfind("trailing=")); };
    EXPECT_TRUE(Contains(before, "trailing=0\n"));
    EXPECT_FALSE(Contains(after, "trailing=0\n")) << "the points follow the curves";
    std::string plainBefore = before;
    dropTrailing(plainBefore);
    dropTrailing(after);
    EXPECT_EQ(after, plainBefore) << "a reader of the older layout gets the same objects";
    // Without --plain the reader also sees the points, one for each of the 48 objects.
    EXPECT_TRUE(Contains(Independent(project, false), "extras.testPoints.count=48\n"));
}

// Points already set are replaced only with --overwrite; the project is not
// touched otherwise. The file written, imported again, gives the same points.
TEST_F(CliPointsTest, PointsAlreadySetNeedOverwrite)
{
    const std::string project = Golden();
    // With a single spacing value and one row, y stays 0 and x steps 0, 0.5, 1 over objects 17, 18
    // and 19.
    ASSERT_EQ(Cli({"points", project, "--layout", "1x3", "--spacing", "0.5", "--element", "C3"}).exitCode, 0);
    const std::string laid = ReadAll(project);
    const std::string exported = Export(project);
    EXPECT_EQ(exported, "id,element,x,y\n17,C3,0,0\n18,C3,0.5,0\n19,C3,1,0\n");

    // A 3 × 1 grid would move all three existing points, so without --overwrite it is refused with
    // exit 2.
    const auto again = Cli({"points", project, "--layout", "3x1", "--spacing", "0.5"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(Contains(again.err, "3 objects already have test points that this changes: --overwrite replaces them"))
        << again.err;
    // Places object 18 at (2, 2), which differs from its point (0.5, 0).
    const std::string moved = Write("moved.csv", "id,element,x,y\n18,C3,2,2\n");
    const auto import = Cli({"points", project, "--import", moved});
    EXPECT_EQ(import.exitCode, 2);
    // Neither refused run altered a byte of the file written by the layout.
    EXPECT_EQ(ReadAll(project), laid) << "nothing changed";

    // The same points again replace nothing: no --overwrite needed.
    EXPECT_EQ(Cli({"points", project, "--import", Write("same.csv", exported)}).exitCode, 0);
    // Only the one line of moved.csv is applied: one point set, and it replaced the existing point
    // of object 18.
    const auto replaced = Json(Cli({"points", project, "--import", moved, "--overwrite", "--json"}));
    EXPECT_EQ(replaced["set"], 1);
    EXPECT_EQ(replaced["replaced"], 1);
    EXPECT_EQ(Export(project), "id,element,x,y\n17,C3,0,0\n18,C3,2,2\n19,C3,1,0\n");

    // "17-18" is a range of ids, so two points are cleared and 19 keeps its own.
    const auto cleared = Cli({"points", project, "--clear", "--ids", "17-18"});
    ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
    EXPECT_EQ(cleared.out, "Test points cleared on 2 objects in " + project + ".\n");
    EXPECT_EQ(Export(project), "id,element,x,y\n19,C3,1,0\n");
    // Clearing a point that is already gone is not an error: exit 0, and the file is left
    // unchanged.
    const auto none = Cli({"points", project, "--clear", "--ids", "17"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "None of the chosen objects has a test point: " + project + " is unchanged.\n");
}

// Ids the project lacks or carries twice are told; a file with a fault, or
// one that names no object, changes nothing.
TEST_F(CliPointsTest, ImportTellsOfIdsAndRefusesBadFiles)
{
    const std::string project = Golden();
    // Every bad case below must leave these bytes as they are.
    const std::string original = ReadAll(project);
    // Each case holds a file path, the exit status expected, and a part of the message that must
    // appear in standard error.
    const struct {
        std::string file;
        int exitCode;
        const char* said;
    } bad[] = {
        {Write("bad.csv", "17,W2,1,2\n18,W2,one,2\n"), 1, "bad.csv: Line 2: x \"one\" is not a number."},
        {Write("far.csv", "17,W2,30000,2\n"), 1, "far.csv: Line 1: x 30000 lies beyond 20000 m."},
        {Write("foreign.csv", "700,W2,1,2\n"), 1,
         "No line of the file names an object of this project; nothing was changed."},
        {File("missing.csv"), 1, "missing.csv could not be read: No such file or directory"},
        {"-", 1, "-: The file holds no test points"},  // standard input is empty here
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.file);
        const auto r = Cli({"points", project, "--import", c.file});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(Contains(r.err, c.said)) << r.err;
        EXPECT_EQ(ReadAll(project), original);
    }

    // Semicolons as separators and a decimal comma: "1,5" is read as 1.5, as the export below
    // shows.
    const auto r = Cli({"points", project, "--import", Write("mixed.csv", "id;element;x;y\n17;W2;1,5;0\n5;W2;1;1\n"),
                        "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto result = Json(r);
    EXPECT_EQ(result["set"], 1);
    EXPECT_EQ(result["unknownIds"], nlohmann::ordered_json::array({5}));
    ASSERT_EQ(result["warnings"].size(), 1u);
    EXPECT_EQ(result["warnings"][0], "No object has these ids; their lines were left out: 5.");
    EXPECT_EQ(Export(project), "id,element,x,y\n17,W2,1.5,0\n");
}

TEST_F(CliPointsTest, ExtractCarriesThePoints)
{
    const std::string project = Golden();
    ASSERT_EQ(Cli({"points", project, "--layout", "1x3", "--spacing", "0.5", "--element", "C3"}).exitCode, 0);
    // The part file receives objects 18 and 19 along with their points. The source keeps all
    // three.
    const auto r = Cli({"extract", project, "-o", File("part.zvl"), "--ids", "18-19"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Export(File("part.zvl")), "id,element,x,y\n18,C3,0.5,0\n19,C3,1,0\n");
    EXPECT_EQ(Export(project, {"--ids", "19"}), "id,element,x,y\n19,C3,1,0\n");
}

struct SUsageCase {
    // "PROJECT" here is the golden copy. The value TAKEN is replaced by the path of a file that
    // already exists.
    std::vector<std::string> args;  // after "points PROJECT"
    const char* message;
};

// Parameterised over SUsageCase and inherits Golden and Write from the points fixture.
class CliPointsUsageTest : public CliPointsTest, public ::testing::WithParamInterface<SUsageCase> {};

TEST_P(CliPointsUsageTest, IsExitTwoAndChangesNothing)
{
    const std::string project = Golden();
    // An existing file used by the last case, where --export must not write over it without
    // --overwrite.
    Write("taken.csv", "x");
    const std::string original = ReadAll(project);
    std::vector<std::string> args = {"points", project};
    for (std::string a : GetParam().args) args.push_back(a == "TAKEN" ? File("taken.csv") : a);
    const auto r = Cli(args);
    EXPECT_EQ(r.exitCode, 2);
    // With --json the error is in the JSON document.
    EXPECT_TRUE(Contains(r.err + r.out, GetParam().message)) << r.err << r.out;
    // A usage error changes neither the project nor the existing file.
    EXPECT_EQ(ReadAll(project), original);
    EXPECT_EQ(ReadAll(File("taken.csv")), "x");
}

// The golden project has 3 objects: 2 × 2 needs 4, hence "Add 1". --ids 17 leaves 1 of 3 needed. A
// spacing of 20000 across three columns places x at 40000. Each case is named "case" plus its
// index.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliPointsUsageTest,
    ::testing::Values(
        SUsageCase{{}, "one of --import, --layout, --clear and --export is needed"},
        SUsageCase{{"--clear", "--export", "-"}, "one of --import"},
        SUsageCase{{"--clear", "--spacing", "1"}, "--spacing goes with --layout"},
        SUsageCase{{"--layout", "1x3"}, "--layout needs --spacing"},
        SUsageCase{{"--layout", "1by3", "--spacing", "1"}, "--layout takes ROWSxCOLS"},
        SUsageCase{{"--layout", "1x3", "--spacing", "0"}, "--spacing takes lengths above 0"},
        SUsageCase{{"--layout", "1x3", "--spacing", "1", "--start", "middle"}, "--start takes top-left"},
        SUsageCase{{"--layout", "2x2", "--spacing", "1"},
                   "2 rows × 2 columns need 4 objects; 3 chosen. Add 1 to the choice, or make the grid smaller."},
        SUsageCase{{"--layout", "1x3", "--spacing", "1", "--ids", "17"},
                   "1 rows × 3 columns need 3 objects; 1 chosen."},
        SUsageCase{{"--layout", "1x3", "--spacing", "20000"}, "The grid reaches beyond 20000 m"},
        SUsageCase{{"--import", "a.csv", "--ids", "17"}, "--import names its objects by id"},
        SUsageCase{{"--clear", "--ids", "5"}, "5"},
        SUsageCase{{"--export", "-", "--json"}, "not with --json"},
        SUsageCase{{"--export", "TAKEN"}, "exists: --overwrite replaces it"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(CliPointsTest, HasItsHelp)
{
    const auto overview = Cli({"--help"});
    // Two leading spaces, as the command appears in the overview's list of commands.
    EXPECT_TRUE(Contains(overview.out, "  points ")) << overview.out;
    const auto help = Cli({"points", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Part of the usage line of points --help.
    EXPECT_TRUE(Contains(help.out, "--layout ROWSxCOLS --spacing X[,Y]"));
    EXPECT_TRUE(Contains(help.out, "--overwrite"));
}

}  // namespace
