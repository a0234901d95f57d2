// settings get | set NAME=VALUE ...: the instrument's measurement settings
// that the live view edits, read from it or changed on it.
#include <algorithm>

#include "CliCommands.h"
#include "CliTable.h"
#include "SettingsFields.h"
#include "base/Text.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

// One NAME=VALUE word: field points at the entry FindSettingsField returned, and value is
// everything after the first '='.
struct SAssignment {
    const SSettingsField* field = nullptr;
    std::string value;
};

// Lengths are read in the unit then in force, and a probe proposes a pulse
// width that an explicit one replaces.
int Rank(const SAssignment& a)
{
    // Ranks units 0, probe 1 and everything else 2; the stable sort in ReadAssignments keeps the
    // command-line order within a rank, so "pulse-width=10 probe=54 units=ft distance=3" is
    // applied as units, probe, pulse-width, distance.
    if (a.field->name == "units") return 0;
    if (a.field->name == "probe") return 1;
    return 2;
}

std::string Label(int id)
{
    // Trailing colons and spaces are cut from the label string, so "Gain: " is shown as "Gain".
    std::string label = Text::ToUtf8(Strings::Load(id));
    while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
    return label;
}

SInstrumentKind KindOf(const SSettingsResult& r)
{
    // The model and the firmware version decide which fields apply and how their values are read
    // and shown.
    return {r.labPlus, r.softwareVersion};
}

std::string SettingsText(const TSonarkSettings& s, const SInstrumentKind& kind)
{
    std::vector<std::vector<std::string>> rows;
    for (const SSettingsField& f : SettingsFields())
        if (!f.labPlusOnly || kind.labPlus) rows.push_back({f.name, Label(f.label), FieldValueText(f, s, kind)});
    return TableText({{""}, {""}, {""}}, rows, false);
}

ordered_json SettingsJson(const SSettingsResult& r)
{
    ordered_json fields = ordered_json::object();
    // Unlike the text table, the JSON holds every field, Lab+-only ones too, keyed by the field's
    // key rather than its name.
    for (const SSettingsField& f : SettingsFields()) fields[f.key] = FieldJson(f, r.settings, KindOf(r));
    return {{"model", r.labPlus ? "Lab+" : "Lab"},
            {"firmwareVersion", Text::ToUtf8(r.softwareVersion)},
            {"settings", std::move(fields)},
            {"objectCounter", r.settings.ObjectCounter()},
            {"samplingRate", r.settings.SamplingRate()}};
}

std::optional<std::vector<SAssignment>> ReadAssignments(const std::vector<std::string>& words, std::string& error)
{
    std::vector<SAssignment> assignments;
    // Starts at 1 because words[0] is the action word "set".
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Splits at the first '=', so a value may itself contain '='.
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos) {
            error = "settings are given as NAME=VALUE, not " + words[i];
            return std::nullopt;
        }
        const SSettingsField* field = FindSettingsField(words[i].substr(0, eq));
        if (!field) {
            error = "there is no setting " + words[i].substr(0, eq) + "; 'sonarklink-cli help settings' lists them";
            return std::nullopt;
        }
        // A second assignment to the same field, compared by pointer, is refused rather than
        // letting the later one win.
        for (const SAssignment& a : assignments)
            if (a.field == field) {
                error = field->name + " is given twice";
                return std::nullopt;
            }
        assignments.push_back({field, words[i].substr(eq + 1)});
    }
    // An empty list and the distance/velocity clash set error without returning, and the one check
    // below returns for both; the clash can only be found when there are assignments.
    if (assignments.empty()) error = "set needs NAME=VALUE";
    const auto given = [&assignments](const char* name) {
        return std::any_of(assignments.begin(), assignments.end(), [name](const SAssignment& a) { return a.field->name == name; });
    };
    if (given("distance") && given("velocity")) error = "distance or velocity, not both: the instrument measures the other";
    if (!error.empty()) return std::nullopt;
    // stable_sort keeps equal-ranked assignments in the order given; see Rank.
    std::stable_sort(assignments.begin(), assignments.end(),
                     [](const SAssignment& a, const SAssignment& b) { return Rank(a) < Rank(b); });
    return assignments;
}

int Get(CCliContext& context)
{
    // Get only reads: the settings are printed as a table outside JSON mode and always go into the
    // JSON report.
    const SSettingsResult read = context.Run(context.Flows().ReadSettings());
    const int status = context.ExitFor(read.result);
    if (status != exitOk) return Finish(status);
    if (!OutputMode().json) PrintOut(SettingsText(read.settings, KindOf(read)));
    return Finish(exitOk, SettingsJson(read));
}

