// download, delete-all, reset-counter, set-clock: the instrument flows of
// the main window, run with the command line's answers.
#include "CliCommands.h"
#include "CliDates.h"
#include "CliFiles.h"
#include "CliProject.h"
#include "base/DateTime.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

// A question the command line could not ask: which option answers it.
int MissingAnswer(const std::string& command, const std::string& hint)
{
    return UsageError(command, "no terminal to ask; " + hint);
}

// What to do with an existing project file must be said: --sync answers a
// question only --append asks, and nothing is replaced without --overwrite.
std::optional<int> RefuseOutputChoice(const CArgs& args, const std::string& output)
{
    const bool append = args.Has("--append");
    if (args.Has("--sync") && !append) return UsageError("download", "--sync needs --append");
    if (append && args.Has("--overwrite")) return UsageError("download", "--append or --overwrite, not both");
    if (!append && !args.Has("--overwrite") && NameTaken(output))
        return UsageError("download", output + " exists: --append adds to it, --overwrite replaces it");
    return std::nullopt;
}

// Returns true after printing the cannotWrite message when WriteProblem names a reason the file
// cannot be written, and false when it names none, so the caller can go on.
bool ReportUnwritable(const std::string& file)
{
    const auto problem = WriteProblem(file);
    if (!problem) return false;
    Fail(Text::Format(Strings::Load(StringId::cannotWrite), {Text::FromUtf8(file), Text::FromUtf8(*problem)}));
    return true;
}

// The side effects of the instrument check that follows a flow.
void AddCheck(ordered_json& result, const CInstrumentFlows& flows)
{
    // ordered_json keeps insertion order, so these three keys always follow the command's own keys
    // in the JSON report.
    result["clockSet"] = flows.IsClockSet();
    result["structureChanged"] = flows.StructureChangeSeen();
    result["deletedAfterStructureChange"] = flows.StructureFlowDeleted();
}

const char* Mode(const CArgs& args)
{
    // Names the mode for the report; --append is tested first, but RefuseOutputChoice has already
    // refused both together, and neither flag gives "new".
    return args.Has("--append") ? "append" : args.Has("--overwrite") ? "overwrite" : "new";
}

int RunDownload(const CArgs& args, const SGlobalOptions& global)
{
    // The project file is checked before any other argument, so a missing -o is the first thing
    // reported.
    const auto output = args.Value("--output");
    if (!output || output->empty()) return UsageError("download", "the project file is missing (-o FILE.zvl)");
    if (const auto refused = RefuseArguments(args, "download")) return *refused;
    // With no --sync the question stays open (ask). A value other than all or new is refused here,
    // before RefuseOutputChoice runs, so "--sync x" without --append reports the bad word rather
    // than the missing --append.
    NSyncAnswer sync = NSyncAnswer::ask;
    if (const auto answer = args.Value("--sync")) {
        if (*answer == "all") sync = NSyncAnswer::all;
        else if (*answer == "new") sync = NSyncAnswer::newOnly;
        else return UsageError("download", "--sync takes all or new");
    }
    // An existing FILE.zvl without --append or --overwrite is refused before the writability check
    // and before any instrument work.
    if (const auto refused = RefuseOutputChoice(args, *output)) return *refused;
    const bool append = args.Has("--append");
    // The UTF-16 form is what the document, the UI and the lock take; *output stays in UTF-8 for
    // messages and the report.
    const std::u16string path = Text::FromUtf8(*output);
    // Nothing is asked of the instrument for a file that cannot be saved.
    if (ReportUnwritable(*output)) return Finish(exitFailed);

    // Every argument error has returned by now, so the context is only made for a run that can
    // proceed.
    CCliContext context(global);
    context.Ui().SetSyncAnswer(sync);
    // The data-structure flow saves the project where the user asked.
    context.Ui().SetSavePath(path);
    // From reading the project to writing it back no other program changes it.
    std::unique_ptr<StreamIO::CChangeLock> lock;
    // The lock lives in the unique_ptr until the function returns, so it covers reading the
    // project, the download and the WriteFile call below; a null lock ends the run with
    // exitFailed.
    if (append) {
        lock = LockProjectForChange(path);
        if (!lock) return Finish(exitFailed);
    }
    // The existing project is loaded into the document first, so downloaded objects are added to
    // its objects and the sync question has something to compare against.
    if (append && !OpenProjectForChange(context.Doc(), context.Ui(), *output)) return Finish(exitFailed);
    // A question that cannot be asked is refused before the transfer.
    if (append && sync == NSyncAnswer::ask && !TerminalAnswers())
        return MissingAnswer("download", "use --sync all or --sync new");
    // The count before the download gives the number downloaded: a project of 40 objects that ends
    // with 52 reports downloaded 12 and objects 52.
    const int before = context.Doc().Objects().GetCount();
    const NFlowResult result = context.Run(context.Flows().Download(append));
    // A cancelled flow whose UI records a missing answer becomes a usage error naming --sync, not
    // the cancelled exit status.
    if (result == NFlowResult::cancelled && context.Ui().AnswerMissing())
        return MissingAnswer("download",
                             "the project holds some of these objects already: use --sync all or --sync new");
    // file and mode lead the JSON report; the counts and the check fields are added after them.
    ordered_json report = {{"file", *output}, {"mode", Mode(args)}};
    // An incomplete download keeps (and saves) the objects that were read.
    if (result != NFlowResult::done && result != NFlowResult::incomplete) {
        // Any other result (failed, cancelled, no objects) reports 0 downloaded and returns before
        // WriteFile, so the project file is left as it was.
        const int status = context.ExitFor(result);
        report["downloaded"] = 0;
        AddCheck(report, context.Flows());
        return Finish(status, std::move(report));
    }
    // A failed save ends with exitFailed and no JSON report.
    if (!context.Doc().WriteFile(path)) return Finish(exitFailed);
    const int after = context.Doc().Objects().GetCount();
    // The text line is only printed outside JSON mode; the JSON report carries the same two
    // counts.
    if (!OutputMode().json)
        PrintOut(ObjectsText(after - before) + " downloaded; " + ObjectsText(after) + " saved to " + *output + "\n");
    report["downloaded"] = after - before;
    report["objects"] = after;
    // complete is false for an incomplete download, whose objects were still saved above; the exit
    // status still comes from ExitFor.
    report["complete"] = result == NFlowResult::done;
    AddCheck(report, context.Flows());
    return Finish(context.ExitFor(result), std::move(report));
}

