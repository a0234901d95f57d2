// sonarklink-cli: the program's instrument and project operations for
// scripts and tests. Global options select the serial port; the command
// decides the rest.
#include <cstdio>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "session/FastLink.h"

namespace {

using cli::exitOk;
using cli::exitUsage;

const std::vector<cli::SOptionSpec> kGlobalOptions = {
    {"--port", true, ""},
    {"--device", true, ""},
    {"--link-speed", true, ""},
    {"--help", false, "-h"},
};

std::string Overview()
{
    std::string text =
        "Usage: sonarklink-cli [--port N] [--device PATH] [--link-speed RATE] COMMAND [OPTIONS]\n"
        "The instrument operations of Sonarklink on the command line: Sonark Lab and\n"
        "Lab+ on a serial port, projects (.zvl), text export and conversion curves.\n\n"
        "Global options:\n"
        "  --port N       search the instrument only on port N (COMn) of the port table\n"
        "  --device PATH  map a port to the device PATH (e.g. /dev/ttyUSB0) and use it\n"
        "                 (with --port N that port, else the first free number)\n"
        "  Without them every port is searched and the first instrument is taken.\n"
        "  --link-speed RATE\n"
        "                 link rate of downloads, deletes and curve transfers: auto\n"
        "                 (the fastest the instrument's firmware takes), 115200, 160000\n"
        "                 or 200000; back at 115200 after each. Default: auto, or\n"
        "                 115200 when the setting FastLink is 0\n"
        "  --version      show the program version\n"
        "  --help         this text; COMMAND --help shows the command's options\n\n"
        "Commands:\n";
    for (const cli::SCommand& c : cli::Commands()) {
        std::string name = "  " + c.name;
        name.resize(18, ' ');
        text += name + c.summary + "\n";
    }
    text +=
        "\nThe port table: the system's serial ports numbered from 1, overridden by the\n"
        "[SerialPorts] entries (COM3=/dev/ttyUSB0) of $XDG_CONFIG_HOME/Zelvar/Sonarklink.conf.\n"
        "The settings file is read, never written.\n"
        "Curve folder: $SONARKLINK_DATA_DIR/ConvCurves when set, else\n"
        "$XDG_DATA_HOME/Sonarklink/ConvCurves (~/.local/share/Sonarklink/ConvCurves).\n\n"
        "Exit status: 0 success, 1 instrument or file operation failed, 2 wrong usage\n"
        "(also: an existing file would be replaced without --overwrite, or a question\n"
        "could not be asked), 3 no instrument found (the port opened, nothing answered),\n"
        "4 the serial port could not be opened (no such device, no permission - join the\n"
        "dialout group -, or in use by another program), 5 the download was incomplete\n"
        "(an object could not be read; the objects before it were saved), 130 stopped by\n"
        "Ctrl+C (nothing written).\n";
    return text;
}

const cli::SCommand* FindCommand(const std::string& name)
{
    for (const cli::SCommand& c : cli::Commands())
        if (c.name == name) return &c;
    return nullptr;
}

// The first argument that is neither an option nor the value of a global option.
std::size_t CommandIndex(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port" || args[i] == "--device" || args[i] == "--link-speed") {
            ++i;
            continue;
        }
        if (args[i].empty() || args[i][0] != '-') return i;
    }
    return args.size();
}

int Run(const std::vector<std::string>& args)
{
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("sonarklink-cli %d.%d.%d.%d\n", SONARK_VERSION_MAJOR, SONARK_VERSION_MINOR,
                    SONARK_VERSION_PATCH, SONARK_VERSION_TWEAK);
        return exitOk;
    }
    const std::size_t at = CommandIndex(args);
    if (at == args.size()) {
        const bool help = !args.empty() && (args[0] == "--help" || args[0] == "-h");
        std::fputs(Overview().c_str(), help ? stdout : stderr);
        return help ? exitOk : exitUsage;
    }
    const cli::SCommand* command = FindCommand(args[at]);
    if (!command) {
        std::fprintf(stderr, "sonarklink-cli: unknown command '%s'\n\n%s", args[at].c_str(), Overview().c_str());
        return exitUsage;
    }
    std::vector<std::string> rest(args.begin(), args.begin() + static_cast<long>(at));
    rest.insert(rest.end(), args.begin() + static_cast<long>(at) + 1, args.end());
    std::vector<cli::SOptionSpec> spec = kGlobalOptions;
    spec.insert(spec.end(), command->options.begin(), command->options.end());
    cli::CArgs parsed;
    if (!parsed.Parse(rest, spec)) return cli::UsageError(command->name, parsed.Error());
    if (parsed.Has("--help")) {
        std::fputs(command->usage.c_str(), stdout);
        return exitOk;
    }
    cli::SGlobalOptions global;
    if (const auto port = parsed.Value("--port")) {
        const auto number = cli::ParseNumber(*port, 1, 256);
        if (!number) return cli::UsageError(command->name, "--port needs a port number from 1 to 256");
        global.port = static_cast<int>(*number);
    }
    global.device = parsed.Value("--device").value_or("");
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
        std::fprintf(stderr, "sonarklink-cli: %s\n", e.what());
        return cli::exitFailed;
    }
}
