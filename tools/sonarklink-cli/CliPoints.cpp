// points FILE.zvl: the survey's test points of a project. --import sets
// them from a file of "id,element,x,y", --layout lays a grid over the chosen
// objects in their order, --clear removes them, --export writes them out.
// A change holds the project's change lock from reading to writing and is
// saved whole (a temporary renamed over the file); points already set are
// replaced only with --overwrite. The core does the work (TestPointCsv.h,
// TestPointLayout.h, CSonarkDoc::SetTestPoints), as in the desktop program.
#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>

#include "CliCommands.h"
#include "CliFiles.h"
#include "CliProject.h"
#include "CliSelection.h"
#include "CliTextFile.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "data/TestPointCsv.h"
#include "data/TestPointLayout.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

constexpr char kCommand[] = "points";

// Options that only --layout may take; CheckOptions refuses any of them given with another action.
const char* const kLayoutOnly[] = {"--spacing", "--start", "--serpentine", "--element"};

struct SCorner {
    const char* name;
    NLayoutStart start;
};
// --start must match one of these names exactly, in lower case.
constexpr SCorner kCorners[] = {{"top-left", NLayoutStart::topLeft},
                                {"top-right", NLayoutStart::topRight},
                                {"bottom-left", NLayoutStart::bottomLeft},
                                {"bottom-right", NLayoutStart::bottomRight}};

// The object count as text, with the singular form for one.
std::u16string Counted(int count)
{
    return Strings::Counted(count, StringId::oneObject, StringId::objectsCount);
}

// Loads the string for id and fills its placeholders with args, returning UTF-8.
std::string Said(int id, std::initializer_list<Text::FormatArg> args)
{
    return Text::ToUtf8(Text::Format(Strings::Load(id), args));
}

// "6x8": rows and columns.
std::optional<SGridSize> ParseGridSize(const std::string& text)
{
    // The first x or X splits the text, and each side must be a number from 1 to kMaxLayoutSide.
    // So "6x8" gives 6 rows and 8 columns, while "6x", "x8" and "0x8" are refused.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto rows = ParseNumber(std::string_view(text).substr(0, x), 1, kMaxLayoutSide);
    const auto columns = ParseNumber(std::string_view(text).substr(x + 1), 1, kMaxLayoutSide);
    if (!rows || !columns) return std::nullopt;
    return SGridSize{static_cast<int>(*rows), static_cast<int>(*columns)};
}

// The layout of the options; the usage error's text otherwise.
std::optional<std::string> ReadGrid(const CArgs& args, SLayoutGrid& grid)
{
    // Called only when --layout is given, so the value is there.
    const auto size = ParseGridSize(*args.Value("--layout"));
    if (!size) return "--layout takes ROWSxCOLS, such as 6x8 (1 to 1000 each)";
    grid.rows = size->rows;
    grid.columns = size->columns;
    const auto spacing = args.Value("--spacing");
    if (!spacing) return "--layout needs --spacing X[,Y] (in the first object's unit, m or ft)";
    // Without a comma, substr takes the whole text and Y repeats X. "0.5" gives 0.5 by 0.5, and
    // "0.5,0.25" gives 0.5 in x and 0.25 in y.
    const std::size_t comma = spacing->find(',');
    const auto x = ParseDecimal(Text::FromUtf8(spacing->substr(0, comma)));
    const auto y = comma == std::string::npos ? x : ParseDecimal(Text::FromUtf8(spacing->substr(comma + 1)));
    if (!x || !y || *x <= 0 || *y <= 0) return "--spacing takes lengths above 0, such as 0.5 or 0.5,0.25";
    grid.spacingX = *x;
    grid.spacingY = *y;
    if (const auto start = args.Value("--start")) {
        const SCorner* corner = nullptr;
        // Names are unique, so at most one entry matches. Without --start the grid keeps the start
        // SLayoutGrid was built with.
        for (const SCorner& c : kCorners)
            if (*start == c.name) corner = &c;
        if (!corner) return "--start takes top-left, top-right, bottom-left or bottom-right";
        grid.start = corner->start;
    }
    grid.serpentine = args.Has("--serpentine");
    // Without --element every point's element is empty.
    grid.element = Text::FromUtf8(args.Value("--element").value_or(""));
    return std::nullopt;
}

