// sonarklink-cli: the program's instrument and project operations for
// people and scripts. Global options (anywhere on the line) select the
// serial port and how the program reports; the command decides the rest.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CliCommands.h"
#include "CliHelp.h"
#include "CliOutput.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/FastLink.h"

namespace {

using cli::exitOk;
using cli::exitUsage;

const std::vector<cli::SOptionSpec> kGlobalOptions = {
    {"--port", true, ""},     {"--device", true, ""},   {"--link-speed", true, ""}, {"--help", false, "-h"},
    {"--version", false, "-V"}, {"--quiet", false, "-q"}, {"--verbose", false, "-v"}, {"--trace", false, ""},
    {"--json", false, ""},    {"--archive", true, ""},
};

bool TakesValue(const std::string& arg)
{
    return arg == "--port" || arg == "--device" || arg == "--link-speed" || arg == "--archive";
}

// The arguments that are not values of the global options that take one.
std::vector<std::string> Words(const std::vector<std::string>& args)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") break;
        if (TakesValue(args[i])) {
            ++i;
            continue;
        }
        words.push_back(args[i]);
    }
    return words;
}

bool Given(const std::vector<std::string>& words, const char* name, const char* alias = nullptr)
{
    for (const std::string& w : words)
        if (w == name || (alias && w == alias)) return true;
    return false;
}

// The first argument that is neither an option nor the value of a global option.
std::size_t CommandIndex(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") return std::min(i + 1, args.size());
        if (TakesValue(args[i])) {
            ++i;
            continue;
        }
        if (args[i].empty() || args[i][0] != '-') return i;
    }
    return args.size();
}

// The overview for --help and for a line without a command.
int Overview(bool asked)
{
    if (asked) {
        cli::PrintOut(cli::OverviewText());
        return exitOk;
    }
    cli::Fail(std::string("no command given"));
    if (!cli::OutputMode().json) std::fputs(cli::OverviewText().c_str(), stderr);
    return cli::Finish(exitUsage);
}

// Every option any command knows, for taking bundled short options apart.
std::vector<cli::SOptionSpec> AllOptions()
{
    std::vector<cli::SOptionSpec> all = kGlobalOptions;
    for (const cli::SCommand& command : cli::Commands())
        all.insert(all.end(), command.options.begin(), command.options.end());
    return all;
}

int Run(const std::vector<std::string>& given)
{
    const std::vector<std::string> args = cli::SplitShortOptions(given, AllOptions());
    const std::vector<std::string> words = Words(args);
    // How to report is known before anything can go wrong.
    cli::SetOutputMode({Given(words, "--json"), Given(words, "--quiet", "-q"), Given(words, "--verbose", "-v"),
                        Given(words, "--trace")});
    if (Given(words, "--version", "-V")) {
        cli::PrintOut(cli::VersionText());
        return exitOk;
    }
    const std::size_t at = CommandIndex(args);
    if (at == args.size()) return Overview(Given(words, "--help", "-h"));
    const cli::SCommand* command = cli::FindCommand(args[at]);
    if (!command) return cli::UsageError("", "unknown command '" + args[at] + "'; 'sonarklink-cli --help' lists them");
    std::vector<std::string> rest(args.begin(), args.begin() + static_cast<long>(at));
    rest.insert(rest.end(), args.begin() + static_cast<long>(at) + 1, args.end());
    std::vector<cli::SOptionSpec> spec = kGlobalOptions;
    spec.insert(spec.end(), command->options.begin(), command->options.end());
    cli::CArgs parsed;
    if (!parsed.Parse(rest, spec)) return cli::UsageError(command->name, parsed.Error());
    if (parsed.Has("--help")) {
        cli::PrintOut(command->usage);
        return exitOk;
    }
    if (parsed.Has("--quiet") && parsed.Has("--verbose"))
        return cli::UsageError(command->name, "--quiet or --verbose, not both");
    cli::SGlobalOptions global;
    if (const auto port = parsed.Value("--port")) {
        const auto number = cli::ParseNumber(*port, 1, 256);
        if (!number) return cli::UsageError(command->name, "--port needs a port number from 1 to 256");
        global.port = static_cast<int>(*number);
    }
    global.device = parsed.Value("--device").value_or("");
    global.archive = parsed.Value("--archive");
    std::error_code missing;
    if (!global.device.empty() && !std::filesystem::exists(global.device, missing)) {
        // Said before any search, which would otherwise go on with the other ports.
        cli::Fail(Text::Format(Strings::Load(StringId::runDeviceMissing), {Text::FromUtf8(global.device)}));
        return cli::Finish(cli::exitPortUnavailable);
    }
    if (const auto speed = parsed.Value("--link-speed")) {
        global.linkSpeed = ParseTransferRate(*speed);
        if (!global.linkSpeed)
            return cli::UsageError(command->name, "--link-speed needs auto, 115200, 160000 or 200000");
    }
    return command->run(parsed, global);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const std::exception& e) {
        cli::Fail(std::string(e.what()));
        return cli::Finish(cli::exitFailed);
    }
}
