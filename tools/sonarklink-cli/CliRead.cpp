// read: remote readings appended to a project as the live view takes them:
// one, or --count N at --interval seconds, the project saved after each.
#include <charconv>
#include <cmath>

#include "CliCommands.h"
#include "CliDates.h"
#include "CliFiles.h"
#include "CliProject.h"
#include "base/DateTime.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/LiveRules.h"

namespace cli {
namespace {

// Bounds --count in ReadOptions; its error message and the usage text both spell out 10000, so all
// three change together.
constexpr long kMaxCount = 10000;               // the live view's limited number of readings
// ParseSeconds accepts up to and including this value; the --interval message quotes 432000 and
// must follow it.
constexpr double kMaxIntervalSeconds = 432000;  // 120 hours, the live view's longest interval

// The parsed options of one run: `reading` is the template for each TakeReading (its newObject is
// reworked per reading), `count` defaults to a single reading, `interval` 0 means back to back,
// and `sameObject` turns every reading after the first into an update.
struct SLogOptions {
    SReadingOptions reading;
    long count = 1;
    double interval = 0;
    bool sameObject = false;
};

// from_chars must consume the whole text, so "5s", " 5" or "+5" give nothing; NaN and infinity are
// refused by isfinite. Example: "1.5" gives 1.5 and "432001" is out of range.
std::optional<double> ParseSeconds(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value < 0 || value > kMaxIntervalSeconds) return std::nullopt;
    return value;
}

// Returns the usage message of the first wrong option, with later options left unread, or nothing
// when `o` is filled.
std::optional<std::string> ReadOptions(const CArgs& args, SLogOptions& o)
{
    if (const auto text = args.Value("--samples")) {
        const auto n = ParseNumber(*text, 1, 65535);
        if (!n) return "--samples needs a number from 1 to 65535";
        // The cast cannot narrow: ParseNumber was bounded to 65535 just above.
        o.reading.samples = static_cast<std::uint16_t>(*n);
    }
    if (const auto text = args.Value("--count")) {
        const auto n = ParseNumber(*text, 1, kMaxCount);
        if (!n) return "--count needs a number from 1 to 10000";
        o.count = *n;
    }
    if (const auto text = args.Value("--interval")) {
        // --count has already been checked above, so reaching here with it present means it is
        // valid.
        if (!args.Has("--count")) return "--interval needs --count (the readings it separates)";
        const auto seconds = ParseSeconds(*text);
        if (!seconds) return "--interval needs seconds from 0 to 432000 (120 hours)";
        o.interval = *seconds;
    }
    // The three flags take no value; their mere presence sets them.
    o.reading.newObject = args.Has("--new");
    o.reading.average = args.Has("--average");
    o.sameObject = args.Has("--same-object");
    return std::nullopt;
}

// One reading's line and its JSON.
ordered_json Reading(const SReadingResult& reading, bool updated, int objects, const std::string& file)
{
    // The object ID and sample count are taken from the object the reading produced, after it was
    // saved.
    const int id = static_cast<int>(reading.object.ObjectId());
    const int samples = static_cast<int>(reading.object.waveform.size());
    // In JSON mode only the returned object reaches the output; otherwise the line says "updated"
    // when the reading was added to an existing object.
    if (!OutputMode().json)
        PrintOut(Text::ToUtf8(Text::Format(Strings::Load(updated ? StringId::readingUpdated : StringId::readingAdded),
                                           {id, samples,
                                            Strings::Counted(objects, StringId::oneObject, StringId::objectsCount),
                                            Text::FromUtf8(file)})) +
                 "\n");
    // The time is taken now, after the save, not when the instrument measured.
    return {{"objectId", id}, {"samples", samples}, {"updated", updated}, {"time", IsoLocal(DateTime::Now())}};
}

// Checks arguments and writability first, connects early only for --average, then per reading:
// wait, lock, reload if changed, read, save; the JSON summary comes at the end.
int RunRead(const CArgs& args, const SGlobalOptions& global)
{
    const auto output = args.Value("--output");
    // The project file is the one argument that must be given; it is checked before
    // RefuseArguments.
    if (!output || output->empty()) return UsageError("read", "the project file is missing (-o FILE.zvl)");
    if (const auto refused = RefuseArguments(args, "read")) return *refused;
    SLogOptions o;
    if (const auto wrong = ReadOptions(args, o)) return UsageError("read", *wrong);
    // Done before any connection, so an unwritable file fails without a reading being taken.
    if (const auto problem = WriteProblem(*output)) {
        Fail(Text::Format(Strings::Load(StringId::cannotWrite), {Text::FromUtf8(*output), Text::FromUtf8(*problem)}));
        return Finish(exitFailed);
    }
    const std::u16string path = Text::FromUtf8(*output);

    CCliContext context(global);
    // Without --average the connection is left to the first TakeReading.
    if (o.reading.average) {
        // Refused before any reading, which would otherwise be one pulse.
        if (!context.Connect()) return Finish(context.NotConnectedExit());
        const auto& info = context.Instrument().Info();
        // When the instrument gives no info the firmware check is skipped and the reading goes
        // ahead.
        if (info && !LiveRules::AveragingOffered(info->firmware))
            return UsageError("read", "--average needs firmware 2.2.0 or later; the instrument has " +
                                          Text::ToUtf8(info->firmwareText));
    }
    CSonarkDoc& doc = context.Doc();
    // Taken before the file is read: a change after it is seen as one.
    StreamIO::SFileStamp seen = StreamIO::StampOf(path);
    // A file that does not exist yet is not opened: doc stays empty and the first WriteFile
    // creates it.
    if (NameTaken(*output) && !OpenProjectForChange(doc, context.Ui(), *output)) return Finish(exitFailed);

    // Ctrl+C between readings ends the run as cleanly as during one.
    CCliContext::CInterruptScope interrupts;
    ordered_json readings = ordered_json::array();
    int status = exitOk;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < o.count && status == exitOk; ++i) {
        // Each due time counts from the fixed start, so a slow reading does not push the later
        // ones back. Example: --interval 2.5, i = 3 gives 7.5 s after start.
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(o.interval * static_cast<double>(i)));
        // Leaves the loop with status still exitOk, so an interrupt is reported by the check after
        // the loop.
        if (!context.WaitUntil(due)) break;
        // From reading the file to writing it back no other program changes
        // it; what another one saved meanwhile is read first.
        const auto lock = LockProjectForChange(path);
        if (!lock) {
            status = exitFailed;
            break;
        }
        // A file deleted meanwhile is not reloaded: the document in memory is written back.
        if (const StreamIO::SFileStamp now = StreamIO::StampOf(path); now != seen && now.exists) {
            seen = now;
            if (!OpenProjectForChange(doc, context.Ui(), *output)) {
                status = exitFailed;
                break;
            }
        }
        SReadingOptions reading = o.reading;
        // A reading that continued the instrument's current object would
        // carry the ID of an object the project may already hold: as in the
        // live view, a project with objects gets a new one.
        reading.newObject = i > 0 ? !o.sameObject : o.reading.newObject || doc.Objects().GetCount() > 0;
        const bool update = o.sameObject && i > 0;
        const SReadingResult taken = context.Run(context.Flows().TakeReading(reading, update));
        // Ctrl+C: what was saved stays; said below.
        if (taken.result == NFlowResult::stopped) break;
        if (taken.result != NFlowResult::done) {
            status = context.ExitFor(taken.result);
            break;
        }
        // Saved after every reading, so a later failure leaves the earlier readings on disk.
        if (!doc.WriteFile(path)) {
            status = exitFailed;
            break;
        }
        // Stamped after its own save, so the next iteration does not reload what this run just
        // wrote.
        seen = StreamIO::StampOf(path);
        readings.push_back(Reading(taken, update, doc.Objects().GetCount(), *output));
    }
    // Counts only the readings that were saved.
    const int taken = static_cast<int>(readings.size());
    // A failure already set wins over an interrupt.
    if (status == exitOk && Interrupted()) {
        Fail(Text::Format(Strings::Load(StringId::readingsStopped), {taken, static_cast<int>(o.count), path}));
        status = exitInterrupted;
    }
    // In JSON mode "requested" against "taken" shows how far the run got.
    return Finish(status, {{"file", *output},
                           {"requested", o.count},
                           {"taken", taken},
                           {"objects", doc.Objects().GetCount()},
                           {"readings", std::move(readings)}});
}

}  // namespace

