// curves read | upload SLOT NAME | delete SLOT|all: the five curve slots of
// a Lab+. Slots are numbered 1-5 here.
#include "CliCommands.h"
#include "FieldText.h"
#include "ProjectFields.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

// Each slot object holds "slot" (1-based) and "empty" (type ctNone), then every field of
// CurveFields copied in; a field with the same name as one of the first two replaces it.
ordered_json SlotsJson(const std::vector<TConvCurve>& curves)
{
    ordered_json slots = ordered_json::array();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        ordered_json slot = {{"slot", i + 1}, {"empty", curves[i].type == ctNone}};
        const ordered_json fields = CurveFields(curves[i]);
        for (const auto& [name, value] : fields.items()) slot[name] = value;
        slots.push_back(std::move(slot));
    }
    return {{"slots", std::move(slots)}};
}

// An empty slot gives one line such as "Slot 4: " followed by the emptySlot text; a filled slot
// gives "Slot 2:" and its fields below, indented by 2.
std::string SlotsText(const std::vector<TConvCurve>& curves)
{
    std::string out;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        out += "Slot ";
        out += std::to_string(i + 1);
        out += ':';
        if (curves[i].type == ctNone) {
            out += ' ';
            out += Text::ToUtf8(Strings::Load(StringId::emptySlot));
            out += '\n';
        } else {
            out += '\n';
            out += FieldText(CurveFields(curves[i]), 2);
        }
    }
    return out;
}

// The flow runs on this thread, with Ctrl+C stopping its instrument work; no instrument, Ctrl+C or
// a failure end with ExitFor's status and print no slots.
int Read(CCliContext& context)
{
    const SSlotsResult read = context.Run(context.Flows().ReadCurveSlots());
    const int status = context.ExitFor(read.result);
    if (status != exitOk) return Finish(status);
    // Text mode prints the slots here; the JSON form goes to Finish in either mode and is written
    // only when JSON output is asked for.
    if (!OutputMode().json) PrintOut(SlotsText(read.curves));
    return Finish(exitOk, SlotsJson(read.curves));
}

// What a write did: the slots written and, for an upload, the curve.
int Write(CCliContext& context, int slot, std::vector<TConvCurve> curves, bool all, bool deleting)
{
    // The name is taken from the last curve before the list is moved into the flow; a delete
    // reports "curve" as null.
    const std::optional<std::u16string> name =
        deleting ? std::nullopt : std::optional<std::u16string>(curves.back().name);
    const NFlowResult result = context.Run(context.Flows().WriteCurveSlots(slot, std::move(curves), all, deleting));
    const int status = context.ExitFor(result);
    if (status != exitOk) return Finish(status);
    ordered_json slots = ordered_json::array();
    // slot is 0-based inside and shown 1-based: uploading to index 2 reports [3], and "all"
    // reports every slot, 1 to 5.
    if (all) slots = {1, 2, 3, 4, 5};
    else slots.push_back(slot + 1);
    ordered_json report = {{"action", deleting ? "delete" : "upload"}, {"slots", std::move(slots)}};
    report["curve"] = name ? ordered_json(Text::ToUtf8(*name)) : ordered_json(nullptr);
    return Finish(exitOk, std::move(report));
}

// "1" to "5" give the indexes 0 to 4, for example "3" gives 2; other text, or a number outside
// 1-5, gives nothing.
std::optional<int> SlotIndex(const std::string& text)
{
    const auto n = ParseNumber(text, 1, 5);
    if (!n) return std::nullopt;
    return static_cast<int>(*n) - 1;
}

int RunCurves(const CArgs& args, const SGlobalOptions& global)
{
    const auto& words = args.Positionals();
    if (words.empty()) return UsageError("curves", "read, upload or delete?");
    const std::string& action = words[0];
    // Word counts include the action: read 1, upload 3 (slot and curve name), delete 2 (slot or
    // "all").
    const std::size_t expected = action == "read" ? 1 : action == "upload" ? 3 : action == "delete" ? 2 : 0;
    if (expected == 0) return UsageError("curves", "unknown action " + action);
    if (words.size() != expected) return UsageError("curves", "wrong number of arguments for " + action);
    std::optional<int> slot;
    // "all" is accepted only for delete; every other slot word must be 1-5. This is checked before
    // the context is built, so a usage error never starts the runtime or the search.
    if (action != "read" && !(action == "delete" && words[1] == "all")) {
        slot = SlotIndex(words[1]);
        if (!slot) return UsageError("curves", "slots are numbered 1 to 5");
    }

    CCliContext context(global);
    std::optional<TConvCurve> curve;
    if (action == "upload") {
        const std::u16string name = Text::FromUtf8(words[2]);
        // The curve must be in the project document's curve library; a missing name fails before
        // any instrument work.
        if (!HasCurveName(context.Doc().Curves().GetCurves(), name)) {
            Fail(Text::Format(Strings::Load(StringId::noSuchCurve), {name}));
            return Finish(exitFailed);
        }
        curve = FindCurve(context.Doc().Curves().GetCurves(), name);
    }
    if (action == "read") return Read(context);
    // No slot here means "delete all": five curves with all set and deleting true.
    if (!slot) return Write(context, 0, std::vector<TConvCurve>(5), true, true);
    // The list is one longer than the slot index, with the curve to write at its back: slot index
    // 2 (user slot 3) gives three entries with the curve at index 2. A delete leaves the back
    // entry as constructed, and deleting is then true because no curve was found.
    std::vector<TConvCurve> list(static_cast<std::size_t>(*slot) + 1);
    if (curve) list.back() = *curve;
    return Write(context, *slot, list, false, !curve);
}

}  // namespace

void AddCurveCommands(std::vector<SCommand>& list)
{
    list.push_back({"curves", "read, upload or delete the curve slots of a Lab+",
                    "Usage: sonarklink-cli [--port N] [--device PATH] curves read [--json]\n"
                    "       sonarklink-cli [--port N] [--device PATH] curves upload SLOT NAME\n"
                    "       sonarklink-cli [--port N] [--device PATH] curves delete SLOT|all\n"
                    "The five conversion-curve slots of a Lab+, numbered 1 to 5.\n"
                    "  read           shows the slots; curves not yet in the curve folder are\n"
                    "                 kept there\n"
                    "  upload SLOT NAME  writes the curve NAME of the curve folder into slot SLOT\n"
                    "  delete SLOT|all   empties one slot or all five\n"
                    "  --json         the slots as JSON (read), or what was written: action, slots,\n"
                    "                 curve (upload, delete)\n",
                    {}, RunCurves});
}

}  // namespace cli
