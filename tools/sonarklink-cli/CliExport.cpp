// export-csv FILE.zvl -o OUT.csv: the text export of the object grid, for all
// objects or those chosen by ID and date, into one file, one file per object
// or standard output; UTF-16 as the program writes it, or UTF-8.
#include "CliCommands.h"
#include "CliFiles.h"
#include "CliProject.h"
#include "CliSelection.h"
#include "CliSettings.h"
#include "CliTextFile.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "export/CsvExport.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

// "-" as the text file name means standard output.
constexpr char kStdout[] = "-";

// The name must end in ".csv" in any case and have something before it: "OUT.CSV" passes, ".csv"
// alone does not.
bool EndsWithCsv(const std::string& path)
{
    if (path.size() <= 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".csv";
}

// The files the job writes, in order.
std::vector<std::string> OutputFiles(const SCsvExport& job)
{
    // One file, or standard output, is one path; --each gives one path per chosen object from
    // SeparateFilePath, numbered from 1 in the order of the indexes.
    if (job.target != NCsvTarget::SeparateFiles) return {Text::ToUtf8(job.path)};
    std::vector<std::string> files;
    for (std::size_t k = 1; k <= job.indexes.size(); ++k)
        files.push_back(Text::ToUtf8(SeparateFilePath(job.path, static_cast<int>(k))));
    return files;
}

// True when one of the text files the job writes is the project file itself.
bool WritesOverProject(const std::string& project, const SCsvExport& job)
{
    // Every file the job would write is compared, so with --each any one of them matching the
    // project is refused.
    for (const std::string& file : OutputFiles(job))
        if (SameFile(project, file)) return true;
    return false;
}

// Checks that need only the arguments, before the project is opened; the first problem found is
// returned as usage text. -o - cannot go with --json because both would use standard output.
std::optional<std::string> CheckOptions(const CArgs& args, const std::optional<std::string>& output)
{
    if (args.Positionals().size() != 1) return "one project file is needed";
    if (!output) return "the text file is missing (-o OUT.csv, or -o - for standard output)";
    const bool toStdout = *output == kStdout;
    if (!toStdout && !EndsWithCsv(*output)) return "the text file must end in .csv";
    if (args.Has("--raw") && args.Has("--table")) return "--raw or --table, not both";
    if (args.Has("--table") && args.Has("--each")) return "--table writes one file only";
    if (args.Has("--grade") && (args.Has("--raw") || args.Has("--table"))) return "--grade adds a column to the objects' lines, which --raw and --table leave out";
    if (toStdout && args.Has("--each")) return "--each writes files; -o - writes one text";
    if (toStdout && OutputMode().json) return "-o - puts the text on standard output, where --json would go";
    return std::nullopt;
}

SCsvExport Job(const CArgs& args, const std::string& output, const CSonarkDoc& doc, std::vector<int> indexes)
{
    SCsvExport job;
    // --raw is tested before --table; CheckOptions has already ruled out both together.
    job.target = args.Has("--each") ? NCsvTarget::SeparateFiles : NCsvTarget::OneFile;
    job.variant = args.Has("--raw")     ? NCsvVariant::RawSamples
                  : args.Has("--table") ? NCsvVariant::SamplesTable
                                        : NCsvVariant::Normal;
    job.multiHeader = !args.Has("--no-header");
    job.curveData = !args.Has("--no-waveform");
    job.extended = doc.IsExtended();
    job.path = Text::FromUtf8(output);
    job.indexes = std::move(indexes);
    // The bands as the program keeps them in its settings (the default ones without).
    job.gradeColumn = args.Has("--grade");
    // The settings are opened only for --grade, so a plain export never reads them.
    if (job.gradeColumn) job.grading = Grading::Load(*OpenSettings());
    return job;
}

// A part of the text in the file's encoding; the byte order mark before the first.
std::string Encoded(std::u16string_view text, bool utf8, bool first)
{
    if (utf8) return Text::ToUtf8(std::u16string(text));
    // Utf16LeWithBom puts the byte order mark in the first two bytes; later parts drop it, so a
    // file written in several parts holds one mark at its start.
    std::string bytes = Utf16LeWithBom(std::u16string(text));
    return first ? bytes : bytes.substr(2);
}

// The export written by the command line itself: UTF-8, or standard output,
// each file written in parts as its text is made.
bool WriteOwn(const CSonarkData& list, const SCsvExport& job, bool utf8)
{
    // Used for --utf8 and for -o -. Files are written one after the other; the first that fails
    // ends the export, and files already committed stay.
    const std::vector<std::string> files = OutputFiles(job);
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (files[k] != kStdout) Note(Text::Format(Strings::Load(StringId::creatingFile), {Text::FromUtf8(files[k])}));
        // The writer gets the path as given, "-" included; each file starts with first set, so
        // each has its own byte order mark in UTF-16.
        CTextFileOut out(files[k]);
        bool first = true;
        const auto write = [&](std::u16string_view part) {
            const bool ok = out.Write(Encoded(part, utf8, first));
            first = false;
            return ok;
        };
        bool made = false;
        // With --each the whole text of object k+1 is made first and written at once; one file
        // gets its text in parts through the write callback as WriteOneFileText makes them.
        if (job.target == NCsvTarget::SeparateFiles) {
            const std::optional<std::u16string> text = SeparateFileText(list, job, static_cast<int>(k) + 1);
            made = text && write(*text);
        } else {
            made = WriteOneFileText(list, job, write);
        }
        // A file left unfinished is never put in place of the target.
        const auto problem = made ? out.Commit() : out.Problem();
        // Commit's problem, or the writer's own when the text was not made, is reported with the
        // file's name.
        if (problem) Fail(Text::ToUtf8(Strings::Load(StringId::failedToOpenFile)) + " " + files[k] + ": " + *problem);
        if (!made || problem) return false;
    }
    return true;
}

