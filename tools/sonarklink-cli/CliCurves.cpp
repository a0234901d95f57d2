// curves read | upload SLOT NAME | delete SLOT|all: the five curve slots of
// a Lab+. Slots are numbered 1-5 here.
#include "CliCommands.h"
#include "FieldTree.h"
#include "JsonWriter.h"
#include "base/Text.h"
#include "session/DeviceCurves.h"
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

constexpr int kEmptySlotText = 1344;
constexpr int kNoSuchCurveText = 60102;

int ExitFor(CCliContext& context, Device::NCurveTransfer result)
{
    switch (result) {
    case Device::NCurveTransfer::done: return exitOk;
    case Device::NCurveTransfer::notConnected: return exitNoInstrument;
    case Device::NCurveTransfer::notLabPlus: context.Connection().Disconnect(false); return exitFailed;
    default: return exitFailed;
    }
}

void PrintSlots(const std::vector<TConvCurve>& curves, bool asJson)
{
    if (asJson) {
        CJsonWriter json;
        json.BeginObject();
        json.Key("slots");
        json.BeginArray();
        for (std::size_t i = 0; i < curves.size(); ++i) {
            json.BeginObject();
            json.Key("slot");
            json.Int(static_cast<long long>(i + 1));
            json.Key("empty");
            json.Bool(curves[i].type == ctNone);
            WriteJson(json, CurveFields(curves[i]));
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
        PrintOut(json.Text());
        return;
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        PrintOut("Slot " + std::to_string(i + 1) + ":");
        if (curves[i].type == ctNone) PrintOut(" " + Text::ToUtf8(Strings::Load(kEmptySlotText)) + "\n");
        else PrintOut("\n" + ToText(CurveFields(curves[i]), 2));
    }
}

int Read(CCliContext& context, bool asJson)
{
    std::vector<TConvCurve> curves;
    const auto result =
        Device::ReadDeviceCurves(context.Connection().GetLab(), context.Doc(), context.Ui(), curves);
    if (result == Device::NCurveTransfer::done) PrintSlots(curves, asJson);
    return ExitFor(context, result);
}

int Write(CCliContext& context, int slot, const std::vector<TConvCurve>& curves, bool all, bool deleting)
{
    const auto result =
        Device::WriteDeviceCurves(context.Connection().GetLab(), context.Ui(), slot, curves, all, deleting);
    return ExitFor(context, result);
}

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
    const std::size_t expected = action == "read" ? 1 : action == "upload" ? 3 : action == "delete" ? 2 : 0;
    if (expected == 0) return UsageError("curves", "unknown action " + action);
    if (words.size() != expected) return UsageError("curves", "wrong number of arguments for " + action);
    std::optional<int> slot;
    if (action != "read" && !(action == "delete" && words[1] == "all")) {
        slot = SlotIndex(words[1]);
        if (!slot) return UsageError("curves", "slots are numbered 1 to 5");
    }

    CCliContext context(global);
    std::optional<TConvCurve> curve;
    if (action == "upload") {
        const std::u16string name = Text::FromUtf8(words[2]);
        if (!HasCurveName(context.Doc().Curves().GetCurves(), name)) {
            PrintError(Text::Format(Strings::Load(kNoSuchCurveText), {name}));
            return exitFailed;
        }
        curve = FindCurve(context.Doc().Curves().GetCurves(), name);
    }
    if (!context.Connect()) return exitNoInstrument;
    if (action == "read") return Read(context, args.Has("--json"));
    if (!slot) return Write(context, 0, std::vector<TConvCurve>(5), true, true);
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
                    "  read           shows the slots; curves not yet in the curve folder are kept there\n"
                    "  upload SLOT NAME  writes the curve NAME of the curve folder into slot SLOT\n"
                    "  delete SLOT|all   empties one slot or all five\n"
                    "  --json         (read) the slots as JSON\n",
                    {{"--json", false, ""}}, RunCurves});
}

}  // namespace cli
