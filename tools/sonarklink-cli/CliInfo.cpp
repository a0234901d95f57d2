// info FILE.zvl: everything a project file holds, as text or JSON.
#include "CliCommands.h"
#include "FieldText.h"
#include "ProjectFields.h"
#include "base/Text.h"
#include "data/ProjectFile.h"
#include "resources/StringTable.h"
#include "streamio/FileException.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

namespace cli {
namespace {

constexpr int kNotAProjectText = 1140;
constexpr std::uint16_t kExtendedKind = 2;

bool ReadImage(const std::u16string& path, SProjectImage& image)
{
    try {
        StreamIO::CZVArchive ar(path, StreamIO::CZVArchive::modeLoad);
        const CSonarkData none;
        ReadProject(ar, none, none, image);
        ar.Close();
        return true;
    } catch (const StreamIO::CFileException&) {
        return false;
    }
}

ordered_json ListJson(bool present, const CSonarkData& list, bool waveform)
{
    if (!present) return nullptr;
    ordered_json objects = ordered_json::array();
    for (int i = 0; i < list.GetCount(); ++i) objects.push_back(ObjectFields(list.At(i), waveform));
    return {{"count", list.GetCount()}, {"sortMode", list.GetSortMode()}, {"objects", std::move(objects)}};
}

ordered_json ProjectJson(const std::string& file, const SProjectImage& image, bool waveform)
{
    ordered_json curves = ordered_json::array();
    for (const TConvCurve& c : image.curves) curves.push_back(CurveFields(c));
    ordered_json project = ordered_json::object();
    project["file"] = file;
    project["writerVersion"] = Text::ToUtf8(image.writerVersion.ToString(4));
    project["kind"] = image.kind;
    project["extended"] = image.kind == kExtendedKind;
    project["originalData"] = ListJson(image.hasOriginal, image.original, waveform);
    project["objects"] = ListJson(image.hasObjects, image.objects, waveform);
    project["curves"] = std::move(curves);
    return project;
}

std::string ListText(const char* title, bool present, const CSonarkData& list, bool waveform)
{
    if (!present) return std::string(title) + ": none\n";
    std::string out = std::string(title) + ": " + std::to_string(list.GetCount()) + " objects, sort mode " +
                      std::to_string(list.GetSortMode()) + "\n";
    for (int i = 0; i < list.GetCount(); ++i)
        out += "  Object " + std::to_string(i + 1) + "\n" + FieldText(ObjectFields(list.At(i), waveform), 4);
    return out;
}

int RunInfo(const CArgs& args, const SGlobalOptions&)
{
    if (args.Positionals().size() != 1) return UsageError("info", "one project file is needed");
    const std::string& file = args.Positionals()[0];
    const bool waveform = !args.Has("--no-waveform");
    StreamIO::InitStreams();
    SProjectImage image;
    if (!ReadImage(Text::FromUtf8(file), image)) {
        PrintError(Strings::Load(kNotAProjectText));
        return exitFailed;
    }
    if (args.Has("--json")) {
        PrintOut(JsonText(ProjectJson(file, image, waveform)));
        return exitOk;
    }
    std::string out = "Project: " + file + "\nWriter version: " + Text::ToUtf8(image.writerVersion.ToString(4)) +
                      "\nKind: " + std::to_string(image.kind) +
                      (image.kind == kExtendedKind ? " (extended)" : "") + "\n";
    out += ListText("Downloaded objects (originalData)", image.hasOriginal, image.original, waveform);
    out += ListText("Working objects (objects)", image.hasObjects, image.objects, waveform);
    out += "Curves: " + std::to_string(image.curves.size()) + "\n";
    for (const TConvCurve& c : image.curves) out += "  Curve\n" + FieldText(CurveFields(c), 4);
    PrintOut(out);
    return exitOk;
}

}  // namespace

void AddInfoCommand(std::vector<SCommand>& list)
{
    list.push_back({"info", "show everything a project file holds",
                    "Usage: sonarklink-cli info FILE.zvl [--json] [--no-waveform]\n"
                    "Shows the project: the writer's version, its kind (2 = extended), both object\n"
                    "lists (as downloaded, and as edited) with every stored field, and the curves.\n"
                    "Field names are those of the program's object record; values are as stored:\n"
                    "fixed-point integers (times in 0.01 us, lengths in 0.00001 m, velocity in\n"
                    "0.01 m/s without the correction factor, correctedVelocity with it, correction\n"
                    "factor x100, rebound value x10, strength in 0.1 N/mm2), dateTime in seconds\n"
                    "since 1970 UTC, GUIDs as braced upper-case text.\n"
                    "  --json         as JSON; the waveform as an array of numbers\n"
                    "  --no-waveform  leave the waveform samples out\n",
                    {{"--json", false, ""}, {"--no-waveform", false, ""}}, RunInfo});
}

}  // namespace cli
