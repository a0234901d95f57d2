/*
 * Keeps the one table of commands and the shared way commands report misuse. The table is filled
 * on first use by each group's Add function in turn, and FindCommand and RefuseArguments work from
 * it.
 */
#include "CliCommands.h"

#include <cstdio>

namespace cli {

const std::vector<SCommand>& Commands()
{
    // Built once, on the first call. The Add order is the order of the overview, and pointers from
    // FindCommand stay valid for the life of the program.
    static const std::vector<SCommand> list = [] {
        std::vector<SCommand> all;
        AddInstrumentInfoCommands(all);
        AddInstrumentCommands(all);
        AddRestoreLinkCommand(all);
        AddReadCommand(all);
        AddSettingsCommand(all);
        AddCurveCommands(all);
        AddInfoCommands(all);
        AddExtractCommand(all);
        AddPointsCommand(all);
        AddExportCommand(all);
        AddReportCommand(all);
        AddMapCommand(all);
        AddArchiveCommand(all);
        AddCurveLibraryCommands(all);
        AddUpdateCommands(all);
        AddHelpCommand(all);
        return all;
    }();
    return list;
}

const SCommand* FindCommand(const std::string& name)
{
    for (const SCommand& c : Commands())
        if (c.name == name) return &c;
    return nullptr;
}

int UsageError(const std::string& command, const std::string& message)
{
    Fail(command.empty() ? message : command + ": " + message);
    if (!OutputMode().json) {
        // Only text output gets this hint line on stderr.
        const std::string help = command.empty() ? "--help" : "help " + command;
        std::fprintf(stderr, "Try 'sonarklink-cli %s'.\n", help.c_str());
    }
    return Finish(exitUsage);
}

std::optional<int> RefuseArguments(const CArgs& args, const std::string& command)
{
    if (args.Positionals().empty()) return std::nullopt;
    return UsageError(command, "unexpected argument " + args.Positionals()[0]);
}

}  // namespace cli
