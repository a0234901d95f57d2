// extract FILE.zvl -o PART.zvl: a new project with the chosen objects (as
// edited, and as downloaded where the project kept them), the curves they
// use and their summary membership, stored as they are.
#include <map>
#include <tuple>

#include "CliCommands.h"
#include "CliFiles.h"
#include "CliProject.h"
#include "CliSelection.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/ZVArchive.h"

namespace cli {
namespace {

// What an object keeps from its download whatever the user edits: the
// working copy and the downloaded copy of one measurement share it.
using Measurement = std::tuple<std::uint32_t, std::u16string, std::u16string, std::uint32_t, std::size_t>;

// Builds the matching key for one object from fields its edits leave as downloaded, so a working
// object and its downloaded copy give equal keys; two different objects give equal keys only when
// all five fields agree.
Measurement KeyOf(const TObject& o)
{
    return {o.objectId, o.deviceName, o.serialNumber, o.measuredTime1, o.waveform.size()};
}

void AppendCopy(CSonarkData& list, const TObject& o)
{
    // The list receives a new heap copy of the object, so the source list stays unchanged.
    list.Append(std::make_unique<TObject>(o));
}

// The downloaded copies of the chosen objects, in their own list's order;
// each downloaded object stands for one chosen object at most.
void TakeOriginals(const CSonarkData& original, const CSonarkData& chosen, CSonarkData& into)
{
    // Counts how many chosen objects carry each key; two chosen objects with the same key give a
    // count of 2, so up to two downloaded objects are then taken for it.
    std::map<Measurement, int> wanted;
    for (int i = 0; i < chosen.GetCount(); ++i) ++wanted[KeyOf(chosen.At(i))];
    for (int i = 0; i < original.GetCount(); ++i) {
        const auto it = wanted.find(KeyOf(original.At(i)));
        // Skips a downloaded object that no chosen object needs, or whose key has already been
        // matched as often as it was chosen.
        if (it == wanted.end() || it->second == 0) continue;
        --it->second;
        AppendCopy(into, original.At(i));
    }
    // The new downloaded list keeps the sort mode of the project's downloaded list.
    into.SetSortMode(original.GetSortMode());
}

// The project's curves that the chosen objects use; an object's own curve
// where the project holds none of that name.
std::vector<TConvCurve> UsedCurves(const std::vector<TConvCurve>& curves, const CSonarkData& chosen)
{
    // Holds each curve once, in the order the chosen objects first use it; held looks it up by
    // name.
    std::vector<TConvCurve> used;
    const auto held = [&used](const std::u16string& name) {
        for (const TConvCurve& c : used)
            if (c.name == name) return true;
        return false;
    };
    for (int i = 0; i < chosen.GetCount(); ++i) {
        const TConvCurve& own = chosen.At(i).curve;
        // An object of curve type ctNone uses no curve, and a name already in used is not added
        // again, so three objects on curve "A" give one entry.
        if (own.type == ctNone || held(own.name)) continue;
        const TConvCurve* stored = &own;
        // When the project holds a curve of that name it replaces the object's own copy; with
        // several of that name the last one is kept.
        for (const TConvCurve& c : curves)
            if (c.name == own.name) stored = &c;
        used.push_back(*stored);
    }
    return used;
}

bool Write(const std::string& file, const SProjectSource& source)
{
    try {
        // The archive is written in store mode to the handle of the atomic file, not to the target
        // name.
        StreamIO::CAtomicFile target(Text::FromUtf8(file));
        StreamIO::CZVArchive ar(target.GetHandle(), StreamIO::CZVArchive::modeStore);
        WriteProject(ar, source);
        // The archive is closed before Commit, so the file takes its name only after the whole
        // project was written without an exception.
        ar.Close();
        target.Commit();
        return true;
    } catch (const StreamIO::CFileException& e) {
        // The system's text for the path itself is preferred; only when WriteProblem finds nothing
        // is the exception's error code described.
        const std::string reason = WriteProblem(file).value_or(StreamIO::ErrorDescription(e.GetError()));
        Fail(Text::ToUtf8(
            Text::Format(Strings::Load(StringId::cannotWrite), {Text::FromUtf8(file), Text::FromUtf8(reason)})));
        return false;
    }
}

// Returns the first problem found, in this order: the number of project files, the output name,
// the output naming the input, then an output that exists; nothing when all pass.
std::optional<std::string> CheckOptions(const CArgs& args, const std::optional<std::string>& output)
{
    if (args.Positionals().size() != 1) return "one project file is needed";
    if (!output || output->empty()) return "the new project file is missing (-o PART.zvl)";
    // SameFile also catches another spelling of the path or a link to it, so the project cannot be
    // written over itself.
    if (SameFile(args.Positionals()[0], *output)) return "the new project would replace " + args.Positionals()[0];
    // NameTaken counts a dangling link too, so that is refused as well without --overwrite.
    if (!args.Has("--overwrite") && NameTaken(*output)) return *output + " exists: --overwrite replaces it";
    return std::nullopt;
}

int RunExtract(const CArgs& args, const SGlobalOptions&)
{
    const auto output = args.Value("--output");
    // Option errors are reported before the project is read.
    if (const auto wrong = CheckOptions(args, output)) return UsageError("extract", *wrong);
    std::string error;
    const auto selection = ReadSelection(args, error);
    if (!selection) return UsageError("extract", error);
    const std::string& project = args.Positionals()[0];
    const std::unique_ptr<SProjectImage> image = ReadProjectImage(project);
    // ReadProjectImage has its own failure report, so only the exit status is set here.
    if (!image) return Finish(exitFailed);
    const auto indexes = Choose(image->objects, *selection, error);
    if (!indexes) return UsageError("extract", error);
    if (ReportNothingChosen(*selection, *indexes)) return Finish(exitFailed);
    // The target is checked before any copy is made, so a folder that cannot be written fails
    // before the work; Write still reports failures that come later.
    if (const auto problem = WriteProblem(*output)) {
        Fail(Text::ToUtf8(
            Text::Format(Strings::Load(StringId::cannotWrite), {Text::FromUtf8(*output), Text::FromUtf8(*problem)})));
        return Finish(exitFailed);
    }

    CSonarkData chosen;
    int inSummary = 0;
    // The indexes are positions in the working list; inSummary counts the chosen objects whose
    // flag is set, for example 3 of 5.
    for (int i : *indexes) {
        AppendCopy(chosen, image->objects.At(i));
        inSummary += image->objects.At(i).inSummary ? 1 : 0;
    }
    chosen.SetSortMode(image->objects.GetSortMode());
    CSonarkData originals;
    // Without a downloaded list in the project, originals stays empty and the source below passes
    // nullptr, so the new project has no downloaded list; the JSON then reports 0 downloaded
    // objects.
    if (image->hasOriginal) TakeOriginals(image->original, chosen, originals);
    // Curves are gathered from the working copies only.
    const std::vector<TConvCurve> curves = UsedCurves(image->curves, chosen);
    const bool extended = image->kind == pkExtended;
    // The chosen objects keep the project's title block for their report.
    const SProjectSource source{image->hasOriginal ? &originals : nullptr, &chosen, extended, &curves, nullptr,
                                &image->extras};
    if (!Write(*output, source)) return Finish(exitFailed);

    std::vector<std::string> curveNames;
    for (const TConvCurve& c : curves) curveNames.push_back(Text::ToUtf8(c.name));
    if (!OutputMode().json)
        PrintOut(Text::ToUtf8(Text::Format(
                     Strings::Load(StringId::extractWritten),
                     {Strings::Counted(chosen.GetCount(), StringId::oneObject, StringId::objectsCount), inSummary,
                      Strings::Counted(static_cast<int>(curves.size()), StringId::oneCurve, StringId::curvesCount),
                      Text::FromUtf8(*output)})) +
                 "\n");
    // The JSON result repeats the printed counts, adds the downloaded count and lists the curve
    // names.
    return Finish(exitOk, {{"project", project},
                           {"file", *output},
                           {"objects", chosen.GetCount()},
                           {"downloadedObjects", originals.GetCount()},
                           {"inSummary", inSummary},
                           {"curves", curveNames}});
}

}  // namespace

// Registers extract with --output (short -o, takes a value), --overwrite and the shared selection
// options.
void AddExtractCommand(std::vector<SCommand>& list)
{
    std::vector<SOptionSpec> options = {{"--output", true, "-o"}, {"--overwrite", false, ""}};
    options.insert(options.end(), kSelectionOptions.begin(), kSelectionOptions.end());
    list.push_back({"extract", "write chosen objects of a project into a new project file",
                    "Usage: sonarklink-cli extract FILE.zvl -o PART.zvl [--ids 3-9,12] [--since DATE]\n"
                    "                      [--until DATE] [--overwrite] [--json]\n"
                    "Writes a new project with the chosen objects as they are stored in FILE.zvl:\n"
                    "as edited, and as downloaded where FILE.zvl keeps that copy, with the curves\n"
                    "they use and their summary membership. FILE.zvl is not changed.\n"
                    "  -o, --output PART.zvl  the new project file\n"
                    "  --overwrite            replace PART.zvl when it exists\n"
                    "  --ids 3-9,12           only the objects with these IDs (ranges included); an\n"
                    "                         ID that no object has is an error\n"
                    "  --since, --until DATE  only objects measured from / up to DATE (as for list)\n"
                    "  --json                 what was written, as JSON\n"
                    "Without --ids, --since and --until every object is taken.\n",
                    options, RunExtract});
}

}  // namespace cli
