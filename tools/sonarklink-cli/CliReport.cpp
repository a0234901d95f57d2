// report FILE.zvl -o OUT.pdf: the project report as the program's "Export
// report (PDF)" writes it, without a display. The report draws with the
// program's painting (no widgets), so it starts a Qt GUI
// application, on the offscreen platform.
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <cstdio>
#include <ctime>
#include <memory>

#include "CliCommands.h"
#include "CliFiles.h"
#include "CliOffscreen.h"
#include "CliProject.h"
#include "CliSelection.h"
#include "CliSettings.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "data/SummaryData.h"
#include "export/ReportContent.h"
#include "export/ReportGrading.h"
#include "export/ReportPath.h"
#include "gui/paint/ReportWriter.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

// The command's name, shared by the registration and every UsageError.
constexpr char kCommand[] = "report";

// Gives the first failing rule's message, or nothing. The extension is checked on the name alone,
// before anything is opened.
std::optional<std::string> CheckOptions(const CArgs& args, const std::optional<std::string>& output)
{
    if (args.Positionals().size() != 1) return "one project file is needed";
    if (!output) return "the report file is missing (-o OUT.pdf)";
    if (!IsReportPath(Text::FromUtf8(*output))) return "the report file must end in .pdf";
    return std::nullopt;
}

// The objects whose waveform the report draws: none unless --selected names them.
std::optional<std::vector<int>> Waveforms(const CArgs& args, const CSonarkData& list, std::string& error)
{
    // Without --selected the empty list means the report has no waveform pages.
    const auto selected = args.Value("--selected");
    if (!selected) return std::vector<int>{};
    SSelection selection;
    // "all" passes an SSelection whose ids were never set.
    if (*selected != "all") {
        const auto ids = ParseIds(*selected);
        // An empty result is refused as well, so "--selected ''" is a usage error.
        if (!ids || ids->empty()) {
            error = "--selected needs IDs and ranges such as 3-9,12, or all";
            return std::nullopt;
        }
        selection.ids = *ids;
    }
    // Choose writes its own error, for example for an ID that is not in the project; RunReport
    // reports that as wrong usage.
    return Choose(list, selection, error);
}

// The summary pages: quantity names, or the summary's own quantity.
constexpr std::pair<std::string_view, int> kQuantityNames[] = {
    {"time1", sqTime1},         {"time2", sqTime2},           {"velocity", sqVelocity},
    {"distance", sqDistance},   {"crack-depth", sqCrackDepth}, {"strength", sqStrength},
};

// Returns the summary quantities to print: the summary's own quantity by default, an empty list
// for "none", SummaryQuantities for "all", else each comma-separated name in the given order.
std::optional<std::vector<int>> Quantities(const CArgs& args, const CSonarkDoc& doc, std::string& error)
{
    const auto given = args.Value("--quantities");
    if (!given) return std::vector<int>{doc.Summary().GetQuantity()};
    std::vector<int> chosen;
    if (*given == "none") return chosen;
    if (*given == "all") return SummaryQuantities(doc.Summary(), doc.IsExtended());
    std::size_t start = 0;
    // `<=` lets the part after the last comma be read, so an empty part such as "velocity," or ""
    // is a name that is not found. Example: "velocity,strength" (size 17): the comma at 8 gives
    // "velocity", start 9; no comma, so end 17 gives "strength"; start 18 ends the loop.
    while (start <= given->size()) {
        const std::size_t comma = std::min(given->find(',', start), given->size());
        const std::string name = given->substr(start, comma - start);
        const auto* found = std::find_if(std::begin(kQuantityNames), std::end(kQuantityNames),
                                         [&name](const auto& q) { return q.first == name; });
        if (found == std::end(kQuantityNames)) {
            error = "--quantities takes time1, time2, velocity, distance, crack-depth, strength, all or none, not '" +
                    name + "'";
            return std::nullopt;
        }
        // A name given twice is pushed twice.
        chosen.push_back(found->second);
        start = comma + 1;
    }
    return chosen;
}

// The title block: the project's own fields, each option replacing one for this report.
SReportDetails Details(const CArgs& args, const CSonarkDoc& doc)
{
    // A copy: the options change this report's title block, never the project.
    SReportDetails details = doc.ReportDetails();
    // Each option is paired with the field it replaces, through a pointer to member.
    const std::pair<const char*, std::u16string SReportDetails::*> options[] = {
        {"--client", &SReportDetails::client},       {"--structure", &SReportDetails::structure},
        {"--location", &SReportDetails::location},   {"--tested-by", &SReportDetails::testedBy},
        {"--test-date", &SReportDetails::testDate},  {"--standard", &SReportDetails::standard},
    };
    // An option given with an empty value clears that field.
    for (const auto& [name, member] : options)
        if (const auto value = args.Value(name)) details.*member = Text::FromUtf8(*value);
    return details;
}

