// export-csv FILE.zvl -o OUT.csv: the text export of the object grid, for all
// objects or those chosen by their IDs, into one file or one file per object.
#include <sstream>

#include "CliCommands.h"
#include "CliFiles.h"
#include "base/Text.h"
#include "export/CsvExport.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

constexpr int kNoSuchObjectText = 60103;

// "3,5,7" → the numbers; nothing when a part is no object ID.
std::optional<std::vector<long>> ParseIds(const std::string& text)
{
    std::vector<long> ids;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        const auto id = ParseNumber(part, 0, 0xFFFFFFFFL);
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    if (ids.empty()) return std::nullopt;
    return ids;
}

bool EndsWithCsv(const std::string& path)
{
    if (path.size() <= 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".csv";
}

// The objects to export in grid order: all, or those whose ID was asked for.
std::optional<std::vector<int>> Selection(const CSonarkData& list, const std::optional<std::vector<long>>& ids)
{
    std::vector<int> indexes;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (!ids) {
            indexes.push_back(i);
            continue;
        }
        for (long id : *ids)
            if (list.At(i).objectId == static_cast<std::uint32_t>(id)) {
                indexes.push_back(i);
                break;
            }
    }
    if (ids) {
        for (long id : *ids) {
            bool found = false;
            for (int i : indexes) found = found || list.At(i).objectId == static_cast<std::uint32_t>(id);
            if (!found) {
                PrintError(Text::Format(Strings::Load(kNoSuchObjectText), {id}));
                return std::nullopt;
            }
        }
    }
    return indexes;
}

// True when one of the text files the job writes is the project file itself.
bool WritesOverProject(const std::string& project, const SCsvExport& job)
{
    if (job.target != NCsvTarget::SeparateFiles) return SameFile(project, Text::ToUtf8(job.path));
    for (std::size_t k = 1; k <= job.indexes.size(); ++k)
        if (SameFile(project, Text::ToUtf8(SeparateFilePath(job.path, static_cast<int>(k))))) return true;
    return false;
}

int RunExport(const CArgs& args, const SGlobalOptions& global)
{
    if (args.Positionals().size() != 1) return UsageError("export-csv", "one project file is needed");
    const auto output = args.Value("--output");
    if (!output) return UsageError("export-csv", "the text file is missing (-o OUT.csv)");
    if (!EndsWithCsv(*output)) return UsageError("export-csv", "the text file must end in .csv");
    if (args.Has("--raw") && args.Has("--table")) return UsageError("export-csv", "--raw or --table, not both");
    if (args.Has("--table") && args.Has("--each")) return UsageError("export-csv", "--table writes one file only");
    std::optional<std::vector<long>> ids;
    if (const auto text = args.Value("--ids")) {
        ids = ParseIds(*text);
        if (!ids) return UsageError("export-csv", "--ids takes object IDs separated by commas");
    }

    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    if (!doc.OpenReadOnly(Text::FromUtf8(args.Positionals()[0]))) return exitFailed;
    const auto indexes = Selection(doc.Objects(), ids);
    if (!indexes) return exitFailed;

    SCsvExport job;
    job.target = args.Has("--each") ? NCsvTarget::SeparateFiles : NCsvTarget::OneFile;
    job.variant = args.Has("--raw") ? NCsvVariant::RawSamples
                  : args.Has("--table") ? NCsvVariant::SamplesTable
                                        : NCsvVariant::Normal;
    job.multiHeader = !args.Has("--no-header");
    job.curveData = !args.Has("--no-waveform");
    job.extended = doc.IsExtended();
    job.path = Text::FromUtf8(*output);
    job.indexes = *indexes;
    if (WritesOverProject(args.Positionals()[0], job))
        return UsageError("export-csv", "the text file would replace the project file " + args.Positionals()[0]);
    return RunCsvExport(doc.Objects(), job, context.Ui(), nullptr) ? exitOk : exitFailed;
}

}  // namespace

void AddExportCommand(std::vector<SCommand>& list)
{
    list.push_back({"export-csv", "export objects of a project as a text (CSV) file",
                    "Usage: sonarklink-cli export-csv FILE.zvl -o OUT.csv [--each] [--ids 3,5,...]\n"
                    "                      [--no-header] [--no-waveform] [--raw|--table]\n"
                    "Writes the objects of the project as tab-separated UTF-16 text with a byte\n"
                    "order mark, as the program's CSV export does.\n"
                    "  -o, --output OUT.csv  the text file (must end in .csv)\n"
                    "  --each                one file per object: OUT1.csv, OUT2.csv, ...\n"
                    "  --ids 3,5,...         only the objects with these IDs (default: all)\n"
                    "  --no-header           the header block only before the first object\n"
                    "  --no-waveform         leave the waveform samples out\n"
                    "  --raw                 only the samples, one line per object\n"
                    "  --table               only the samples, one column per object\n"
                    "Exit status: 0 written, 1 the project could not be read, an ID is not in it,\n"
                    "or a text file could not be written, 2 wrong usage (also: a text file would\n"
                    "replace the project file).\n",
                    {{"--output", true, "-o"},
                     {"--each", false, ""},
                     {"--ids", true, ""},
                     {"--no-header", false, ""},
                     {"--no-waveform", false, ""},
                     {"--raw", false, ""},
                     {"--table", false, ""}},
                    RunExport});
}

}  // namespace cli
