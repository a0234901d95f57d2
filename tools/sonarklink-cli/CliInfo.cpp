// info FILE.zvl and list FILE.zvl: a project's objects for people (one table
// row per object with the program's value texts) and for scripts (JSON with
// stable keys); info --raw shows every stored field as stored.
#include "CliCommands.h"
#include "CliProject.h"
#include "CliSelection.h"
#include "FieldText.h"
#include "ObjectView.h"
#include "ProjectFields.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"

namespace cli {
namespace {

// The stored project kind of an extended project; it sets the "extended" JSON member and the
// "(extended)" mark in the header.
constexpr std::uint16_t kExtendedKind = 2;

// --- info --raw: the stored fields --------------------------------------------------

ordered_json ListJson(bool present, const CSonarkData& list, bool waveform)
{
    // A list the project does not hold becomes JSON null, which tells it apart from a list that is
    // held but empty (count 0).
    if (!present) return nullptr;
    ordered_json objects = ordered_json::array();
    for (int i = 0; i < list.GetCount(); ++i) objects.push_back(ObjectFields(list.At(i), waveform));
    // Each list gives its count, its stored sort mode and its objects, each object with or without
    // waveform samples.
    return {{"count", list.GetCount()}, {"sortMode", list.GetSortMode()}, {"objects", std::move(objects)}};
}

ordered_json CurvesJson(const std::vector<TConvCurve>& curves)
{
    ordered_json list = ordered_json::array();
    for (const TConvCurve& c : curves) list.push_back(CurveFields(c));
    return list;
}

ordered_json RawJson(const std::string& file, const SProjectImage& image, bool waveform)
{
    // The members keep this order because ordered_json keeps insertion order.
    ordered_json project = ordered_json::object();
    project["file"] = file;
    project["writerVersion"] = Text::ToUtf8(image.writerVersion.ToString(4));
    project["kind"] = image.kind;
    project["extended"] = image.kind == kExtendedKind;
    project["originalData"] = ListJson(image.hasOriginal, image.original, waveform);
    project["objects"] = ListJson(image.hasObjects, image.objects, waveform);
    project["curves"] = CurvesJson(image.curves);
    return project;
}

// Writes a list title, or "none" for an absent list, then each object numbered from 1 by its
// position, with its fields indented by four spaces.
std::string ListText(const char* title, bool present, const CSonarkData& list, bool waveform)
{
    if (!present) return std::string(title) + ": none\n";
    std::string out = std::string(title) + ": " + ObjectsText(list.GetCount()) + ", sort mode " +
                      std::to_string(list.GetSortMode()) + "\n";
    for (int i = 0; i < list.GetCount(); ++i)
        out += "  Object " + std::to_string(i + 1) + "\n" + FieldText(ObjectFields(list.At(i), waveform), 4);
    return out;
}

// The kind is shown as its number, with "(extended)" added for the extended kind.
std::string HeaderText(const std::string& file, const SProjectImage& image)
{
    return "Project: " + file + "\nWriter version: " + Text::ToUtf8(image.writerVersion.ToString(4)) +
           "\nKind: " + std::to_string(image.kind) + (image.kind == kExtendedKind ? " (extended)" : "") + "\n";
}

// Shows the downloaded list first, then the working list, then every curve.
std::string RawText(const std::string& file, const SProjectImage& image, bool waveform)
{
    std::string out = HeaderText(file, image);
    out += ListText("Downloaded objects (originalData)", image.hasOriginal, image.original, waveform);
    out += ListText("Working objects (objects)", image.hasObjects, image.objects, waveform);
    out += "Curves: " + std::to_string(image.curves.size()) + "\n";
    for (const TConvCurve& c : image.curves) out += "  Curve\n" + FieldText(CurveFields(c), 4);
    return out;
}

// Waveform samples are included unless --no-waveform is given.
int RunRawInfo(const std::string& file, const CArgs& args)
{
    const std::unique_ptr<SProjectImage> image = ReadProjectImage(file);
    if (!image) return Finish(exitFailed);
    const bool waveform = !args.Has("--no-waveform");
    if (OutputMode().json) return Finish(exitOk, RawJson(file, *image, waveform));
    PrintOut(RawText(file, *image, waveform));
    return exitOk;
}

// --- the objects as shown ---------------------------------------------------------------

std::string ObjectsTable(const CSonarkData& list, const std::vector<int>& indexes, bool extended)
{
    // The user's date and time formats are read once, then used for every row.
    const SDateTimePictures pictures = UserDateTimePictures();
    std::vector<std::vector<std::string>> rows;
    for (int i : indexes) rows.push_back(ObjectTableRow(list, i, extended, pictures));
    return TableText(ObjectTableColumns(extended), rows);
}

ordered_json ObjectsJson(const CSonarkData& list, const std::vector<int>& indexes)
{
    const SDateTimePictures pictures = UserDateTimePictures();
    ordered_json objects = ordered_json::array();
    for (int i : indexes) objects.push_back(ObjectView(list, i, pictures));
    return objects;
}

// Gives every position of the list, 0 to count - 1, for views without a selection.
std::vector<int> All(const CSonarkData& list)
{
    std::vector<int> indexes;
    for (int i = 0; i < list.GetCount(); ++i) indexes.push_back(i);
    return indexes;
}

// Curves "A" and "B" give " (A, B)"; no curves give an empty text, so nothing follows the count.
std::string CurveNames(const std::vector<TConvCurve>& curves)
{
    std::string names;
    for (const TConvCurve& c : curves) names += (names.empty() ? " (" : ", ") + Text::ToUtf8(c.name);
    return names.empty() ? names : names + ")";
}

// Reads the file twice: as a stored image for the writer version, kind and curves, and as an
// opened project for the objects as the program shows them; either failure ends the command.
int RunInfoView(const std::string& file, const SGlobalOptions& global)
{
    const std::unique_ptr<SProjectImage> image = ReadProjectImage(file);
    if (!image) return Finish(exitFailed);
    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    if (!OpenProject(doc, context.Ui(), file)) return Finish(exitFailed);
    const CSonarkData& list = doc.Objects();
    if (OutputMode().json) {
        ordered_json project = ordered_json::object();
        project["file"] = file;
        project["writerVersion"] = Text::ToUtf8(image->writerVersion.ToString(4));
        project["kind"] = image->kind;
        // Here "extended" comes from the opened project, not from comparing the stored kind.
        project["extended"] = doc.IsExtended();
        project["count"] = list.GetCount();
        project["downloadedCount"] = doc.OriginalData().GetCount();
        project["curves"] = CurvesJson(image->curves);
        // The info view always shows every object; only list takes a selection.
        project["objects"] = ObjectsJson(list, All(list));
        return Finish(exitOk, std::move(project));
    }
    std::string out = HeaderText(file, *image);
    out += "Objects: " + std::to_string(list.GetCount()) + " (as downloaded: " +
           std::to_string(doc.OriginalData().GetCount()) + ")\n";
    out += "Curves: " + std::to_string(image->curves.size()) + CurveNames(image->curves) + "\n\n";
    PrintOut(out + ObjectsTable(list, All(list), doc.IsExtended()));
    return exitOk;
}

int RunInfo(const CArgs& args, const SGlobalOptions& global)
{
    // A missing or extra file name is a usage error before anything is read.
    if (args.Positionals().size() != 1) return UsageError("info", "one project file is needed");
    const std::string& file = args.Positionals()[0];
    // --raw uses only the stored image and never opens the project.
    if (args.Has("--raw")) return RunRawInfo(file, args);
    return RunInfoView(file, global);
}

// Lists the selected objects of the working list as a table, or streams them as JSON.
int RunList(const CArgs& args, const SGlobalOptions& global)
{
    if (args.Positionals().size() != 1) return UsageError("list", "one project file is needed");
    const std::string& file = args.Positionals()[0];
    std::string error;
    const auto selection = ReadSelection(args, error);
    if (!selection) return UsageError("list", error);
    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    // The view shows no samples: they are never read, and each object's
    // JSON is written as it is made.
    if (!OpenProjectValues(doc, context.Ui(), file)) return Finish(exitFailed);
    const CSonarkData& list = doc.Objects();
    // Selection errors such as an ID that no object has are usage errors, while an empty result
    // ends with a failure.
    const auto indexes = Choose(list, *selection, error);
    if (!indexes) return UsageError("list", error);
    if (ReportNothingChosen(*selection, *indexes)) return Finish(exitFailed);
    if (OutputMode().json) {
        // The count is written before the objects, because they are streamed afterwards.
        const ordered_json result = {{"file", file}, {"extended", doc.IsExtended()}, {"count", indexes->size()}};
        const SDateTimePictures pictures = UserDateTimePictures();
        // The k-th streamed element is built from the k-th chosen index, only when it is written.
        return FinishStreamed(result, "objects", static_cast<int>(indexes->size()), [&](int k) {
            return ObjectView(list, (*indexes)[static_cast<std::size_t>(k)], pictures);
        });
    }
    PrintOut(ObjectsTable(list, *indexes, doc.IsExtended()));
    return exitOk;
}

// Shared text added to the usage of both info and list.
const char* const kViewHelp =
    "Values are the program's texts, in each object's own units; the date and time\n"
    "follow the date and time formats of the settings file. With --json each object\n"
    "has the same keys whatever its version (null where the version has no such\n"
    "field): \"stored\" is the project's fixed-point integer (times in 0.01 us,\n"
    "lengths in 0.00001 m, velocity in 0.01 m/s without the correction factor),\n"
    "\"value\" the number in \"unit\" as shown (velocity with the correction factor),\n"
    "\"text\" the program's text; dateTime's value is ISO 8601 with the offset;\n"
    "testPoint holds the survey's element and x, y (null without a test point).\n";

}  // namespace

// Registers info with its own --raw and --no-waveform, then list with the shared selection
// options.
void AddInfoCommands(std::vector<SCommand>& list)
{
    list.push_back({"info", "show a project: kind, curves and a table of the objects",
                    std::string("Usage: sonarklink-cli info FILE.zvl [--json]\n"
                                "       sonarklink-cli info FILE.zvl --raw [--json] [--no-waveform]\n"
                                "Shows the project: the writer's version, its kind (2 = extended), the number of\n"
                                "objects and curves, and one table row per object as \"list\" shows it.\n") +
                        kViewHelp +
                        "  --json         as JSON\n"
                        "  --raw          every stored field of both object lists (as downloaded, and\n"
                        "                 as edited) and of the curves, by the names of the program's\n"
                        "                 object record, values as stored: fixed-point integers (times\n"
                        "                 in 0.01 us, lengths in 0.00001 m, velocity in 0.01 m/s\n"
                        "                 without the correction factor, correctedVelocity with it,\n"
                        "                 correction factor x100, rebound value x10, strength in\n"
                        "                 0.1 N/mm2), dateTime in seconds since 1970 UTC, GUIDs as\n"
                        "                 braced upper-case text; the waveform as numbers; element,\n"
                        "                 pointX and pointY for an object with a test point (kept\n"
                        "                 after the curves, in 0.00001 m)\n"
                        "  --no-waveform  (with --raw) leave the waveform samples out (the table never\n"
                        "                 shows them)\n",
                    {{"--raw", false, ""}, {"--no-waveform", false, ""}}, RunInfo});
    std::vector<SOptionSpec> listOptions = kSelectionOptions;
    list.push_back({"list", "list the objects of a project, one table row each",
                    std::string("Usage: sonarklink-cli list FILE.zvl [--ids 3-9,12] [--since DATE] [--until DATE]\n"
                                "                      [--json]\n"
                                "One row per object of the project (as edited): ID, name, date and time, type,\n"
                                "Time 1, distance, velocity, compressive strength (extended projects) and\n"
                                "whether it is in the summary.\n") +
                        kViewHelp +
                        "  --ids 3-9,12   only the objects with these IDs (ranges included); an ID that\n"
                        "                 no object has is an error\n"
                        "  --since DATE   only objects measured at or after DATE (2024-03-05,\n"
                        "                 2024-03-05T14:30, local time unless an offset such as +01:00\n"
                        "                 or Z follows)\n"
                        "  --until DATE   only objects measured at or before DATE (a date alone: up to\n"
                        "                 its end; a time without seconds: up to the end of its minute)\n"
                        "  --json         as JSON\n",
                    listOptions, RunList});
}

}  // namespace cli
