// download, delete-all, reset-counter, set-clock: the instrument flows of
// the main window, run with the command line's answers.
#include <filesystem>

#include "CliCommands.h"
#include "CliFiles.h"
#include "base/Text.h"
#include "device/lab/SonarkLabDevice.h"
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

int RunDownload(const CArgs& args, const SGlobalOptions& global)
{
    const auto output = args.Value("--output");
    if (!output || output->empty()) return UsageError("download", "the project file is missing (-o FILE.zvl)");
    if (!args.Positionals().empty()) return UsageError("download", "unexpected argument " + args.Positionals()[0]);
    NSyncAnswer sync = NSyncAnswer::ask;
    if (const auto answer = args.Value("--sync")) {
        if (*answer == "all") sync = NSyncAnswer::all;
        else if (*answer == "new") sync = NSyncAnswer::newOnly;
        else return UsageError("download", "--sync takes all or new");
    }
    if (const auto refused = RefuseOutputChoice(args, *output)) return *refused;
    const bool append = args.Has("--append");
    const std::u16string path = Text::FromUtf8(*output);

    CCliContext context(global);
    context.Ui().SetSyncAnswer(sync);
    // The data-structure flow saves the project where the user asked.
    context.Ui().SetSavePath(path);
    if (append && !context.Doc().Open(path)) return exitFailed;
    const int before = context.Doc().Objects().GetCount();
    const NFlowResult result = context.Run(context.Flows().Download(append));
    if (result == NFlowResult::notConnected) {
        context.ReportNoInstrument();
        return context.NotConnectedExit();
    }
    if (result == NFlowResult::cancelled && context.Ui().AnswerMissing())
        return MissingAnswer("download",
                             "the project holds some of these objects already: use --sync all or --sync new");
    // An incomplete download keeps (and saves) the objects that were read.
    if (result != NFlowResult::done && result != NFlowResult::incomplete) return context.ExitFor(result);
    if (!context.Doc().WriteFile(path)) return exitFailed;
    const int after = context.Doc().Objects().GetCount();
    PrintOut(std::to_string(after - before) + " objects downloaded; " + std::to_string(after) + " objects saved to " +
             *output + "\n");
    return context.ExitFor(result);
}

int RunConfirmed(const CArgs& args, const SGlobalOptions& global, const std::string& command,
                 CTask<NFlowResult> (CInstrumentFlows::*flow)())
{
    if (!args.Positionals().empty()) return UsageError(command, "unexpected argument " + args.Positionals()[0]);
    CCliContext context(global);
    context.Ui().SetConfirmed(args.Has("--yes"));
    const NFlowResult result = context.Run((context.Flows().*flow)());
    if (result == NFlowResult::cancelled && context.Ui().AnswerMissing())
        return MissingAnswer(command, "confirm with --yes");
    return context.ExitFor(result);
}

int RunDeleteAll(const CArgs& args, const SGlobalOptions& global)
{
    return RunConfirmed(args, global, "delete-all", &CInstrumentFlows::DeleteAll);
}

int RunResetCounter(const CArgs& args, const SGlobalOptions& global)
{
    return RunConfirmed(args, global, "reset-counter", &CInstrumentFlows::ResetCounter);
}

int RunSetClock(const CArgs& args, const SGlobalOptions& global)
{
    if (!args.Positionals().empty()) return UsageError("set-clock", "unexpected argument " + args.Positionals()[0]);
    CCliContext context(global);
    const NFlowResult result = context.Run(context.Flows().SetClock());
    if (result == NFlowResult::notConnected) {
        context.ReportNoInstrument();
        return context.NotConnectedExit();
    }
    return context.ExitFor(result);
}

}  // namespace

void AddInstrumentCommands(std::vector<SCommand>& list)
{
    list.push_back({"download", "download all objects into a project file",
                    "Usage: sonarklink-cli [--port N] [--device PATH] download -o FILE.zvl\n"
                    "                      [--overwrite | --append [--sync all|new]]\n"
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
                    "Exit status: 0 downloaded and saved, 1 download or save failed, 2 wrong usage\n"
                    "(also: FILE.zvl exists without --append or --overwrite, or a question that\n"
                    "needs --sync could not be asked), 3 no instrument found, 4 the serial port\n"
                    "could not be opened, 5 incomplete (an object could not be read), 130 Ctrl+C.\n",
                    {{"--output", true, "-o"}, {"--append", false, ""}, {"--overwrite", false, ""}, {"--sync", true, ""}},
                    RunDownload});
    list.push_back({"delete-all", "delete every object on the instrument",
                    "Usage: sonarklink-cli [--port N] [--device PATH] delete-all --yes\n"
                    "Deletes all objects stored on the instrument.\n"
                    "  --yes   confirm (without it the question is asked on the terminal)\n",
                    {{"--yes", false, "-y"}}, RunDeleteAll});
    list.push_back({"reset-counter", "reset the instrument's object ID counter to 1",
                    "Usage: sonarklink-cli [--port N] [--device PATH] reset-counter --yes\n"
                    "Sets the instrument's object ID counter to 1 (after checking its clock and\n"
                    "data structure).\n"
                    "  --yes   confirm (without it the question is asked on the terminal)\n",
                    {{"--yes", false, "-y"}}, RunResetCounter});
    list.push_back({"set-clock", "set the instrument's clock to this computer's time",
                    "Usage: sonarklink-cli [--port N] [--device PATH] set-clock\n"
                    "Sets the clock of a Lab+ to the local time (a Lab has no clock to set).\n",
                    {}, RunSetClock});
}

}  // namespace cli
