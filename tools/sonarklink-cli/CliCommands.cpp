#include "CliCommands.h"

#include <cstdio>

namespace cli {

const std::vector<SCommand>& Commands()
{
    static const std::vector<SCommand> list = [] {
        std::vector<SCommand> all;
        AddInstrumentInfoCommands(all);
        AddInstrumentCommands(all);
        AddReadCommand(all);
        AddCurveCommands(all);
        AddInfoCommand(all);
        AddExportCommand(all);
        AddCurveLibraryCommands(all);
        AddUpdateCommands(all);
        return all;
    }();
    return list;
}

int UsageError(const std::string& command, const std::string& message)
{
    std::fprintf(stderr, "sonarklink-cli %s: %s\nTry 'sonarklink-cli %s --help'.\n", command.c_str(), message.c_str(),
                 command.c_str());
    return exitUsage;
}

void PrintOut(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
}

}  // namespace cli