// Order: arguments, opening the project read-only, the selection and quantities checked against
// it, writability, settings, then painting.
int RunReport(const CArgs& args, const SGlobalOptions& global)
{
    const auto output = args.Value("--output");
    if (const auto wrong = CheckOptions(args, output)) return UsageError(kCommand, *wrong);
    const std::string& project = args.Positionals()[0];
    // Refused before anything is opened, since the report's rename would replace the project.
    if (SameFile(project, *output)) return UsageError(kCommand, "the report would replace the project file " + project);

    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    // OpenProject reports its own failure, so only the status is set here.
    if (!OpenProject(doc, context.Ui(), project)) return Finish(exitFailed);
    std::string error;
    // Runs after opening, since the IDs are checked against the project's objects.
    const auto waveforms = Waveforms(args, doc.Objects(), error);
    if (!waveforms) return UsageError(kCommand, error);
    const auto quantities = Quantities(args, doc, error);
    if (!quantities) return UsageError(kCommand, error);
    // Checked only once the options are known good, so a usage error wins over an unwritable file.
    if (const auto problem = WriteProblem(*output)) {
        Fail(Text::Format(Strings::Load(StringId::reportFailed), {Text::FromUtf8(*output), Text::FromUtf8(*problem)}));
        return Finish(exitFailed);
    }

    const std::unique_ptr<ISettingsStore> settings = OpenSettings();
    SReportInput input;
    input.now = static_cast<std::int64_t>(std::time(nullptr));
    // A missing DTFormat setting gives format 0.
    input.dateTimeFormat = settings->ReadInt("DTFormat").value_or(0);
    // Both gradings come from the settings, not from the command line.
    input.grading = ReportGrading(*settings, doc.Objects());
    input.mapGrading = Grading::Load(*settings);
    input.waveforms = *waveforms;
    input.quantities = *quantities;
    input.details = Details(args, doc);

    // Must exist before CReportWriter paints; it lives to the end of the function, past Write.
    COffscreenApp app;
    Note(Text::Format(Strings::Load(StringId::creatingFile), {Text::FromUtf8(*output)}));
    CReportWriter writer(doc, BuildReportContent(doc, input));
    const SReportResult result = writer.Write(QString::fromStdString(*output));
    if (!result.written) {
        Fail(Text::Format(
            Strings::Load(StringId::reportFailed),
            {Text::FromUtf8(*output), std::u16string(reinterpret_cast<const char16_t*>(result.error.utf16()),
                                                     static_cast<std::size_t>(result.error.size()))}));
        return Finish(exitFailed);
    }
    // "waveforms" and "summaryPages" are the counts asked for; "pages" is what the writer
    // produced.
    return Finish(exitOk, {{"project", project},
                           {"file", *output},
                           {"pages", result.pages},
                           {"objects", doc.Objects().GetCount()},
                           {"waveforms", waveforms->size()},
                           {"summaryPages", quantities->size()}});
}

}  // namespace

// The help promises exit status 2 for an unknown --selected ID, which follows from the error set
// in Waveforms.
void AddReportCommand(std::vector<SCommand>& list)
{
    list.push_back({kCommand, "write the project report as a PDF file",
                    "Usage: sonarklink-cli report FILE.zvl -o OUT.pdf [--selected 3-9,12|all]\n"
                    "                             [--quantities LIST] [--client TEXT] [--structure TEXT]\n"
                    "                             [--location TEXT] [--tested-by TEXT] [--test-date TEXT]\n"
                    "                             [--standard TEXT] [--json]\n"
                    "Writes the project report as the program's File > Export report (PDF) does:\n"
                    "the title block (the project's report details, dates, instruments, a line to\n"
                    "sign on), the grading bands when grading is on, the table of all objects with\n"
                    "their measurement type and grade, one page per summary quantity with its bar\n"
                    "chart and statistics, and the waveforms of the chosen objects, on numbered A4\n"
                    "pages. No display is needed.\n"
                    "  -o, --output OUT.pdf  the report (must end in .pdf); written beside it and\n"
                    "                        renamed over it once complete\n"
                    "  --selected IDS        the objects whose waveform is drawn: IDs and ranges,\n"
                    "                        or all; without it the report has no waveforms\n"
                    "  --quantities LIST     summary pages, comma-separated: time1, time2, velocity,\n"
                    "                        distance, crack-depth, strength; all or none. Default:\n"
                    "                        the quantity the summary shows. Quantities the summary\n"
                    "                        cannot show for its objects are left out.\n"
                    "  --client, --structure, --location, --tested-by, --test-date, --standard TEXT\n"
                    "                        the title block's field for this report, in place of\n"
                    "                        what the project keeps (the project is not changed)\n"
                    "  --json                what was written, as JSON\n"
                    "Exit status: 0 written, 1 the project could not be read or the report could not\n"
                    "be written (nothing is left under its name), 2 wrong usage (also: an ID of\n"
                    "--selected is not in the project).\n",
                    {{"--output", true, "-o"},
                     {"--selected", true, ""},
                     {"--quantities", true, ""},
                     {"--client", true, ""},
                     {"--structure", true, ""},
                     {"--location", true, ""},
                     {"--tested-by", true, ""},
                     {"--test-date", true, ""},
                     {"--standard", true, ""}},
                    RunReport});
}

}  // namespace cli
