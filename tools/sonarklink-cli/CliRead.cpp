// read: one remote reading appended to a project, as the live view takes it.
#include <filesystem>

#include "CliCommands.h"
#include "base/Text.h"

namespace cli {
namespace {

int RunRead(const CArgs& args, const SGlobalOptions& global)
{
    const auto output = args.Value("--output");
    if (!output || output->empty()) return UsageError("read", "the project file is missing (-o FILE.zvl)");
    if (!args.Positionals().empty()) return UsageError("read", "unexpected argument " + args.Positionals()[0]);
    long samples = SReadingOptions{}.samples;
    if (const auto text = args.Value("--samples")) {
        const auto n = ParseNumber(*text, 1, 65535);
        if (!n) return UsageError("read", "--samples needs a number from 1 to 65535");
        samples = *n;
    }
    const std::u16string path = Text::FromUtf8(*output);

    CCliContext context(global);
    CSonarkDoc& doc = context.Doc();
    std::error_code ec;
    if (std::filesystem::exists(*output, ec) && !doc.Open(path)) return exitFailed;

    SReadingOptions options;
    options.samples = static_cast<std::uint16_t>(samples);
    options.newObject = args.Has("--new");
    options.average = args.Has("--average");
    const SReadingResult reading = context.Run(context.Flows().TakeReading(options));
    if (reading.result == NFlowResult::notConnected) {
        context.ReportNoInstrument();
        return context.NotConnectedExit();
    }
    if (reading.result != NFlowResult::done) return context.ExitFor(reading.result);
    if (!doc.WriteFile(path)) return exitFailed;
    PrintOut("Object " + std::to_string(reading.object.ObjectId()) + " with " +
             std::to_string(reading.object.waveform.size()) + " samples added; " +
             std::to_string(doc.Objects().GetCount()) + " objects saved to " + *output + "\n");
    return exitOk;
}

}  // namespace

void AddReadCommand(std::vector<SCommand>& list)
{
    list.push_back({"read", "take one remote reading and add it to a project",
                    "Usage: sonarklink-cli [--port N] [--device PATH] read -o FILE.zvl [--samples N]\n"
                    "                      [--new] [--average]\n"
                    "Puts the instrument into remote mode, takes one reading with its waveform,\n"
                    "leaves remote mode and adds the reading to the project in FILE.zvl (created\n"
                    "when it does not exist), as the live view does.\n"
                    "  -o, --output FILE.zvl  the project file\n"
                    "  --samples N            waveform samples to take (default 1024)\n"
                    "  --new                  the instrument starts a new object with this reading\n"
                    "  --average              average 8 pulses (firmware 2.2.0 and later)\n",
                    {{"--output", true, "-o"}, {"--samples", true, ""}, {"--new", false, ""}, {"--average", false, ""}},
                    RunRead});
}

}  // namespace cli
