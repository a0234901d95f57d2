// map FILE.zvl -o OUT.png|OUT.svg: the survey map of the project's test
// points as the Map page draws it, without a display. Without --element
// every element gets a file of its own, named after the element
// ("OUT-Wall W2.png"), so that nothing is chosen behind the user's back.
// PNG pictures draw with the program's painting on the offscreen platform;
// SVG drawings are plain text and start no Qt.
#include <QString>
#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "CliCommands.h"
#include "CliFiles.h"
#include "CliOffscreen.h"
#include "CliProject.h"
#include "CliSettings.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/SonarkDoc.h"
#include "gui/paint/MapPainter.h"
#include "gui/paint/QtPicture.h"
#include "map/MapSvg.h"
#include "map/SurveyPoints.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/ErrorCodes.h"

namespace cli {
namespace {

// The command name, used both for registration and in every usage error.
constexpr char kCommand[] = "map";
constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 900;
// The bounds for each side of --size, in pixels.
constexpr int kSmallest = 200;
constexpr int kLargest = 8000;

// The default picture size, 1200x900, used when --size is absent.
struct SSize {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
};

// "WxH" with both within kSmallest..kLargest pixels.
std::optional<SSize> ParseSize(const std::string& text)
{
    // Splits at the first 'x', e.g. "1200x900".
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    SSize size;
    const char* end = text.data() + text.size();
    // Each number must fill its part exactly: "1200x900px" and "x900" fail the end-pointer checks,
    // while "-5x300" parses -5 and is then refused by the range test.
    const auto w = std::from_chars(text.data(), text.data() + x, size.width);
    const auto h = std::from_chars(text.data() + x + 1, end, size.height);
    if (w.ec != std::errc() || w.ptr != text.data() + x || h.ec != std::errc() || h.ptr != end) return std::nullopt;
    if (size.width < kSmallest || size.width > kLargest || size.height < kSmallest || size.height > kLargest)
        return std::nullopt;
    return size;
}

bool IsSvg(const std::string& path)
{
    // The extension is lowercased in ASCII, so "OUT.SVG" counts as SVG.
    const std::string ext = Text::ToUtf8(Text::ToLowerAscii(Text::FromUtf8(std::filesystem::path(path).extension().string())));
    return ext == ".svg";
}

bool IsPng(const std::string& path)
{
    const std::string ext = Text::ToUtf8(Text::ToLowerAscii(Text::FromUtf8(std::filesystem::path(path).extension().string())));
    return ext == ".png";
}

// The element's name as part of a file name: separators, control characters
// and what shells and other systems trip over become '_'.
std::string FileNamePart(const std::u16string& element)
{
    std::string part;
    // Works byte by byte on the UTF-8 form; the cast to unsigned char keeps bytes of multibyte
    // characters (0x80 and above) from counting as control characters, so they pass unchanged.
    for (const char c : Text::ToUtf8(element)) {
        const bool unsafe = static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' ||
                            c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
        part += unsafe ? '_' : c;
    }
    // A name that is empty or maps to "." or ".." becomes "element"; "Wall W2" stays as it is, and
    // "a/b" becomes "a_b".
    if (part.empty() || part == "." || part == "..") part = "element";
    return part;
}

// "OUT.png" for one element, "OUT-<element>.png" for each of all.
std::string OutputFor(const std::string& output, const std::u16string& element, bool each)
{
    if (!each) return output;
    const std::filesystem::path path(output);
    // The element goes between the stem and the extension: "maps/out.png" with "Wall W2" gives
    // "maps/out-Wall W2.png".
    return (path.parent_path() / (path.stem().string() + "-" + FileNamePart(element) + path.extension().string()))
        .string();
}

std::optional<std::string> CheckOptions(const CArgs& args, const std::optional<std::string>& output)
{
    // Exactly one positional, the project file.
    if (args.Positionals().size() != 1) return "one project file is needed";
    if (!output) return "the map file is missing (-o OUT.png or OUT.svg)";
    if (!IsSvg(*output) && !IsPng(*output)) return "the map file must end in .png or .svg";
    // The quantity and size are validated here, so RunMap can call value() and dereference
    // ParseSize's result without further checks.
    if (const auto q = args.Value("--quantity"); q && !Map::MapQuantityByName(*q))
        return "--quantity takes velocity, strength or grade, not '" + *q + "'";
    if (const auto size = args.Value("--size"); size && !ParseSize(*size))
        return "--size takes WIDTHxHEIGHT in pixels, each 200 to 8000, not '" + *size + "'";
    return std::nullopt;
}

// Writes one element's map; the error's text, empty when written.
std::u16string WriteMap(const Map::SSurveyElement& element, const TGradingTable& grading, SSize size,
                        const std::string& path)
{
    // SVG output builds the scene without the Qt style and writes plain text; a nonzero code
    // becomes the StreamIO error description.
    if (IsSvg(path)) {
        const Map::SMapScene scene = Map::BuildMapScene(element, grading, size.width, size.height);
        const int code = Map::WriteMapSvg(scene, Text::FromUtf8(path));
        return code == StreamIO::errNone ? std::u16string() : Text::FromUtf8(StreamIO::ErrorDescription(code));
    }
    // PNG output uses the Qt style and renders through Qt, which needs the COffscreenApp that
    // RunMap creates for .png outputs.
    const Map::SMapScene scene = Map::BuildMapScene(element, grading, size.width, size.height, QtMapStyle());
    const Pictures::SPictureResult result =
        WriteImageFile(RenderMapImage(scene), QString::fromStdString(path), Pictures::NPictureFormat::png);
    if (result.Ok()) return {};
    // A file error reports why the file failed; any other failure is reported as encodingFailed.
    if (result.error == Pictures::NPictureError::file) return Text::FromUtf8(StreamIO::ErrorDescription(result.fileError));
    return Strings::Load(StringId::encodingFailed);
}

int RunMap(const CArgs& args, const SGlobalOptions& global)
{
    const auto output = args.Value("--output");
    if (const auto wrong = CheckOptions(args, output)) return UsageError(kCommand, *wrong);
    const std::string& project = args.Positionals()[0];
    // velocity is the default quantity; value() cannot throw because CheckOptions accepted the
    // name.
    const Map::NMapQuantity quantity = Map::MapQuantityByName(args.Value("--quantity").value_or("velocity")).value();
    const SSize size = args.Value("--size") ? *ParseSize(*args.Value("--size")) : SSize{};

    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    if (!OpenProject(doc, context.Ui(), project)) return Finish(exitFailed);
    // Only elements that have test points are listed; an empty list means there is nothing to
    // draw.
    std::vector<std::u16string> elements = Map::SurveyElementNames(doc.Objects());
    if (elements.empty()) {
        Fail(project + ": no object has a test point; nothing to draw");
        return Finish(exitFailed);
    }
    const auto chosen = args.Value("--element");
    // The chosen name must match a listed element exactly, and it then replaces the list, so only
    // that element is drawn, into OUT itself.
    if (chosen) {
        const std::u16string name = Text::FromUtf8(*chosen);
        if (std::find(elements.begin(), elements.end(), name) == elements.end())
            return UsageError(kCommand, "the project has no element '" + *chosen + "'");
        elements = {name};
    }
    const bool each = !chosen;
    // Every output path is compared with the project before any map is written, so no run replaces
    // the project file, even partway through.
    for (const std::u16string& element : elements) {
        const std::string path = OutputFor(*output, element, each);
        if (SameFile(project, path)) return UsageError(kCommand, "the map would replace the project file " + project);
    }

    const std::unique_ptr<ISettingsStore> settings = OpenSettings();
    // One grading table, loaded from the settings store, is used for every element's points and
    // map.
    const TGradingTable grading = Grading::Load(*settings);
    std::optional<COffscreenApp> app;
    // Every output shares OUT's extension, so the offscreen app is created once for a PNG run and
    // never for an SVG run.
    if (IsPng(*output)) app.emplace();
    ordered_json files = ordered_json::array();
    for (const std::u16string& element : elements) {
        const std::string path = OutputFor(*output, element, each);
        Note(Text::Format(Strings::Load(StringId::creatingFile), {Text::FromUtf8(path)}));
        const Map::SSurveyElement points = Map::CollectSurveyPoints(doc.Objects(), element, quantity, grading);
        const std::u16string error = WriteMap(points, grading, size, path);
        // The first map that fails ends the run with exitFailed; maps already written stay on disk
        // and are not listed in a report.
        if (!error.empty()) {
            Fail(Text::Format(Strings::Load(StringId::mapWriteFailed), {Text::FromUtf8(path), error}));
            return Finish(exitFailed);
        }
        // Each written file is reported with its element and the number of test points drawn.
        files.push_back({{"element", Text::ToUtf8(element)}, {"file", path}, {"points", points.points.size()}});
    }
    // width and height are reported for SVG drawings too, where they size the scene.
    return Finish(exitOk, {{"project", project},
                           {"quantity", std::string(Map::MapQuantityName(quantity))},
                           {"width", size.width},
                           {"height", size.height},
                           {"maps", files}});
}

}  // namespace

void AddMapCommand(std::vector<SCommand>& list)
{
    // The map command's only value-taking options are -o, --element, --quantity and --size; the
    // project file is its one positional.
    list.push_back({kCommand, "draw the survey map of the project's test points as PNG or SVG",
                    "Usage: sonarklink-cli map FILE.zvl -o OUT.png|OUT.svg [--element NAME]\n"
                    "                          [--quantity velocity|strength|grade] [--size WxH] [--json]\n"
                    "Draws the survey map of an element as the program's Map page does: the face to\n"
                    "scale with its test points and their ids, coloured by the quantity (viridis for\n"
                    "values, the grading colours and letters for grades), the values between the\n"
                    "points, contour lines at the grading limits, the legend and a scale bar. No\n"
                    "display is needed.\n"
                    "  -o, --output OUT      the picture (.png) or drawing (.svg); written beside it\n"
                    "                        and renamed over it once complete. Without --element\n"
                    "                        every element gets its own file, its name after the\n"
                    "                        file's: OUT-<element>.png\n"
                    "  --element NAME        only this element, into OUT itself\n"
                    "  --quantity Q          velocity (default), strength or grade\n"
                    "  --size WxH            the picture's size in pixels, 200 to 8000 each;\n"
                    "                        default 1200x900\n"
                    "  --json                what was written, as JSON\n"
                    "Exit status: 0 written, 1 the project could not be read, has no test points,\n"
                    "or a map could not be written, 2 wrong usage (also: no element of that name).\n",
                    {{"--output", true, "-o"}, {"--element", true, ""}, {"--quantity", true, ""}, {"--size", true, ""}},
                    RunMap});
}

}  // namespace cli
