// read: one remote reading appended to a project, as the live view takes it.
#include <filesystem>

#include "CliCommands.h"
#include "base/ByteOrder.h"
#include "base/Text.h"
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

constexpr int kReadingFailedText = 60101;
constexpr long kDefaultSamples = 1024;
constexpr int kAveragedPulses = 8;
const CVersion kAveragingFrom(2, 2, 0, 0);
constexpr std::size_t kBlockObjectId = 10;
constexpr std::size_t kSettingsCounter = 2;

// Remote mode is left whatever happens to the reading.
bool TakeReading(Device::CSonarkLabDevice& lab, const Device::SReadingRequest& request,
                 std::vector<TSonarkObject>& readings, TSonarkSettings& settings)
{
    if (!lab.ReadSettings(settings) || !lab.EnterRemoteMode()) return false;
    const bool ok = lab.TakeReadings(readings, request);
    lab.LeaveRemoteMode();
    return ok && !readings.empty();
}

// The instrument's settings go with the reading; a reading that starts a new
// object carries the next object ID, which is also the counter.
void CompleteReading(TSonarkObject& reading, const TSonarkSettings& settings, std::size_t settingsSize,
                     bool newObject)
{
    std::copy_n(settings.bytes.begin(), settingsSize, reading.settings.begin());
    std::uint32_t id = reading.ObjectId();
    if (newObject) ByteOrder::Put32(reading.block.data() + kBlockObjectId, ++id);
    ByteOrder::Put32(reading.settings.data() + kSettingsCounter, id);
}

int RunRead(const CArgs& args, const SGlobalOptions& global)
{
    const auto output = args.Value("--output");
    if (!output || output->empty()) return UsageError("read", "the project file is missing (-o FILE.zvl)");
    if (!args.Positionals().empty()) return UsageError("read", "unexpected argument " + args.Positionals()[0]);
    long samples = kDefaultSamples;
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
    if (!context.Connect()) return context.NotConnectedExit();
    Device::CSonarkLabDevice& lab = *context.Connection().GetLab();

    Device::SReadingRequest request;
    request.sampleCount = static_cast<std::uint16_t>(samples);
    request.newObject = args.Has("--new");
    request.pulsesAveraged = args.Has("--average") && lab.GetFirmwareVersion() >= kAveragingFrom ? kAveragedPulses : 1;
    std::vector<TSonarkObject> readings;
    TSonarkSettings settings;
    if (!TakeReading(lab, request, readings, settings)) {
        PrintError(Strings::Load(kReadingFailedText));
        return exitFailed;
    }
    readings.resize(1);
    CompleteReading(readings[0], settings, lab.SettingsSize(), request.newObject);
    if (lab.IsLabPlus()) doc.SetDataVersion(CVersion(2, 0, 0, 0));
    bool needRefresh = false;
    doc.AddObjects(readings, amAppend, false, true, needRefresh);
    if (!doc.WriteFile(path)) return exitFailed;
    PrintOut("Object " + std::to_string(readings[0].ObjectId()) + " with " +
             std::to_string(readings[0].waveform.size()) + " samples added; " +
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