// Shared by delete-all and reset-counter: flow is a member of CInstrumentFlows called on the
// context's flows, and done is the JSON key that tells whether that flow finished.
int RunConfirmed(const CArgs& args, const SGlobalOptions& global, const std::string& command,
                 CTask<NFlowResult> (CInstrumentFlows::*flow)(), const char* done)
{
    if (const auto refused = RefuseArguments(args, command)) return *refused;
    // Refused before the instrument is contacted.
    if (!args.Has("--yes") && !TerminalAnswers()) return MissingAnswer(command, "confirm with --yes");
    CCliContext context(global);
    // Without --yes the terminal can answer at this point (checked above), so the confirmation is
    // left to be asked there.
    context.Ui().SetConfirmed(args.Has("--yes"));
    const NFlowResult result = context.Run((context.Flows().*flow)());
    // As in download, a cancel caused by an answer the UI could not get becomes a usage error
    // pointing at --yes.
    if (result == NFlowResult::cancelled && context.Ui().AnswerMissing())
        return MissingAnswer(command, "confirm with --yes");
    const int status = context.ExitFor(result);
    // The key is true only for a done result; a cancelled or failed flow reports false, and the
    // exit status says which.
    ordered_json report = {{done, result == NFlowResult::done}};
    AddCheck(report, context.Flows());
    return Finish(status, std::move(report));
}

int RunDeleteAll(const CArgs& args, const SGlobalOptions& global)
{
    return RunConfirmed(args, global, "delete-all", &CInstrumentFlows::DeleteAll, "deleted");
}

int RunResetCounter(const CArgs& args, const SGlobalOptions& global)
{
    return RunConfirmed(args, global, "reset-counter", &CInstrumentFlows::ResetCounter, "counterReset");
}

int RunSetClock(const CArgs& args, const SGlobalOptions& global)
{
    // set-clock needs no confirmation and no project file: it only checks its arguments, then runs
    // the flow.
    if (const auto refused = RefuseArguments(args, "set-clock")) return *refused;
    CCliContext context(global);
    const NFlowResult result = context.Run(context.Flows().SetClock());
    const int status = context.ExitFor(result);
    // A failed flow returns its status with no report.
    if (status != exitOk) return Finish(status);
    const std::optional<SInstrumentInfo>& info = context.Instrument().Info();
    // An empty Info counts as a Lab, so clockSet is false and the model is "Lab".
    const bool labPlus = info && info->labPlus;
    // Now is read once, so the printed time and the JSON time are the same value.
    const std::int64_t now = DateTime::Now();
    if (!OutputMode().json) {
        const std::u16string name = info ? info->typeName : std::u16string();
        PrintOut(Text::ToUtf8(
                     labPlus ? Text::Format(Strings::Load(StringId::clockSetTo), {name, Text::FromUtf8(IsoLocal(now))})
                             : Strings::Load(StringId::labHasNoClock)) +
                 "\n");
    }
    // clockSet here follows the model alone, not flows.IsClockSet as in the other instrument
    // commands.
    return Finish(exitOk, {{"clockSet", labPlus}, {"model", labPlus ? "Lab+" : "Lab"}, {"time", IsoLocal(now)}});
}

}  // namespace