// The project's samples are read object by object while the text is made;
// the table of samples needs them all at once.
bool TakeSamplesFromFile(CSonarkDoc& doc, SCsvExport& job, const std::string& project)
{
    // The callback stays in the job after this function returns, so it holds its own copy of the
    // project path; doc must outlive the job.
    const auto take = [&doc, project](int index) {
        if (doc.TakeSamples(index)) return true;
        Fail(project + ": " + ProjectProblem(project));
        return false;
    };
    // The first object that cannot be read stops the table export, and its problem is reported
    // with the project name.
    if (job.variant == NCsvVariant::SamplesTable) {
        for (const int index : job.indexes)
            if (!take(index)) return false;
        return true;
    }
    if (job.variant == NCsvVariant::Normal && !job.curveData) return true;
    job.takeSamples = take;
    job.releaseSamples = [&doc](int index) { doc.ReleaseSamples(index); };
    return true;
}

const char* VariantName(NCsvVariant variant)
{
    switch (variant) {
    case NCsvVariant::RawSamples: return "raw";
    case NCsvVariant::SamplesTable: return "table";
    default: return "normal";
    }
}

int RunExport(const CArgs& args, const SGlobalOptions& global)
{
    const auto output = args.Value("--output");
    if (const auto wrong = CheckOptions(args, output)) return UsageError("export-csv", *wrong);
    std::string error;
    const auto selection = ReadSelection(args, error);
    if (!selection) return UsageError("export-csv", error);
    const std::string& project = args.Positionals()[0];
    const bool utf8 = args.Has("--utf8");

    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    // Only the project's values are opened here; the samples are read later by
    // TakeSamplesFromFile, after the checks that can still refuse the export.
    if (!OpenProjectValues(doc, context.Ui(), project)) return Finish(exitFailed);
    const auto indexes = Choose(doc.Objects(), *selection, error);
    if (!indexes) return UsageError("export-csv", error);
    if (ReportNothingChosen(*selection, *indexes)) return Finish(exitFailed);
    SCsvExport job = Job(args, *output, doc, *indexes);
    // A text file that is the project file is a usage error (2), refused before anything is read
    // or written.
    if (WritesOverProject(project, job))
        return UsageError("export-csv", "the text file would replace the project file " + project);
    const std::vector<std::string> files = OutputFiles(job);
    // Only the first file is checked before the samples are read, so a target that cannot be
    // written fails early; with --each a later file can still fail while writing.
    if (files.front() != kStdout) {
        if (const auto problem = WriteProblem(files.front())) {
            Fail(Text::ToUtf8(Strings::Load(StringId::failedToOpenFile)) + " " + files.front() + ": " + *problem);
            return Finish(exitFailed);
        }
    }
    if (!TakeSamplesFromFile(doc, job, project)) return Finish(exitFailed);
    // UTF-8 and standard output go through WriteOwn; otherwise the program's own RunCsvExport
    // writes the UTF-16 files, with the UI for its messages.
    const bool own = utf8 || *output == kStdout;
    const bool written = own ? WriteOwn(doc.Objects(), job, utf8) : RunCsvExport(doc.Objects(), job, context.Ui(), nullptr);
    if (!written) return Finish(exitFailed);
    // "files" lists the paths the job writes, "-" for standard output, and "objects" counts the
    // chosen objects.
    return Finish(exitOk, {{"project", project},
                           {"files", files},
                           {"objects", job.indexes.size()},
                           {"encoding", utf8 ? "utf-8" : "utf-16le"},
                           {"variant", VariantName(job.variant)}});
}

}  // namespace

