// sonark-sim: a virtual Sonark Lab / Lab+ on a pseudo-terminal, for trying
// the program without an instrument and for the project's integration tests.

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "CurveSlot.h"
#include "ObjectFactory.h"
#include "Options.h"
#include "ProtocolEngine.h"
#include "Pty.h"
#include "Server.h"
#include "StateFile.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void InstallSignals()
{
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;   // no restart: a blocking call returns and the loop sees the flag
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

// The demo objects carry fixed dates so that a seed always gives the same objects.
constexpr std::int64_t kDemoStart = 1709542800;   // 2024-03-04 09:00:00 wall clock

std::int64_t LocalWallClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::int64_t>(now) + local.tm_gmtoff;
}

sim::InstrumentState PrepareState(sim::SimOptions& o)
{
    namespace fs = std::filesystem;
    if (!o.statePath.empty() && fs::exists(o.statePath)) {
        sim::InstrumentState s = sim::LoadState(o.statePath);
        if (o.modelGiven && s.model != o.config.model)
            throw sim::StateFileError(o.statePath + " holds a " + (s.model == sim::Model::Lab ? "Lab" : "Lab+") +
                                      "; use a matching --model or another state file");
        o.config.model = s.model;
        sim::ApplyModelDefaults(o);
        if (o.objects > 0) sim::LogLine("--objects ignored: the state was loaded from " + o.statePath);
        return s;
    }
    sim::ApplyModelDefaults(o);
    const bool floatCurves = sim::FirmwareAtLeast(o.config.identity.firmware, 2, 2, 9);
    sim::InstrumentState s = sim::InstrumentState::Fresh(o.config.model, floatCurves);
    sim::ObjectFactory factory(o.config.model, o.config.structure23[0], o.config.seed);
    factory.AddDemoObjects(s, o.objects, o.samples, kDemoStart);
    if (!o.statePath.empty()) sim::SaveState(o.statePath, s);
    return s;
}

// Replaces an old link of ours but never a file or folder of the user.
bool MakeLink(const std::string& link, const std::string& target)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(link, ec))) fs::remove(link, ec);
    fs::create_symlink(target, link, ec);
    if (ec) sim::LogLine("cannot create link " + link + ": " + ec.message());
    return !ec;
}

}  // namespace

int main(int argc, char** argv)
{
    sim::ParseResult parsed = sim::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sonark-sim: %s\nTry 'sonark-sim --help'.\n", parsed.error.c_str());
        return 2;
    }
    sim::SimOptions& o = parsed.options;
    if (o.help) {
        std::fputs(sim::HelpText().c_str(), stdout);
        return 0;
    }
    try {
        sim::InstrumentState state = PrepareState(o);
        sim::Pty pty;
        // The link exists before the path is announced, so a reader of the
        // first line may use either.
        const bool linked = !o.linkPath.empty() && MakeLink(o.linkPath, pty.SlavePath());
        // Emptied before the path is announced, so a reader never sees an older run's rates.
        if (!o.rateLogPath.empty()) std::ofstream(o.rateLogPath, std::ios::trunc);
        std::printf("%s\n", pty.SlavePath().c_str());
        std::fflush(stdout);

        InstallSignals();
        sim::ProtocolEngine engine(o.config, state, LocalWallClock);
        sim::ServerOptions serverOptions{o.pace, o.strictBaud, o.verbose, o.byteTimeoutMs, o.statePath, o.rateLogPath};
        sim::Server server(pty, engine, state, serverOptions, [] { return g_stop != 0; });
        server.Run();

        if (linked) ::unlink(o.linkPath.c_str());
        return 0;
    } catch (const sim::StateFileError& e) {
        sim::LogLine(e.what());
    } catch (const std::exception& e) {
        sim::LogLine(e.what());
    }
    return 1;
}