// Each entry gives the command name, its one-line summary, its help text, its own options as
// {name, takes a value, short form}, and the function that runs it.
void AddInstrumentCommands(std::vector<SCommand>& list)
{
    list.push_back({"download", "download all objects into a project file",
                    "Usage: sonarklink-cli [--port N] [--device PATH] download -o FILE.zvl\n"
                    "                      [--overwrite | --append [--sync all|new]] [--json]\n"
                    "Downloads every object stored on the instrument (on a Lab+ also the curve\n"
                    "slots, new curves go to the curve folder), saves the project, then checks the\n"
                    "instrument: its clock is set, and when its data structure changed the objects\n"
                    "are saved in FILE.zvl and then deleted on the instrument.\n"
                    "When an object cannot be read (the instrument's data ends inside it), the\n"
                    "objects before it are saved and nothing is deleted on the instrument.\n"
                    "Ctrl+C stops the transfer: nothing is written.\n"
                    "  -o, --output FILE.zvl  the project file; when it exists, --append or\n"
                    "                         --overwrite must say what to do with it\n"
                    "  --append               add the objects to the project in FILE.zvl\n"
                    "  --overwrite            replace FILE.zvl with a new project\n"
                    "  --sync all|new         (with --append) when the project holds some of the\n"
                    "                         objects already: add all of them, or only the new\n"
                    "                         ones (without it the question is asked on the terminal)\n"
                    "  --json                 what was done as JSON: downloaded, objects (in the\n"
                    "                         project), complete, clockSet, structureChanged,\n"
                    "                         deletedAfterStructureChange\n"
                    "Exit status: 0 downloaded and saved, 1 download or save failed, 2 wrong usage\n"
                    "(also: FILE.zvl exists without --append or --overwrite, or a question that\n"
                    "needs --sync could not be asked), 3 no instrument found, 4 the serial port\n"
                    "could not be opened, 5 incomplete (an object could not be read), 6 the\n"
                    "instrument holds no objects (nothing written), 130 Ctrl+C.\n",
                    {{"--output", true, "-o"}, {"--append", false, ""}, {"--overwrite", false, ""}, {"--sync", true, ""}},
                    RunDownload});
    // delete-all and reset-counter differ only in the flow, the command name and the JSON key
    // passed to RunConfirmed.
    list.push_back({"delete-all", "delete every object on the instrument",
                    "Usage: sonarklink-cli [--port N] [--device PATH] delete-all --yes [--json]\n"
                    "Deletes all objects stored on the instrument, then sets its clock.\n"
                    "  --yes   confirm (without it the question is asked on the terminal)\n"
                    "  --json  what was done as JSON: deleted, clockSet, structureChanged,\n"
                    "          deletedAfterStructureChange\n",
                    {{"--yes", false, "-y"}}, RunDeleteAll});
    list.push_back({"reset-counter", "reset the instrument's object ID counter to 1",
                    "Usage: sonarklink-cli [--port N] [--device PATH] reset-counter --yes [--json]\n"
                    "Sets the instrument's object ID counter to 1 (after checking its clock and\n"
                    "data structure).\n"
                    "  --yes   confirm (without it the question is asked on the terminal)\n"
                    "  --json  what was done as JSON: counterReset, clockSet, structureChanged,\n"
                    "          deletedAfterStructureChange\n",
                    {{"--yes", false, "-y"}}, RunResetCounter});
    // set-clock has no options of its own, only the global ones.
    list.push_back({"set-clock", "set the instrument's clock to this computer's time",
                    "Usage: sonarklink-cli [--port N] [--device PATH] set-clock [--json]\n"
                    "Sets the clock of a Lab+ to the local time (a Lab has no clock to set).\n"
                    "  --json  what was done as JSON: clockSet, model, time\n",
                    {}, RunSetClock});
}

}  // namespace cli
