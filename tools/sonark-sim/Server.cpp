/*
 * Runs the simulator's serving loop. Each read from the pseudo-terminal is fed to the protocol
 * engine, and the engine's reply segments go out through a LineWriter at each segment's own rate.
 * Around that, the loop tracks whether the slave is open and drops half-received requests when the
 * line goes quiet or closes. It also saves the shared instrument state after the engine reports a
 * change, appends link-rate changes to a log file, and passes the engine's log lines to standard
 * error when verbose.
 */
#include "Server.h"

#include <cstdio>
#include <fstream>
#include <time.h>

#include "LineWriter.h"
#include "StateFile.h"

namespace sim {
namespace {

constexpr int kIdlePollMs = 200;
constexpr long kNoPeerRetryNs = 50'000'000;   // wait between checks while the port is closed

void SleepNoPeer()
{
    timespec t{0, kNoPeerRetryNs};
    ::nanosleep(&t, nullptr);
}

}  // namespace

void LogLine(const std::string& text) { std::fprintf(stderr, "sonark-sim: %s\n", text.c_str()); }

Server::Server(Pty& pty, ProtocolEngine& engine, const InstrumentState& state, ServerOptions options,
               std::function<bool()> stop)
    : pty_(pty), engine_(engine), state_(state), options_(std::move(options)), stop_(std::move(stop))
{
    loggedRate_ = engine_.LinkRate();
}

void Server::Run()
{
    LineWriter writer(pty_, options_.pace, stop_);
    while (!stop_()) {
        Bytes in;
        // In the middle of a request the wait is the byte timeout, so a stalled request gets
        // abandoned. When idle, the short poll keeps stop_ checked often.
        const int timeout = engine_.HasPartial() ? options_.byteTimeoutMs : kIdlePollMs;
        switch (pty_.Read(in, timeout)) {
        case Pty::ReadResult::NoPeer:
            // Nobody has the terminal open: the instrument's cable is unplugged.
            if (peerOpen_ && options_.verbose) LogLine("port closed by the program");
            peerOpen_ = false;
            // A closed port drops any half-received request, so the next program that opens it
            // starts from a clean state.
            engine_.AbortPartial();
            FlushLog();
            // The pause keeps the loop from spinning, because Read returns NoPeer at once while
            // the slave is closed.
            SleepNoPeer();
            continue;
        case Pty::ReadResult::Timeout:
            // A quiet line in the middle of a request abandons that request; a timeout with
            // nothing pending only flushes the log.
            if (engine_.HasPartial()) engine_.AbortPartial();
            FlushLog();
            continue;
        case Pty::ReadResult::Interrupted: continue;
        case Pty::ReadResult::Data: break;
        }
        // Reaching this point means bytes arrived, so the slave is open.
        if (!peerOpen_ && options_.verbose) LogLine("port in use");
        peerOpen_ = true;
        // With strictBaud, bytes received while the peer's rate differs from the engine's link
        // rate are logged and discarded without an answer.
        if (options_.strictBaud) {
            const std::uint32_t peer = pty_.PeerRate();
            if (peer != engine_.LinkRate()) {
                LogLine(std::to_string(in.size()) + " bytes garbled: the port is at " + std::to_string(peer) +
                        " baud, the instrument at " + std::to_string(engine_.LinkRate()));
                continue;
            }
        }
        for (OutSegment& segment : engine_.Feed(in)) {
            const std::size_t sent = writer.Send(segment.bytes, segment.rate);
            if (sent < segment.bytes.size() && options_.verbose)
                LogLine("reply cut after " + std::to_string(sent) + " bytes: the port was closed or not read");
        }
        // Runs after all reply segments have been written (see NoteRate's comment).
        NoteRate();
        // The file is rewritten only after the engine reports a change, not on every request.
        if (engine_.TakeStateChanged()) Save();
        FlushLog();
    }
}

void Server::Save()
{
    if (options_.statePath.empty()) return;
    try {
        SaveState(options_.statePath, state_);
    } catch (const StateFileError& e) {
        LogLine(std::string("state not saved: ") + e.what());
    }
}

// Written once the confirmation of the change has been sent, so a reader
// that got the confirmation finds the line.
void Server::NoteRate()
{
    const std::uint32_t rate = engine_.LinkRate();
    // loggedRate_ starts at the engine's rate at construction, so only later changes are appended,
    // one decimal rate per line.
    if (rate == loggedRate_) return;
    loggedRate_ = rate;
    if (options_.rateLogPath.empty()) return;
    std::ofstream log(options_.rateLogPath, std::ios::app);
    log << rate << "\n";
    if (!log.flush()) LogLine("rate not logged to " + options_.rateLogPath.string());
}

void Server::FlushLog()
{
    // The engine's lines are taken on every pass but printed only when verbose.
    for (const std::string& line : engine_.TakeLog())
        if (options_.verbose) LogLine(line);
}

}  // namespace sim
