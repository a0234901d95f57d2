/*
 * Builds the program's help texts and the help command. The overview is a fixed head, then one
 * line per registered command with its summary aligned in a column, then a fixed tail on the port
 * table, settings, output streams and exit codes. The version line joins four build-time version
 * numbers. The help command prints either the overview or one command's usage text from the
 * command list.
 */
#include "CliHelp.h"

#include <algorithm>

#include "CliCommands.h"

namespace cli {
namespace {

// The column at which summaries start, counted from the start of the line and including the two
// leading spaces.
constexpr std::size_t kNameColumn = 18;

// Ends with "Commands:" and a line end, so the command lines of OverviewText follow directly.
const char* const kHead =
    "Usage: sonarklink-cli [GLOBAL OPTIONS] COMMAND [OPTIONS]\n"
    "The instrument operations of Sonarklink on the command line: Sonark Lab and\n"
    "Lab+ on a serial port, projects (.zvl), text export and conversion curves.\n\n"
    "Global options (anywhere on the line):\n"
    "  --port N        search the instrument only on port N (COMn) of the port table\n"
    "  --device PATH   map a port to the device PATH (e.g. /dev/ttyUSB0) and use it\n"
    "                  (with --port N that port, else the first free number)\n"
    "                  Without them every port is searched and the first instrument\n"
    "                  is taken ('sonarklink-cli scan' shows what answers where).\n"
    "  --link-speed RATE\n"
    "                  link rate of downloads, deletes and curve transfers: auto\n"
    "                  (the fastest the instrument's firmware takes), 115200, 160000\n"
    "                  or 200000; back at 115200 after each. Default: auto, or\n"
    "                  115200 when the setting FastLink is 0\n"
    "  --archive URL   the measurement archive of the archive command: a file, or\n"
    "                  postgresql://HOST/DB (default: ArchiveUrl of the settings)\n"
    "  --json          results (and failures) as one JSON document on standard output\n"
    "  -q, --quiet     only warnings and failures on standard error\n"
    "  -v, --verbose   every step of the instrument search\n"
    "  --trace         every byte exchanged with the instrument, in hex, on standard\n"
    "                  error (for support)\n"
    "  -V, --version   show the program version\n"
    "  -h, --help      this text; 'help COMMAND' or 'COMMAND --help' explains one\n\n"
    "Commands:\n";

// Starts with a line end, which leaves a blank line after the command list.
const char* const kTail =
    "\nThe port table: the system's serial ports numbered from 1, overridden by the\n"
    "[SerialPorts] entries (COM3=/dev/ttyUSB0) of the settings file\n"
    "$XDG_CONFIG_HOME/Zelvar/Sonarklink.conf.\n"
    "The settings file is read, never written. Dates and times are shown in the\n"
    "date and time formats chosen there (DTFormat in [Settings]).\n"
    "Curve folder: $SONARKLINK_DATA_DIR/ConvCurves when set, else\n"
    "$XDG_DATA_HOME/Sonarklink/ConvCurves (~/.local/share/Sonarklink/ConvCurves).\n"
    "Results go to standard output; notes, progress (only on a terminal), warnings\n"
    "and failures to standard error. Failures begin with \"sonarklink-cli:\"; with\n"
    "--json they are the member \"error\": {\"code\", \"status\", \"message\"} of the\n"
    "document instead. Colour only on a terminal, never when NO_COLOR is set.\n\n"
    "Exit status, and the \"code\" of the JSON error:\n"
    "  0                     success\n"
    "  1    failed           the instrument or a file operation failed\n"
    "  2    usage            wrong usage; also: a file would be replaced without\n"
    "                        --overwrite, a question could not be asked, an object\n"
    "                        ID is not in the project, a setting is out of range\n"
    "  3    noInstrument     no instrument found: the port opened, nothing answered\n"
    "  4    portUnavailable  the serial port could not be opened: no such device,\n"
    "                        no permission (join the dialout group), or in use by\n"
    "                        another program\n"
    "  5    incomplete       the download was incomplete: an object could not be\n"
    "                        read; the objects before it were saved, nothing was\n"
    "                        deleted on the instrument\n"
    "  6    empty            the instrument holds no objects: the link worked,\n"
    "                        nothing was written\n"
    "  130  interrupted      stopped by Ctrl+C\n";

}  // namespace

std::string OverviewText()
{
    std::string text = kHead;
    // The lines follow the order of the registered command list.
    for (const SCommand& c : Commands()) {
        std::string name = "  " + c.name;
        // Pads the name to the column, but always leaves at least one space: "  help" (6
        // characters) becomes 18 characters, while a 20-character name becomes 21.
        name.resize(std::max(kNameColumn, name.size() + 1), ' ');
        text += name + c.summary + "\n";
    }
    return text + kTail;
}

std::string VersionText()
{
    return "sonarklink-cli " + std::to_string(SONARK_VERSION_MAJOR) + "." + std::to_string(SONARK_VERSION_MINOR) + "." +
           std::to_string(SONARK_VERSION_PATCH) + "." + std::to_string(SONARK_VERSION_TWEAK) + "\n";
}

namespace {

int RunHelp(const CArgs& args, const SGlobalOptions&)
{
    const auto& words = args.Positionals();
    // Help without a word prints the overview and succeeds.
    if (words.empty()) {
        PrintOut(OverviewText());
        return exitOk;
    }
    // More than one word is a usage error; an unknown command name is one too.
    if (words.size() > 1) return UsageError("help", "one command at a time");
    const SCommand* command = FindCommand(words[0]);
    if (!command) return UsageError("help", "unknown command '" + words[0] + "'");
    // Prints the same usage text that the command's own registration holds.
    PrintOut(command->usage);
    return exitOk;
}

}  // namespace

void AddHelpCommand(std::vector<SCommand>& list)
{
    // Registered with no options of its own.
    list.push_back({"help", "explain the program, or one command",
                    "Usage: sonarklink-cli help [COMMAND]\n"
                    "Shows the overview of the program, or what COMMAND does and its options.\n",
                    {}, RunHelp});
}

}  // namespace cli
