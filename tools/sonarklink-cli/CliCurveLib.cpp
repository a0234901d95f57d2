// curve-lib list | show NAME | import FILE.zvc | delete NAME: the local
// curve library in the curve folder.
#include <algorithm>

#include "CliCommands.h"
#include "CliFiles.h"
#include "FieldText.h"
#include "ProjectFields.h"
#include "base/Places.h"
#include "base/Text.h"
#include "curves/CurveArchive.h"
#include "curves/CurveLibrary.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/FileException.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

namespace cli {
namespace {

// The first value of every curve file.
constexpr char16_t kCurveFileHeader[] = u"Zelvar Sonarklink curve file";

// Passes each message the curve library would show to Fail, so a library problem becomes part of
// the command's failure report.
class CErrorMessages : public ICurveMessages {
public:
    void ShowCurveMessage(const std::u16string& text) override { Fail(text); }
};

// A curve file is a .zvc archive whose first string must equal kCurveFileHeader, followed by one
// curve record. Another first string, or a CFileException while opening, reading or closing, gives
// nothing, so a wrong file and an unreadable one look alike here; Import asks ReadProblem for the
// reason.
std::optional<TConvCurve> ReadCurveFile(const std::u16string& path)
{
    try {
        StreamIO::CZVArchive ar(path, StreamIO::CZVArchive::modeLoad);
        if (ar.ReadString() != kCurveFileHeader) return std::nullopt;
        TConvCurve curve = ReadCurveRecord(ar);
        ar.Close();
        return curve;
    } catch (const StreamIO::CFileException&) {
        return std::nullopt;
    }
}

// Finds a curve by exact, case-sensitive name and returns its position in GetCurves, or -1 when no
// curve has it; with two equal names the first one wins. The position holds only for the list as
// sorted in RunCurveLibrary, until the library is loaded again.
int IndexOf(const CCurveLibrary& library, const std::u16string& name)
{
    const auto& curves = library.GetCurves();
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (curves[i].name == name) return static_cast<int>(i);
    return -1;
}

// Shared by show and delete: names the missing curve as the failure and ends with exitFailed.
int NoSuchCurve(const std::u16string& name)
{
    Fail(Text::Format(Strings::Load(StringId::noSuchCurve), {name}));
    return Finish(exitFailed);
}

// JSON: one object {"curves": [...]} with the CurveFields of each curve, in the sorted order.
// Text: one tab-separated line per curve with name, "type N" and the range vMin-vMax in m/s.
int List(const CCurveLibrary& library, bool asJson)
{
    if (asJson) {
        ordered_json curves = ordered_json::array();
        for (const TConvCurve& c : library.GetCurves()) curves.push_back(CurveFields(c));
        return Finish(exitOk, {{"curves", std::move(curves)}});
    }
    for (const TConvCurve& c : library.GetCurves())
        PrintOut(Text::ToUtf8(c.name) + "\ttype " + std::to_string(c.type) + "\t" + std::to_string(c.vMin) + "-" +
                 std::to_string(c.vMax) + " m/s\n");
    return exitOk;
}

// Looks the name up in the sorted list; the JSON form is the curve's CurveFields object itself,
// the text form the same fields through FieldText with no indent.
int Show(const CCurveLibrary& library, const std::u16string& name, bool asJson)
{
    const int index = IndexOf(library, name);
    if (index < 0) return NoSuchCurve(name);
    // index is known to be non-negative here, so the cast to size_t keeps its value.
    const ordered_json fields = CurveFields(library.GetCurves()[static_cast<std::size_t>(index)]);
    if (asJson) return Finish(exitOk, fields);
    PrintOut(FieldText(fields, 0));
    return exitOk;
}

// Reads the file, refuses a name already taken by a different curve, then lets the library store
// it and reloads the folder to confirm the stored name is there.
int Import(CCurveLibrary& library, const std::string& file)
{
    const std::u16string path = Text::FromUtf8(file);
    const std::optional<TConvCurve> curve = ReadCurveFile(path);
    if (!curve) {
        const std::u16string text = Text::Format(Strings::Load(StringId::curveFileNotLoaded), {path});
        // The reason comes from the file itself, so the message can say why the archive was not
        // read; without a reason only the plain message is shown.
        const auto problem = ReadProblem(file);
        Fail(problem ? text + u" (" + Text::FromUtf8(*problem) + u")" : text);
        return Finish(exitFailed);
    }
    const int existing = IndexOf(library, curve->name);
    // Importing a curve identical to the one already stored under its name counts as success with
    // "imported" false; a different curve under that name is refused and nothing is overwritten.
    if (existing >= 0) {
        if (CurvesEqual(library.GetCurves()[static_cast<std::size_t>(existing)], *curve))
            return Finish(exitOk, {{"curve", Text::ToUtf8(curve->name)}, {"imported", false}});
        Fail(Strings::Load(StringId::curveNameTaken));
        return Finish(exitFailed);
    }
    // A name that is no safe file name is stored under a download name.
    const std::u16string stored = library.StoreForeignCurve(*curve);
    // Reloading reads the folder again so the new file is in GetCurves; an empty stored name, or
    // one the reload does not find, ends as a failure.
    library.LoadLocalCurves();
    if (stored.empty() || IndexOf(library, stored) < 0) return Finish(exitFailed);
    // In JSON mode this line is left out and only the report passed to Finish says what was
    // stored.
    if (!OutputMode().json) PrintOut("Curve " + Text::ToUtf8(stored) + " imported\n");
    return Finish(exitOk, {{"curve", Text::ToUtf8(stored)}, {"imported", true}});
}

int Delete(CCurveLibrary& library, const std::u16string& name)
{
    // The index is a position in the list that GetCurves returns, sorted in place above, which is
    // the same list DeleteCurveFile is given an index into.
    const int index = IndexOf(library, name);
    if (index < 0) return NoSuchCurve(name);
    if (!library.DeleteCurveFile(index)) return Finish(exitFailed);
    return Finish(exitOk, {{"curve", Text::ToUtf8(name)}, {"deleted", true}});
}

int RunCurveLibrary(const CArgs& args, const SGlobalOptions&)
{
    const auto& words = args.Positionals();
    // All word checks come before the folder is touched: list takes no name, show, import and
    // delete take exactly one. For example "curve-lib show" has one word where two are expected
    // and is a usage error.
    if (words.empty()) return UsageError("curve-lib", "list, show, import or delete?");
    const std::string& action = words[0];
    const bool named = action == "show" || action == "import" || action == "delete";
    // 0 marks an action that is none of the four.
    const std::size_t expected = action == "list" ? 1 : named ? 2 : 0;
    if (expected == 0) return UsageError("curve-lib", "unknown action " + action);
    if (words.size() != expected) return UsageError("curve-lib", "wrong number of arguments for " + action);

    // The streams are set up before the library reads any curve file.
    StreamIO::InitStreams();
    CErrorMessages messages;
    CCurveLibrary library(Places::CurveFolder(), &messages);
    library.LoadLocalCurves();
    // Folder order is arbitrary; people and scripts want a stable one.
    std::sort(library.GetCurves().begin(), library.GetCurves().end(),
              [](const TConvCurve& a, const TConvCurve& b) { return a.name < b.name; });
    const bool asJson = OutputMode().json;
    if (action == "list") return List(library, asJson);
    if (action == "show") return Show(library, Text::FromUtf8(words[1]), asJson);
    if (action == "import") return Import(library, words[1]);
    return Delete(library, Text::FromUtf8(words[1]));
}

}  // namespace

void AddCurveLibraryCommands(std::vector<SCommand>& list)
{
    // The command adds no options of its own ({}); --json is read through OutputMode.
    list.push_back({"curve-lib", "list, show, import or delete curves of the local curve folder",
                    "Usage: sonarklink-cli curve-lib list [--json]\n"
                    "       sonarklink-cli curve-lib show NAME [--json]\n"
                    "       sonarklink-cli curve-lib import FILE.zvc [--json]\n"
                    "       sonarklink-cli curve-lib delete NAME [--json]\n"
                    "The conversion curves of the curve folder ($SONARKLINK_DATA_DIR/ConvCurves,\n"
                    "else $XDG_DATA_HOME/Sonarklink/ConvCurves).\n"
                    "  list           names, kinds and velocity ranges\n"
                    "  show NAME      every field of one curve\n"
                    "  import FILE    copies a curve file into the folder (a name that cannot be a\n"
                    "                 file name is stored as dwnld_N)\n"
                    "  delete NAME    removes the curve's file\n"
                    "  --json         as JSON (import and delete: what was done)\n",
                    {}, RunCurveLibrary});
}

}  // namespace cli