void AddExportCommand(std::vector<SCommand>& list)
{
    // --output takes a value and has the short form -o; the others are flags. The selection
    // options (--ids, --since, --until) are added to the list.
    std::vector<SOptionSpec> options = {{"--output", true, "-o"}, {"--each", false, ""},     {"--no-header", false, ""},
                                        {"--no-waveform", false, ""}, {"--raw", false, ""}, {"--table", false, ""},
                                        {"--utf8", false, ""}, {"--grade", false, ""}};
    options.insert(options.end(), kSelectionOptions.begin(), kSelectionOptions.end());
    list.push_back({"export-csv", "export objects of a project as a text (CSV) file",
                    "Usage: sonarklink-cli export-csv FILE.zvl -o OUT.csv|- [--each] [--ids 3-9,12]\n"
                    "                      [--since DATE] [--until DATE] [--no-header]\n"
                    "                      [--no-waveform] [--raw|--table] [--utf8] [--grade] [--json]\n"
                    "Writes the objects of the project as the program's CSV export does:\n"
                    "tab-separated UTF-16 text with a byte order mark, in the program's own layout.\n"
                    "  -o, --output OUT.csv  the text file (must end in .csv); - writes the text to\n"
                    "                        standard output\n"
                    "  --utf8                UTF-8 without byte order mark, the same content\n"
                    "  --each                one file per object: OUT1.csv, OUT2.csv, ...\n"
                    "  --ids 3-9,12          only the objects with these IDs (ranges included); an ID\n"
                    "                        that no object has is an error\n"
                    "  --since, --until DATE only objects measured from / up to DATE (as for list)\n"
                    "  --no-header           the header block only before the first object\n"
                    "  --no-waveform         leave the waveform samples out\n"
                    "  --raw                 only the samples, one line per object\n"
                    "  --table               only the samples, one column per object\n"
                    "  --grade               a Grade column after the last value: each object's\n"
                    "                        quality band by velocity (the program's grading bands)\n"
                    "  --json                what was written, as JSON (not with -o -)\n"
                    "Exit status: 0 written, 1 the project could not be read, no object matched\n"
                    "--since/--until, or a text file could not be written, 2 wrong usage (also: an ID\n"
                    "is not in the project, or a text file would replace the project file).\n",
                    options, RunExport});
}

}  // namespace cli