int Set(CCliContext& context, const std::vector<SAssignment>& assignments)
{
    // The current settings are read first, so fields that are not named keep the instrument's
    // values in the record that is sent.
    const SSettingsResult read = context.Run(context.Flows().ReadSettings());
    int status = context.ExitFor(read.result);
    if (status != exitOk) return Finish(status);
    TSonarkSettings wanted = read.settings;
    // The first value ApplyField refuses ends the command as a usage error, e.g. "pulse-width=200:
    // <reason>", before anything is sent.
    for (const SAssignment& a : assignments)
        if (const auto refused = ApplyField(*a.field, a.value, wanted, KindOf(read)))
            return UsageError("settings", a.field->name + "=" + a.value + ": " + *refused);
    // As in the live view, an unchanged record is not sent.
    const bool changed = wanted.bytes != read.settings.bytes;
    // When nothing is written, now stays equal to read, so the comparison below finds no change.
    SSettingsResult now = read;
    if (changed) {
        now = context.Run(context.Flows().WriteSettings(wanted));
        status = context.ExitFor(now.result);
        if (status != exitOk) return Finish(status);
    }
    ordered_json names = ordered_json::array();
    std::string text;
    // The comparison uses the shown text of the settings before and after the write, so it also
    // lists fields that another assignment changed, such as the pulse width set by a probe, and
    // any value the instrument altered.
    for (const SSettingsField& f : SettingsFields()) {
        // Lab+-only fields are skipped when the written-back result is not from a Lab+.
        if (f.labPlusOnly && !now.labPlus) continue;
        const std::string before = FieldValueText(f, read.settings, KindOf(read));
        const std::string after = FieldValueText(f, now.settings, KindOf(now));
        if (before == after) continue;
        names.push_back(f.name);
        text += f.name + ": " + before + " -> " + after + "\n";
    }
    if (!OutputMode().json) PrintOut(text);
    ordered_json result = SettingsJson(now);
    // written tells whether the record was sent; changed lists the names of the fields whose shown
    // value differs.
    result["written"] = changed;
    result["changed"] = std::move(names);
    return Finish(exitOk, std::move(result));
}

int RunSettings(const CArgs& args, const SGlobalOptions& global)
{
    // The action and the NAME=VALUE words all arrive as positionals; the command has no options of
    // its own.
    const auto& words = args.Positionals();
    if (words.empty()) return UsageError("settings", "get or set?");
    if (words[0] != "get" && words[0] != "set") return UsageError("settings", "unknown action " + words[0]);
    // get takes nothing after it.
    if (words[0] == "get" && words.size() > 1) return UsageError("settings", "unexpected argument " + words[1]);
    std::vector<SAssignment> assignments;
    if (words[0] == "set") {
        std::string error;
        const auto read = ReadAssignments(words, error);
        if (!read) return UsageError("settings", error);
        assignments = *read;
    }
    // The context is made only after the words parse, so usage errors return before it exists.
    CCliContext context(global);
    return words[0] == "get" ? Get(context) : Set(context, assignments);
}

}  // namespace

void AddSettingsCommand(std::vector<SCommand>& list)
{
    list.push_back({"settings", "show or change the instrument's measurement settings",
                    "Usage: sonarklink-cli [--port N] [--device PATH] settings get [--json]\n"
                    "       sonarklink-cli [--port N] [--device PATH] settings set NAME=VALUE ...\n"
                    "                      [--json]\n"
                    "The measurement settings the live view edits, with its checks and messages.\n"
                    "  get     shows them: NAME, label, value\n"
                    "  set     changes the named ones (the others stay), sends the settings and shows\n"
                    "          what changed; nothing is sent when nothing changes\n"
                    "NAME=VALUE:\n"
                    "  units=m|ft                 length unit of the instrument (metric, imperial)\n"
                    "  distance=D                 the path length in that unit, 0 to 10 m\n"
                    "                             (32.808 ft), in whole mm; the instrument then\n"
                    "                             measures the velocity\n"
                    "  velocity=V                 the velocity in m/s or ft/s, 0 to 10000 m/s (32808\n"
                    "                             ft/s); the instrument then measures the distance\n"
                    "  amplitude=125V|250V|350V|500V|auto   pulse amplitude\n"
                    "  gain=1x|2x|5x|10x|...|auto receiver gain (a Lab: 1x, 10x, 100x, auto)\n"
                    "  probe=24kHz|37kHz|54kHz|82kHz|150kHz|200kHz|220kHz|250kHz|500kHz\n"
                    "                             the probe; sets the pulse width to half its period\n"
                    "  pulse-width=W              pulse width in us, 1 to 100\n"
                    "  correction-factor=F        velocity correction factor, 0.7 to 1.3\n"
                    "  strength-unit=MPa|N/mm2|Kg/cm2|psi   (Lab+) unit of the compressive strength\n"
                    "  curve-slot=1..5            (Lab+) the curve slot in use\n"
                    "Values are given without units, or with them (gain=10 or gain=10x, probe=54);\n"
                    "units are applied first, so 'units=ft distance=3' means 3 ft.\n"
                    "  --json  the settings as JSON: for each setting \"stored\" (the record's value)\n"
                    "          and \"value\" (what set takes); set adds \"written\" and \"changed\"\n"
                    "Exit status: 0 done, 1 the instrument did not take the settings, 2 wrong usage\n"
                    "(also: a value out of range), 3 no instrument found, 4 port not opened.\n",
                    {}, RunSettings});
}

}  // namespace cli
