// report FILE.zvl -o OUT.pdf: the project report as the program's "Export
// report (PDF)" writes it, without a display. The report draws with the
// program's painting (no widgets), so this command alone starts a Qt GUI
// application, on the offscreen platform.
#include <QGuiApplication>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>

#include "CliCommands.h"
#include "CliFiles.h"
#include "CliProject.h"
#include "CliSelection.h"
#include "CliSettings.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "export/ReportContent.h"
#include "export/ReportGrading.h"
#include "export/ReportPath.h"
#include "gui/paint/ReportWriter.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

constexpr char kCommand[] = "report";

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
    const auto selected = args.Value("--selected");
    if (!selected) return std::vector<int>{};
    SSelection selection;
    if (*selected != "all") {
        const auto ids = ParseIds(*selected);
        if (!ids || ids->empty()) {
            error = "--selected needs IDs and ranges such as 3-9,12, or all";
            return std::nullopt;
        }
        selection.ids = *ids;
    }
    return Choose(list, selection, error);
}

// Qt's own notes (a missing runtime folder, font fallbacks) are no concern of
// the command's user; its failures still reach standard error.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The program's painting draws the report: an application on the offscreen
// platform (for its fonts), whatever display the shell may have.
struct SOffscreenApp {
    SOffscreenApp()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QtMessages);
        app = std::make_unique<QGuiApplication>(argc, argv.data());
    }
    char name[15] = "sonarklink-cli";
    std::array<char*, 2> argv{name, nullptr};
    int argc = 1;
    std::unique_ptr<QGuiApplication> app;
};

int RunReport(const CArgs& args, const SGlobalOptions& global)
{
    const auto output = args.Value("--output");
    if (const auto wrong = CheckOptions(args, output)) return UsageError(kCommand, *wrong);
    const std::string& project = args.Positionals()[0];
    if (SameFile(project, *output)) return UsageError(kCommand, "the report would replace the project file " + project);

    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    if (!OpenProject(doc, context.Ui(), project)) return Finish(exitFailed);
    std::string error;
    const auto waveforms = Waveforms(args, doc.Objects(), error);
    if (!waveforms) return UsageError(kCommand, error);
    if (const auto problem = WriteProblem(*output)) {
        Fail(Text::Format(Strings::Load(StringId::reportFailed), {Text::FromUtf8(*output), Text::FromUtf8(*problem)}));
        return Finish(exitFailed);
    }

    const std::unique_ptr<ISettingsStore> settings = OpenSettings();
    SReportInput input;
    input.now = static_cast<std::int64_t>(std::time(nullptr));
    input.dateTimeFormat = settings->ReadInt("DTFormat").value_or(0);
    input.grading = ReportGrading(*settings, doc.Objects());
    input.waveforms = *waveforms;

    SOffscreenApp app;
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
    return Finish(exitOk, {{"project", project},
                           {"file", *output},
                           {"pages", result.pages},
                           {"objects", doc.Objects().GetCount()},
                           {"waveforms", waveforms->size()}});
}

}  // namespace

void AddReportCommand(std::vector<SCommand>& list)
{
    list.push_back({kCommand, "write the project report as a PDF file",
                    "Usage: sonarklink-cli report FILE.zvl -o OUT.pdf [--selected 3-9,12|all] [--json]\n"
                    "Writes the project report as the program's File > Export report (PDF) does:\n"
                    "the title block (project, dates, instruments, the summary's comment), the summary\n"
                    "diagram and statistics of each quantity, the grading table when grading is on,\n"
                    "the table of all objects as the grid shows them, and the waveforms of the\n"
                    "chosen objects, on numbered A4 pages. No display is needed.\n"
                    "  -o, --output OUT.pdf  the report (must end in .pdf); written beside it and\n"
                    "                        renamed over it once complete\n"
                    "  --selected IDS        the objects whose waveform is drawn: IDs and ranges,\n"
                    "                        or all; without it the report has no waveforms\n"
                    "  --json                what was written, as JSON\n"
                    "Exit status: 0 written, 1 the project could not be read or the report could not\n"
                    "be written (nothing is left under its name), 2 wrong usage (also: an ID of\n"
                    "--selected is not in the project).\n",
                    {{"--output", true, "-o"}, {"--selected", true, ""}}, RunReport});
}

}  // namespace cli