std::optional<std::string> CheckOptions(const CArgs& args, const SSelection& selection)
{
    // The checks run in this order, and the first that fails becomes the usage error.
    if (args.Positionals().size() != 1) return "one project file is needed";
    int actions = 0;
    // Exactly one action is needed: none, or two such as --import with --clear, is refused.
    for (const char* action : {"--import", "--layout", "--clear", "--export"}) actions += args.Has(action) ? 1 : 0;
    if (actions != 1) return "one of --import, --layout, --clear and --export is needed";
    if (!args.Has("--layout"))
        for (const char* option : kLayoutOnly)
            if (args.Has(option)) return std::string(option) + " goes with --layout";
    // Any of --ids, --since or --until counts as choosing objects.
    const bool choosing = !selection.ids.empty() || selection.since || selection.until;
    // --import picks its objects by the ids in the file, so a selection would have nothing to act
    // on.
    if (args.Has("--import") && choosing) return "--import names its objects by id: not with --ids, --since or --until";
    if (args.Has("--overwrite") && args.Has("--clear")) return "--clear needs no --overwrite";
    return std::nullopt;
}

// The bytes of the file to import ("-": standard input); nothing after saying why not.
std::optional<std::string> ReadImportFile(const std::string& file)
{
    // Standard input is read whole, with no read check first.
    if (file == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    if (const auto problem = ReadProblem(file)) {
        Fail(Said(StringId::importNotRead, {Text::FromUtf8(file), Text::FromUtf8(*problem)}));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Only bad() counts as a failure. Reaching the end sets eof and fail, which are expected here,
    // so an I/O error is told with EIO's text.
    if (in.bad()) {
        Fail(Said(StringId::importNotRead, {Text::FromUtf8(file), Text::FromUtf8(SystemText(EIO))}));
        return std::nullopt;
    }
    return bytes;
}

// How many of the edits change a point an object already has.
int Replaced(const CSonarkData& list, const std::vector<STestPointEdit>& edits)
{
    // An edit counts when its object has a point now and the edit's point differs from it. Setting
    // the same point again, or setting one on an object without a point, is not a replacement.
    int replaced = 0;
    for (const STestPointEdit& e : edits) {
        const std::optional<STestPoint> now = TestPointOf(list.At(e.index));
        replaced += now && now != e.point ? 1 : 0;
    }
    return replaced;
}

// Widens the ids for the JSON arrays.
std::vector<long long> Ids(const std::vector<std::uint32_t>& ids)
{
    return {ids.begin(), ids.end()};
}

int RunExport(const CArgs& args, const SGlobalOptions& global, const SSelection& selection)
{
    const std::string& project = args.Positionals()[0];
    const std::string output = *args.Value("--export");
    // Every check on the output name is done before the project is opened.
    if (output.empty()) return UsageError(kCommand, "--export needs a file, or - for standard output");
    // With --json, the CSV and the JSON document would share standard output.
    if (output == "-" && OutputMode().json)
        return UsageError(kCommand, "--export - writes the points to standard output: not with --json");
    if (output != "-") {
        // An export onto the project's own path would overwrite the project.
        if (SameFile(project, output)) return UsageError(kCommand, "the points would replace " + project);
        if (NameTaken(output) && !args.Has("--overwrite"))
            return UsageError(kCommand, output + " exists: --overwrite replaces it");
    }
    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    if (!OpenProject(doc, context.Ui(), project)) return Finish(exitFailed);
    std::string error;
    const auto indexes = Choose(doc.Objects(), selection, error);
    if (!indexes) return UsageError(kCommand, error);
    // An empty choice has been reported by ReportNothingChosen and ends with status 1.
    if (ReportNothingChosen(selection, *indexes)) return Finish(exitFailed);
    int points = 0;
    // points counts the chosen objects that have a test point, for the message and the JSON;
    // objects without one are still passed to TestPointCsv.
    for (const int k : *indexes) points += doc.Objects().At(k).hasPoint ? 1 : 0;
    if (const auto problem = WriteTextFile(output, TestPointCsv(doc.Objects(), *indexes))) {
        Fail(Said(StringId::cannotWrite, {Text::FromUtf8(output), Text::FromUtf8(*problem)}));
        return Finish(exitFailed);
    }
    // No message goes to standard output when it holds the CSV, and none with --json, whose
    // document carries the counts.
    if (output != "-" && !OutputMode().json)
        PrintOut(Said(StringId::pointsExportedTo, {Counted(points), Text::FromUtf8(output)}) + "\n");
    return Finish(exitOk, {{"project", project}, {"file", output}, {"points", points}});
}

int RunChange(const CArgs& args, const SGlobalOptions& global, const SSelection& selection)
{
    const std::string& project = args.Positionals()[0];
    // The grid is checked first, so a bad --layout is a usage error before any file is read.
    SLayoutGrid grid;
    if (args.Has("--layout"))
        if (const auto wrong = ReadGrid(args, grid)) return UsageError(kCommand, *wrong);
    SPointFile file;
    const std::string source = args.Value("--import").value_or("");
    if (args.Has("--import")) {
        const auto bytes = ReadImportFile(source);
        if (!bytes) return Finish(exitFailed);
        // The whole file is read before the project is: a bad file changes nothing.
        file = ReadPointFile(*bytes);
        if (!file.error.empty()) {
            Fail(source + ": " + Text::ToUtf8(file.error));
            return Finish(exitFailed);
        }
    }
    // Whether the project can be written is checked before it is locked and read.
    if (const auto problem = WriteProblem(project)) {
        Fail(Said(StringId::cannotWrite, {Text::FromUtf8(project), Text::FromUtf8(*problem)}));
        return Finish(exitFailed);
    }

    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    const std::u16string path = Text::FromUtf8(project);
    // No other program changes the project from its reading to its writing.
    const auto lock = LockProjectForChange(path);
    // A refused lock has already been reported by LockProjectForChange.
    if (!lock) return Finish(exitFailed);
    if (!OpenProject(doc, context.Ui(), project)) return Finish(exitFailed);
    const CSonarkData& list = doc.Objects();

    std::vector<STestPointEdit> edits;
    ordered_json result = {{"project", project}};
    if (args.Has("--import")) {
        // An error from matching the file's lines to the project fails the command before anything
        // is changed.
        const SPointImport import = PlanPointImport(list, file.lines);
        if (!import.error.empty()) {
            Fail(source + ": " + Text::ToUtf8(import.error));
            return Finish(exitFailed);
        }
        // The import's notes, if any, become one warning; the ids also go into the JSON result
        // below.
        const std::u16string notes = ImportNotes(import);
        if (!notes.empty()) Warn(notes);
        // A file whose lines give no edit is a failure, not a change of nothing.
        if (import.edits.empty()) {
            Fail(Strings::Load(StringId::importNothingMatched));
            return Finish(exitFailed);
        }
        edits = import.edits;
        result["unknownIds"] = Ids(import.unknownIds);
        result["sharedIds"] = Ids(import.sharedIds);
        result["surplusIds"] = Ids(import.surplusIds);
    } else {
        std::string error;
        const auto indexes = Choose(list, selection, error);
        if (!indexes) return UsageError(kCommand, error);
        if (ReportNothingChosen(selection, *indexes)) return Finish(exitFailed);
        if (args.Has("--layout")) {
            const SLayoutResult layout = LayTestPoints(list, *indexes, grid);
            // The unit of the first chosen object, or 0 when none is chosen, is used only to word
            // a layout problem.
            const std::uint8_t unit = indexes->empty() ? 0 : list.At(indexes->front()).unitSystem;
            const int count = static_cast<int>(indexes->size());
            // A problem such as too few or too many objects for the grid is a usage error, status
            // 2.
            if (layout.problem != NLayoutProblem::none)
                return UsageError(kCommand, Text::ToUtf8(LayoutProblemText(layout.problem, grid, count, unit)));
            edits = layout.edits;
        } else {
            // --clear makes an edit with no point only for chosen objects that have one, so
            // clearing objects without points leaves edits empty.
            for (const int k : *indexes)
                if (list.At(k).hasPoint) edits.push_back({k, std::nullopt});
        }
    }
    const bool clearing = args.Has("--clear");
    // Clearing never asks for --overwrite, since removing the points is what was asked for.
    const int replaced = clearing ? 0 : Replaced(list, edits);
    // Points that would change need --overwrite. The refusal comes before any change, so the
    // project stays as it was.
    if (replaced > 0 && !args.Has("--overwrite"))
        return UsageError(kCommand, Text::ToUtf8(Counted(replaced)) +
                                        " already have test points that this changes: --overwrite replaces them");
    // Reached with no edits, as when nothing chosen had a point to clear. The project is not
    // written, and the result reports 0 cleared.
    if (edits.empty()) {
        if (!OutputMode().json) PrintOut(Said(StringId::pointsNoneToClear, {path}) + "\n");
        result["cleared"] = 0;
        return Finish(exitOk, std::move(result));
    }
    // The edits are applied to the open document and the whole file is written; a failed write
    // ends with status 1.
    doc.SetTestPoints(edits);
    if (!doc.WriteFile(path)) return Finish(exitFailed);

    const int changed = static_cast<int>(edits.size());
    if (!OutputMode().json)
        PrintOut(Said(clearing ? StringId::pointsClearedIn : StringId::pointsSetIn, {Counted(changed), path}) + "\n");
    // JSON gets "set" together with "replaced", or "cleared" alone.
    result[clearing ? "cleared" : "set"] = changed;
    if (!clearing) result["replaced"] = replaced;
    return Finish(exitOk, std::move(result));
}

int RunPoints(const CArgs& args, const SGlobalOptions& global)
{
    std::string error;
    // The selection options are read first, so their errors come before those of CheckOptions.
    const auto selection = ReadSelection(args, error);
    if (!selection) return UsageError(kCommand, error);
    if (const auto wrong = CheckOptions(args, *selection)) return UsageError(kCommand, *wrong);
    // --export only reads the project; every other action goes through RunChange and its lock.
    if (args.Has("--export")) return RunExport(args, global, *selection);
    return RunChange(args, global, *selection);
}

}  // namespace

void AddPointsCommand(std::vector<SCommand>& list)
{
    // The second field is true for the options that take a value in the usage text below.
    std::vector<SOptionSpec> options = {{"--import", true, ""},      {"--layout", true, ""},  {"--spacing", true, ""},
                                        {"--start", true, ""},       {"--serpentine", false, ""},
                                        {"--element", true, ""},     {"--clear", false, ""},  {"--export", true, ""},
                                        {"--overwrite", false, ""}};
    // The shared selection options are appended after the command's own.
    options.insert(options.end(), kSelectionOptions.begin(), kSelectionOptions.end());
    list.push_back(
        {kCommand, "set, lay out, clear or export the survey's test points of a project",
         "Usage: sonarklink-cli points FILE.zvl --import POINTS.csv [--overwrite] [--json]\n"
         "       sonarklink-cli points FILE.zvl --layout ROWSxCOLS --spacing X[,Y]\n"
         "                      [--start top-left|top-right|bottom-left|bottom-right]\n"
         "                      [--serpentine] [--element NAME] [--ids 3-9,12] [--since DATE]\n"
         "                      [--until DATE] [--overwrite] [--json]\n"
         "       sonarklink-cli points FILE.zvl --clear [--ids 3-9,12] [--since DATE] [--until DATE]\n"
         "       sonarklink-cli points FILE.zvl --export POINTS.csv|- [--ids 3-9,12] [--overwrite]\n"
         "A test point is the element an object was measured on and its place x, y on the\n"
         "element's face: x to the right, y upward, in each object's unit (m, or ft for\n"
         "an imperial object). The project keeps the points after its curves, where\n"
         "programs that know nothing of them never read. A change is saved whole (the\n"
         "file is replaced, never half-written) while no other program may change it.\n"
         "  --import POINTS.csv  set the points of a file of lines \"id,element,x,y\" (a\n"
         "                       header line may come first; \"-\" reads standard input;\n"
         "                       ';' separates where the first line holds one, and x, y\n"
         "                       may then use a decimal comma). A line names its object\n"
         "                       by id: an id that no object has is left out, an id that\n"
         "                       several objects carry gives its lines to them in the\n"
         "                       project's order (both are told). A fault in the file\n"
         "                       names its line and changes nothing; objects the file\n"
         "                       does not name keep their points\n"
         "  --layout ROWSxCOLS   lay a grid of points over the chosen objects in their\n"
         "                       order (the project's, as sorted); their number must be\n"
         "                       ROWS x COLS. The bottom-left point lies at 0, 0\n"
         "  --spacing X[,Y]      the grid's spacing in x and in y (Y = X when left out),\n"
         "                       in the first chosen object's unit\n"
         "  --start CORNER       the first point's corner (default top-left); rows run\n"
         "                       across, the next row one step away from the corner\n"
         "  --serpentine         every other row runs back\n"
         "  --element NAME       the element of every point laid out (default: none)\n"
         "  --clear              remove the chosen objects' points\n"
         "  --export FILE|-      write the chosen objects' points as \"id,element,x,y\"\n"
         "                       (UTF-8, a header first; \"-\": standard output)\n"
         "  --overwrite          replace points already set (--import, --layout), or an\n"
         "                       existing file (--export); without it nothing is changed\n"
         "  --ids 3-9,12         only the objects with these IDs (an ID that no object\n"
         "                       has is an error); --since, --until DATE as for list\n"
         "  --json               what was done, as JSON: project, set or cleared,\n"
         "                       replaced, unknownIds, sharedIds, surplusIds; for\n"
         "                       --export: project, file, points\n"
         "Without --ids, --since and --until every object is taken. Exit status 2 when the\n"
         "options do not fit the project (too few or too many objects for the grid,\n"
         "points already set without --overwrite), 1 when a file cannot be read or\n"
         "written; the project is then unchanged.\n",
         options, RunPoints});
}

}  // namespace cli