// The usage text repeats kMaxCount and kMaxIntervalSeconds; keep it in step with them.
void AddReadCommand(std::vector<SCommand>& list)
{
    list.push_back({"read", "take remote readings and add them to a project",
                    "Usage: sonarklink-cli [--port N] [--device PATH] read -o FILE.zvl [--samples N]\n"
                    "                      [--new] [--average] [--count N [--interval SECONDS]\n"
                    "                      [--same-object]] [--json]\n"
                    "Puts the instrument into remote mode, takes a reading with its waveform,\n"
                    "leaves remote mode and adds the reading to the project in FILE.zvl (created\n"
                    "when it does not exist), as the live view does. The project is saved after\n"
                    "every reading (the file is replaced whole, never half-written).\n"
                    "  -o, --output FILE.zvl  the project file\n"
                    "  --samples N            waveform samples to take (default 1024)\n"
                    "  --new                  the instrument starts a new object with the first\n"
                    "                         reading (always so when the project holds objects)\n"
                    "  --average              average 8 pulses (firmware 2.2.0 and later)\n"
                    "  --count N              take N readings (1 to 10000), each a new object\n"
                    "  --interval SECONDS     time from the start of one reading to the start of\n"
                    "                         the next (default 0: one after the other; decimals\n"
                    "                         allowed)\n"
                    "  --same-object          one object for all N: each reading after the first\n"
                    "                         is added to it (the live view's current object)\n"
                    "  --json                 the readings taken as JSON (at the end): file,\n"
                    "                         requested, taken, objects, readings [{objectId,\n"
                    "                         samples, updated, time}]\n"
                    "Ctrl+C stops at once: the reading under way is dropped, the ones before it\n"
                    "stay saved, and the status is 130.\n",
                    {{"--output", true, "-o"},
                     {"--samples", true, ""},
                     {"--new", false, ""},
                     {"--average", false, ""},
                     {"--count", true, ""},
                     {"--interval", true, ""},
                     {"--same-object", false, ""}},
                    RunRead});
}

}  // namespace cli
