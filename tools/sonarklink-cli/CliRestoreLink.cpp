// restore-link: waits until the instrument has finished sending and brings
// it back to 115200; run in the background after Ctrl+C at a fast link.
#include "CliRestoreLink.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>

#include <fcntl.h>
#include <spawn.h>

#include "CliCommands.h"
#include "device/lab/LinkRate.h"
#include "device/lab/SonarkLabDevice.h"
#include "session/FastLink.h"
#include "streamio/FileException.h"
#include "streamio/Rs232Stream.h"

extern char** environ;

namespace cli {
namespace {

// A gap this long in the bytes ends the instrument's reply.
constexpr int kQuietMs = 300;
// The longest reply: the largest download at the slowest fast rate.
constexpr auto kLongestReply = std::chrono::minutes(5);
constexpr int kSearches = 3;

// Reads the port at `rate` until no byte comes for kQuietMs; false when the
// port cannot be opened or the line never falls quiet.
bool WaitForQuietLine(int port, int rate)
{
    Device::CSonarkLabDevice lab;  // for the instrument's serial settings
    StreamIO::SRs232Settings settings = *lab.GetSerialSettings();
    settings.baudRate = static_cast<std::uint32_t>(rate);
    try {
        StreamIO::CRs232Stream stream(port, StreamIO::ioRead | StreamIO::ioWrite, &settings);
        if (!stream.SetTimeouts(kQuietMs, kQuietMs)) return false;
        std::array<std::uint8_t, 4096> sink{};
        const auto end = std::chrono::steady_clock::now() + kLongestReply;
        while (std::chrono::steady_clock::now() < end)
            if (stream.Read(sink.data(), static_cast<int>(sink.size())) <= 0) return true;
    } catch (const StreamIO::CFileException&) {
    }
    return false;
}

int RunRestoreLink(const CArgs& args, const SGlobalOptions& global)
{
    if (const auto refused = RefuseArguments(args, "restore-link")) return *refused;
    int rate = Device::kFastLinkSpeed;
    if (const auto from = args.Value("--from")) {
        const std::optional<int> parsed = ParseTransferRate(*from);
        if (!parsed || *parsed == Device::kDefaultLinkSpeed)
            return UsageError("restore-link", "--from takes 160000, 200000 or auto");
        if (*parsed != kTransferRateAuto) rate = *parsed;
    }
    CCliContext context(global);
    if (context.SearchPort() <= 0) return UsageError("restore-link", "give the instrument's port (--device or --port)");
    WaitForQuietLine(context.SearchPort(), rate);
    // The search finds an instrument left at a fast rate and brings it back
    // to 115200 (the session's end says goodbye there). The first search
    // may still meet the tail of the reply, so it is tried again.
    for (int search = 0; search < kSearches; ++search)
        if (context.Run(context.Instrument().Connect())) return exitOk;
    context.ReportNoInstrument();
    return Finish(context.NotConnectedExit());
}

// posix_spawn's two option sets, destroyed with their scope.
class CSpawnOptions {
public:
    CSpawnOptions()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attr_);
    }
    ~CSpawnOptions()
    {
        posix_spawnattr_destroy(&attr_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    CSpawnOptions(const CSpawnOptions&) = delete;
    CSpawnOptions& operator=(const CSpawnOptions&) = delete;

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

}  // namespace

std::optional<pid_t> StartLinkRestore(const std::string& device, int rate)
{
    CSpawnOptions options;
    posix_spawn_file_actions_addopen(&options.actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&options.actions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&options.actions_, 2, "/dev/null", O_WRONLY, 0);
    // A session of its own: the terminal's Ctrl+C and hang-up no longer
    // reach it, and the shell does not wait for it.
    sigset_t none;
    sigset_t reset;
    sigemptyset(&none);
    sigemptyset(&reset);
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) sigaddset(&reset, signal);
    posix_spawnattr_setsigmask(&options.attr_, &none);
    posix_spawnattr_setsigdefault(&options.attr_, &reset);
    posix_spawnattr_setflags(&options.attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "sonarklink-cli";
    std::string deviceOption = "--device";
    std::string devicePath = device;
    std::string command = "restore-link";
    std::string fromOption = "--from";
    std::string fromRate = std::to_string(rate);
    char* argv[] = {program.data(), deviceOption.data(), devicePath.data(), command.data(),
                    fromOption.data(), fromRate.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", &options.actions_, &options.attr_, argv, environ) != 0) return std::nullopt;
    return pid;
}

void AddRestoreLinkCommand(std::vector<SCommand>& list)
{
    list.push_back({"restore-link", "wait until the instrument stops sending, then set its link back to 115200",
                    "Usage: sonarklink-cli (--device PATH | --port N) restore-link [--from RATE]\n"
                    "Reads the port until the instrument has finished sending (up to 5 minutes), then\n"
                    "finds it at any rate and sets its link back to 115200 baud. The program starts\n"
                    "this itself in the background when Ctrl+C stops a transfer at a fast link.\n"
                    "  --from RATE  the rate the instrument sends at: 160000, 200000 (default) or auto\n",
                    {{"--from", true, ""}}, RunRestoreLink});
}

}  // namespace cli
