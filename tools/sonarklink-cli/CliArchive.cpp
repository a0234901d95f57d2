// archive add|find|extract|info: the measurement archive from a shell. The
// archive is --archive URL, else ArchiveUrl of the settings, else the
// SQLite file in the data folder. Adding reads every project first and then
// adds all their objects in one transaction: all of them or, when anything
// fails, none.
#include <charconv>
#include <cmath>
#include <filesystem>

#include "CliCommands.h"
#include "CliDates.h"
#include "CliFiles.h"
#include "CliProject.h"
#include "CliSettings.h"
#include "CliTable.h"
#include "archive/Archive.h"
#include "archive/ArchiveColumns.h"
#include "archive/ArchiveEntries.h"
#include "archive/ArchiveProject.h"
#include "base/CancelToken.h"
#include "base/Places.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/ObjectText.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

namespace cli {
namespace {

using namespace Archive;

// The name passed to UsageError, so usage messages name this command.
constexpr char kCommand[] = "archive";
// A --csv value of "-" means standard output.
constexpr char kStdout[] = "-";

std::string U8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

const char* EngineText(NEngine engine)
{
    // Any engine other than sqlite is shown as postgresql.
    return engine == NEngine::sqlite ? "sqlite" : "postgresql";
}

// --- where the archive is -------------------------------------------------------------------

// The archive of --archive or of the settings; nothing after saying why
// (`status` then holds the exit status).
std::optional<SArchiveLocation> LocationOf(const SGlobalOptions& global, int& status)
{
    // The settings are opened even when --archive is given, because the TLS choice always comes
    // from them.
    const auto settings = OpenSettings();
    std::string error;
    if (global.archive) {
        auto location = ParseArchiveLocation(*global.archive, error);
        if (!location) {
            status = UsageError(kCommand, "--archive: " + error);
            return std::nullopt;
        }
        // tlsTry is set only when the settings' TLS entry equals "try", ignoring case. A missing
        // entry reads as empty and leaves it false.
        location->tlsTry = Text::EqualsNoCase(settings->ReadString(kSettingTls).value_or(u""), u"try");
        return location;
    }
    auto location = ArchiveLocationFromSettings(*settings, error);
    if (!location) {
        // A bad URL in the settings is a failed run rather than a usage error, so the status comes
        // from Finish(exitFailed).
        Fail(std::string(kSettingUrl) + " in " + Places::SettingsFile().string() + ": " + error);
        status = Finish(exitFailed);
        return std::nullopt;
    }
    // A withheld password only produces a warning; the location is still returned and used.
    if (location->passwordWithheld) {
        const std::u16string file = Text::FromUtf8(Places::SettingsFile().string());
        Warn(Text::Format(Strings::Load(StringId::archivePasswordWithheld), {file, file}));
    }
    return location;
}

std::unique_ptr<CArchive> OpenArchive(const SArchiveLocation& location, CCancelToken* cancel)
{
    SArchiveOptions options;
    options.cancel = cancel;
    SArchiveError error;
    auto archive = CArchive::Open(location, options, error);
    // Returns null after reporting the error; every caller then finishes with exitFailed.
    if (!archive) Fail(error.message);
    return archive;
}

// --- the filter -------------------------------------------------------------------------------

std::optional<double> Number(std::string_view text)
{
    double value = 0;
    // from_chars must consume the whole text and give a finite value. For example, "12x", "inf"
    // and "nan" are all refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "MIN:MAX", either end may be left open.
bool ReadRange(const CArgs& args, const char* option, std::optional<double>& min, std::optional<double>& max,
               std::string& error)
{
    const auto text = args.Value(option);
    if (!text) return true;
    // Worked cases: "4000:" sets only min, ":3500" only max, and "4000:3500" both. "4000" without
    // a colon, ":" alone, or an end that is not a number is an error.
    const std::size_t colon = text->find(':');
    const std::string low = colon == std::string::npos ? "" : text->substr(0, colon);
    const std::string high = colon == std::string::npos ? "" : text->substr(colon + 1);
    // min and max are filled before validation, so they may hold values when false is returned.
    // ReadFilter then throws the whole filter away.
    if (!low.empty()) min = Number(low);
    if (!high.empty()) max = Number(high);
    if (colon == std::string::npos || (low.empty() && high.empty()) || (!low.empty() && !min) ||
        (!high.empty() && !max)) {
        error = std::string(option) + " needs MIN:MAX (either may be left out: 4000: or :3500)";
        return false;
    }
    return true;
}

std::optional<SArchiveFilter> ReadFilter(const CArgs& args, std::string& error)
{
    SArchiveFilter filter;
    if (const auto v = args.Value("--serial")) filter.serial = Text::FromUtf8(*v);
    if (const auto v = args.Value("--element")) filter.element = Text::FromUtf8(*v);
    if (const auto v = args.Value("--text")) filter.text = Text::FromUtf8(*v);
    if (const auto v = args.Value("--grade")) filter.grade = Text::FromUtf8(*v);
    // Each option is paired with its target field and with a flag that is true only for --to,
    // which is passed on to ParseDateTime.
    for (const auto& [option, end, target] : {std::tuple{"--from", false, &filter.from}, {"--to", true, &filter.to}}) {
        const auto v = args.Value(option);
        if (!v) continue;
        *target = ParseDateTime(*v, end);
        if (!*target) {
            error = std::string(option) + ": '" + *v + "' is no date (2024-03-05, 2024-03-05T14:30, +01:00 or Z after it)";
            return std::nullopt;
        }
    }
    // The first range that fails stops the reading and leaves its message in error.
    if (!ReadRange(args, "--velocity", filter.velocityMin, filter.velocityMax, error) ||
        !ReadRange(args, "--strength", filter.strengthMin, filter.strengthMax, error))
        return std::nullopt;
    filter.latestOnly = args.Has("--latest");
    if (const auto v = args.Value("--limit")) {
        // The accepted limit is 1 to 100000000; 0 or anything larger is a usage error.
        const auto n = ParseNumber(*v, 1, 100000000);
        if (!n) {
            error = "--limit needs a number of records from 1";
            return std::nullopt;
        }
        filter.limit = static_cast<std::size_t>(*n);
    }
    return filter;
}

// --- the records as text and JSON ---------------------------------------------------------

ordered_json Optional(const std::optional<double>& v)
{
    // A missing value becomes JSON null rather than being left out, so every record has the same
    // keys.
    return v ? ordered_json(*v) : ordered_json(nullptr);
}

ordered_json RecordJson(const SArchiveRecord& r)
{
    ordered_json j = ordered_json::object();
    j["record"] = r.id;
    j["serialNumber"] = U8(r.serialNumber);
    j["objectId"] = r.objectId;
    j["dateTime"] = IsoLocal(r.dateTime);
    j["guid"] = U8(r.guid.ToString());
    j["revision"] = r.revision;
    j["instrument"] = {{"deviceName", U8(r.deviceName)},
                       {"softwareVersion", U8(r.softwareVersion)},
                       {"hardwareRevision", U8(r.hardwareRevision)}};
    j["measurementType"] = {{"stored", r.measurementType}, {"text", U8(MeasurementTypeName(r.measurementType))}};
    // Stored times are divided by 100, and the distance and point coordinates by 100000, for
    // output. For example, a stored time1 of 2345 is written as 23.45.
    j["time1"] = r.time1 / 100.0;
    j["time2"] = r.time2 / 100.0;
    j["distance"] = r.distance / 100000.0;
    j["velocity"] = Optional(r.velocity);
    j["strength"] = Optional(r.strength);
    // An empty curve name or grade becomes null rather than an empty string.
    j["curve"] = r.curveName.empty() ? ordered_json(nullptr) : ordered_json(U8(r.curveName));
    j["grade"] = r.grade.empty() ? ordered_json(nullptr) : ordered_json(U8(r.grade));
    j["element"] = U8(r.element);
    j["point"] = r.hasPoint ? ordered_json{{"x", r.pointX / 100000.0}, {"y", r.pointY / 100000.0}} : ordered_json(nullptr);
    j["name"] = U8(r.name);
    j["comment"] = U8(r.comment);
    j["projectFile"] = U8(r.projectFile);
    j["addedBy"] = U8(r.addedBy);
    j["addedAt"] = IsoLocal(r.addedAt);
    j["sampleCount"] = r.sampleCount;
    return j;
}

std::string RecordsTable(const std::vector<SArchiveRecord>& records)
{
    std::vector<STableColumn> columns;
    // Both loops use the same brief filter over the same column list, so each row's cells line up
    // with the headings.
    for (const SResultColumn& c : ResultColumns())
        if (c.brief) columns.push_back({U8(Strings::Load(c.heading)), c.numeric});
    std::vector<std::vector<std::string>> rows;
    for (const SArchiveRecord& r : records) {
        std::vector<std::string>& row = rows.emplace_back();
        for (const SResultColumn& c : ResultColumns())
            if (c.brief) row.push_back(U8(c.text(r)));
    }
    return TableText(columns, rows);
}

bool FindRecords(CArchive& archive, const SArchiveFilter& filter, std::vector<SArchiveRecord>& records)
{
    // Reports the archive's error and returns false; the callers then finish without using the
    // records.
    const SArchiveError error = archive.Find(filter, records);
    if (error) Fail(error.message);
    return !error;
}

// --- the subcommands -------------------------------------------------------------------------

int RunAdd(const CArgs& args, const SGlobalOptions& global)
{
    // The first positional is "add" itself, so the project files start after it.
    const std::vector<std::string> files(args.Positionals().begin() + 1, args.Positionals().end());
    if (files.empty()) return UsageError(kCommand, "add needs one or more project files");
    int status = exitOk;
    const auto location = LocationOf(global, status);
    // LocationOf has already reported the problem; its status is returned as it is.
    if (!location) return status;

    // Every project is read before anything is added.
    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    // The grading table is loaded once and applied to the objects of every file.
    const TGradingTable grading = Grading::Load(*OpenSettings());
    std::vector<SArchiveEntry> entries;
    ordered_json read = ordered_json::array();
    for (const std::string& file : files) {
        // A project that cannot be opened ends the run before the archive is opened, so nothing is
        // added.
        if (!OpenProject(doc, context.Ui(), file)) return Finish(exitFailed);
        // Each entry stores the absolute, normalized path, so the same file gives the same project
        // file text however it was named on the command line.
        const std::u16string path = Text::FromUtf8(std::filesystem::absolute(file).lexically_normal().string());
        auto more = ArchiveEntries(doc.Objects(), grading, path);
        read.push_back({{"file", file}, {"objects", more.size()}});
        entries.insert(entries.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }

    // The token is handed to the archive, and the progress callback below cancels it when Ctrl+C
    // is seen.
    CCancelToken cancel;
    CCliContext::CInterruptScope interrupts;
    const auto archive = OpenArchive(*location, &cancel);
    if (!archive) return Finish(exitFailed);
    const std::u16string objects =
        Strings::Counted(static_cast<int>(entries.size()), StringId::oneObject, StringId::objectsCount);
    Note(Text::Format(Strings::Load(StringId::archiveAdding), {objects, Text::FromUtf8(archive->Shown())}));
    CCliUi& ui = context.Ui();
    ui.ShowProgress(true);
    SAddResult result;
    const SArchiveError error = archive->Add(entries, ArchiveSourceNow(), result, [&](int done, int total) {
        if (Interrupted()) cancel.Cancel();
        // Progress is given in thousandths. For example, 37 of 200 gives 185; with no total it
        // shows as complete.
        ui.SetProgress(total > 0 ? static_cast<int>(1000LL * done / total) : 1000);
    });
    ui.ShowProgress(false);
    if (error) {
        // Only a cancellation that follows Ctrl+C becomes the interrupted status; any other error,
        // a cancellation included, is an ordinary failure.
        if (error.code == NArchiveError::cancelled && Interrupted()) return Finish(exitInterrupted);
        Fail(error.message);
        return Finish(exitFailed);
    }
    // In JSON mode the summary text is skipped, and the counts appear only in the JSON passed to
    // Finish.
    if (!OutputMode().json)
        PrintOut(U8(Text::Format(Strings::Load(StringId::archiveAddedSummary),
                                 {objects, Text::FromUtf8(archive->Shown()), result.added, result.revised,
                                  result.unchanged})) +
                 "\n");
    return Finish(exitOk, {{"archive", archive->Shown()},
                           {"engine", EngineText(archive->Engine())},
                           {"files", read},
                           {"objects", entries.size()},
                           {"added", result.added},
                           {"revised", result.revised},
                           {"unchanged", result.unchanged}});
}

int RunFind(const CArgs& args, const SGlobalOptions& global)
{
    // Only the word "find" may be positional; anything after it is refused.
    if (args.Positionals().size() > 1) return UsageError(kCommand, "unexpected argument " + args.Positionals()[1]);
    std::string wrong;
    const auto filter = ReadFilter(args, wrong);
    if (!filter) return UsageError(kCommand, wrong);
    const auto csv = args.Value("--csv");
    // Both "--csv -" and --json would write to standard output, so the pair is refused as wrong
    // usage.
    if (csv && *csv == kStdout && OutputMode().json)
        return UsageError(kCommand, "--csv - puts the text on standard output, where --json would go");
    if (csv && *csv != kStdout) {
        // A CSV file that cannot be written fails before the archive is opened and searched.
        if (const auto problem = WriteProblem(*csv)) {
            Fail(U8(Text::Format(Strings::Load(StringId::cannotWrite), {Text::FromUtf8(*csv), Text::FromUtf8(*problem)})));
            return Finish(exitFailed);
        }
    }
    int status = exitOk;
    const auto location = LocationOf(global, status);
    if (!location) return status;
    const auto archive = OpenArchive(*location, nullptr);
    if (!archive) return Finish(exitFailed);
    std::vector<SArchiveRecord> records;
    if (!FindRecords(*archive, *filter, records)) return Finish(exitFailed);

    if (csv) {
        // --json was ruled out above for "-", so the CSV text is the whole output and Finish is
        // not needed.
        if (*csv == kStdout) {
            PrintOut(U8(ResultsCsvText(records)));
            return exitOk;
        }
        try {
            WriteResultsCsv(Text::FromUtf8(*csv), records);
        } catch (const StreamIO::CFileException& e) {
            Fail(U8(Text::Format(Strings::Load(StringId::cannotWrite),
                                 {Text::FromUtf8(*csv), Text::FromUtf8(StreamIO::ErrorDescription(e.GetError()))})));
            return Finish(exitFailed);
        }
    }
    if (OutputMode().json) {
        ordered_json list = ordered_json::array();
        for (const SArchiveRecord& r : records) list.push_back(RecordJson(r));
        ordered_json result = {{"archive", archive->Shown()}, {"count", records.size()}};
        // The CSV file's name is recorded in the JSON only when a CSV was asked for.
        if (csv) result["csv"] = *csv;
        result["records"] = std::move(list);
        return Finish(exitOk, std::move(result));
    }
    // For find, no match is only a note with exit status 0. When a CSV file was written, the table
    // is not printed.
    if (records.empty()) Note(Strings::Load(StringId::archiveNoMatch));
    else if (!csv) PrintOut(RecordsTable(records));
    return exitOk;
}

bool WriteImage(const std::string& file, const SProjectImage& image)
{
    try {
        StreamIO::CAtomicFile target(Text::FromUtf8(file));
        StreamIO::CZVArchive ar(target.GetHandle(), StreamIO::CZVArchive::modeStore);
        WriteProject(ar, {nullptr, &image.objects, image.kind == pkExtended, &image.curves, nullptr, &image.extras});
        ar.Close();
        // Commit runs only after Close returns; an exception from either skips it and goes to the
        // handler.
        target.Commit();
        return true;
    } catch (const StreamIO::CFileException& e) {
        // A concrete problem found by WriteProblem is preferred over the stream's error code in
        // the message.
        const std::string reason = WriteProblem(file).value_or(StreamIO::ErrorDescription(e.GetError()));
        Fail(U8(Text::Format(Strings::Load(StringId::cannotWrite), {Text::FromUtf8(file), Text::FromUtf8(reason)})));
        return false;
    }
}

int RunExtract(const CArgs& args, const SGlobalOptions& global)
{
    if (args.Positionals().size() > 1) return UsageError(kCommand, "unexpected argument " + args.Positionals()[1]);
    const auto output = args.Value("--output");
    if (!output || output->empty()) return UsageError(kCommand, "the new project file is missing (-o OUT.zvl)");
    // Without --overwrite an existing name is a usage error, checked before the archive is
    // touched.
    if (!args.Has("--overwrite") && NameTaken(*output))
        return UsageError(kCommand, *output + " exists: --overwrite replaces it");
    std::string wrong;
    const auto filter = ReadFilter(args, wrong);
    if (!filter) return UsageError(kCommand, wrong);
    // The output path is checked for writability before the archive is opened and searched.
    if (const auto problem = WriteProblem(*output)) {
        Fail(U8(Text::Format(Strings::Load(StringId::cannotWrite), {Text::FromUtf8(*output), Text::FromUtf8(*problem)})));
        return Finish(exitFailed);
    }
    int status = exitOk;
    const auto location = LocationOf(global, status);
    if (!location) return status;
    StreamIO::InitStreams();
    const auto archive = OpenArchive(*location, nullptr);
    if (!archive) return Finish(exitFailed);
    std::vector<SArchiveRecord> records;
    if (!FindRecords(*archive, *filter, records)) return Finish(exitFailed);
    // Unlike find, no match is a failure here, since there would be nothing to write.
    if (records.empty()) {
        Fail(Strings::Load(StringId::archiveNoMatch));
        return Finish(exitFailed);
    }
    std::vector<std::int64_t> ids;
    // Objects are loaded by record id, so each revision the filter lets through is extracted as it
    // was archived.
    for (const SArchiveRecord& r : records) ids.push_back(r.id);
    CSonarkData objects;
    if (const SArchiveError error = archive->LoadObjects(ids, objects)) {
        Fail(error.message);
        return Finish(exitFailed);
    }
    SProjectImage image;
    MakeProjectImage(objects, image);
    if (!WriteImage(*output, image)) return Finish(exitFailed);
    const std::u16string count =
        Strings::Counted(image.objects.GetCount(), StringId::oneObject, StringId::objectsCount);
    if (!OutputMode().json)
        PrintOut(U8(Text::Format(Strings::Load(StringId::archiveExtractWritten), {count, Text::FromUtf8(*output)})) +
                 "\n");
    std::vector<std::string> curves;
    for (const TConvCurve& c : image.curves) curves.push_back(U8(c.name));
    return Finish(exitOk, {{"archive", archive->Shown()},
                           {"file", *output},
                           {"objects", image.objects.GetCount()},
                           {"extended", image.kind == pkExtended},
                           {"curves", curves}});
}

int RunInfo(const CArgs& args, const SGlobalOptions& global)
{
    if (args.Positionals().size() > 1) return UsageError(kCommand, "unexpected argument " + args.Positionals()[1]);
    int status = exitOk;
    const auto location = LocationOf(global, status);
    if (!location) return status;
    const auto archive = OpenArchive(*location, nullptr);
    if (!archive) return Finish(exitFailed);
    SArchiveInfo info;
    if (const SArchiveError error = archive->Info(info)) {
        Fail(error.message);
        return Finish(exitFailed);
    }
    // A date that is unknown becomes JSON null.
    const auto when = [](const std::optional<std::int64_t>& t) {
        return t ? ordered_json(IsoLocal(*t)) : ordered_json(nullptr);
    };
    if (OutputMode().json)
        return Finish(exitOk, {{"archive", info.location},
                               {"engine", EngineText(info.engine)},
                               {"schemaVersion", info.schemaVersion},
                               {"measurements", info.measurements},
                               {"records", info.records},
                               {"instruments", info.instruments},
                               {"firstMeasured", when(info.firstMeasured)},
                               {"lastMeasured", when(info.lastMeasured)}});
    std::string text = "Archive: " + info.location + "\nEngine: " + EngineText(info.engine) +
                       "\nSchema version: " + std::to_string(info.schemaVersion) +
                       "\nMeasurements: " + std::to_string(info.measurements) +
                       "\nRecords (revisions included): " + std::to_string(info.records) +
                       "\nInstruments: " + std::to_string(info.instruments) + "\n";
    // The measured range is printed only when both ends are known.
    if (info.firstMeasured && info.lastMeasured)
        text += "Measured: " + IsoLocal(*info.firstMeasured) + " to " + IsoLocal(*info.lastMeasured) + "\n";
    PrintOut(text);
    return exitOk;
}

int RunArchive(const CArgs& args, const SGlobalOptions& global)
{
    const auto& words = args.Positionals();
    if (words.empty()) return UsageError(kCommand, "add, find, extract or info is needed");
    // Subcommand words are compared exactly, case included.
    if (words[0] == "add") return RunAdd(args, global);
    if (words[0] == "find") return RunFind(args, global);
    if (words[0] == "extract") return RunExtract(args, global);
    if (words[0] == "info") return RunInfo(args, global);
    return UsageError(kCommand, "unknown subcommand '" + words[0] + "'; add, find, extract or info");
}

}  // namespace

void AddArchiveCommand(std::vector<SCommand>& list)
{
    // The options are registered once for the whole command. The flag tells whether an option
    // takes a value, and the last field is a short alias, such as -o for --output.
    const std::vector<SOptionSpec> options = {
        {"--serial", true, ""},   {"--from", true, ""},     {"--to", true, ""},       {"--element", true, ""},
        {"--text", true, ""},     {"--velocity", true, ""}, {"--strength", true, ""}, {"--grade", true, ""},
        {"--latest", false, ""},  {"--limit", true, ""},    {"--csv", true, ""},      {"--output", true, "-o"},
        {"--overwrite", false, ""}};
    list.push_back(
        {"archive", "keep measurements in the archive, find them, get them back",
         "Usage: sonarklink-cli [--archive URL] archive add FILE.zvl...\n"
         "       sonarklink-cli [--archive URL] archive find [FILTERS] [--csv OUT.csv|-] [--json]\n"
         "       sonarklink-cli [--archive URL] archive extract -o OUT.zvl [FILTERS] [--overwrite]\n"
         "       sonarklink-cli [--archive URL] archive info [--json]\n"
         "The measurement archive keeps every object added as one record: the instrument\n"
         "(type, serial number, firmware, hardware revision), object ID, date and time,\n"
         "GUID, type, Time 1 and 2, distance, velocity, strength with its curve, grade,\n"
         "element and test point, name, comment, the project file, who added it and\n"
         "when, and the waveform. Adding an object again stores nothing; an object\n"
         "edited since is kept as a new revision beside the old one.\n"
         "  add FILE.zvl...     add the objects of the projects (as edited), all of them\n"
         "                      or, when anything fails, none\n"
         "  find                list the records the filters let through, the earliest\n"
         "                      measured first\n"
         "  extract -o OUT.zvl  write the objects of those records, as they were\n"
         "                      archived, into a new project file\n"
         "  info                engine, location, schema version and counts\n"
         "Filters (each one given must hold):\n"
         "  --serial SN           the instrument's serial number, exactly\n"
         "  --from, --to DATE     measured from / up to DATE (2024-03-05,\n"
         "                        2024-03-05T14:30, local time unless +01:00 or Z follows)\n"
         "  --element TEXT        the survey element's name (case ignored)\n"
         "  --text TEXT           found in the name or the comment (case ignored)\n"
         "  --velocity MIN:MAX    velocity in m/s (4000: or :3500 leave one end open)\n"
         "  --strength MIN:MAX    compressive strength in MPa\n"
         "  --grade NAME          the quality grade as it was archived (case ignored)\n"
         "  --latest              only each measurement's latest revision\n"
         "  --limit N             (find) at most N records\n"
         "  --csv OUT.csv|-       (find) the records as the program's CSV (UTF-16 with\n"
         "                        BOM); - writes UTF-8 text to standard output\n"
         "  -o, --output OUT.zvl  (extract) the new project file; --overwrite replaces it\n"
         "  --json                the result as JSON\n"
         "The archive: --archive URL, else ArchiveUrl in [Settings] of the settings file,\n"
         "else archive.sqlite in the data folder ($XDG_DATA_HOME/Sonarklink). A path (or\n"
         "sqlite:PATH) is an SQLite file; postgresql://[USER@]HOST[:PORT]/DB a PostgreSQL\n"
         "server. A password in the URL is never shown; in the settings it is used only\n"
         "while the file is readable by its owner alone. libpq's password file\n"
         "(~/.pgpass) is honoured. Whenever a password may be sent, TLS with the\n"
         "server's certificate checked (sslmode=verify-full) is required, unless\n"
         "ArchiveTls=try in the settings.\n"
         "Exit status: 0 done, 1 the archive or a project could not be used (nothing was\n"
         "added), or nothing matched (extract), 2 wrong usage, 130 stopped by Ctrl+C\n"
         "(nothing was added).\n",
         options, RunArchive});
}

}  // namespace cli
