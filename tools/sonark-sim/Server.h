#pragma once
// The serving loop: bytes from the pseudo-terminal into the protocol engine,
// its replies back out (paced when asked), the state saved after changes.

#include <filesystem>
#include <functional>

#include "InstrumentState.h"
#include "ProtocolEngine.h"
#include "Pty.h"

namespace sim {

struct ServerOptions {
    bool pace = false;
    bool strictBaud = false;
    bool verbose = false;
    int byteTimeoutMs = 1000;
    std::filesystem::path statePath;   // empty: nothing is saved
    std::filesystem::path rateLogPath; // empty: rate changes are not written down
};

class Server {
public:
    Server(Pty& pty, ProtocolEngine& engine, const InstrumentState& state, ServerOptions options,
           std::function<bool()> stop);

    /// Serves until stop() returns true.
    void Run();

private:
    void Serve(const Bytes& in);
    void Save();
    void FlushLog();
    void NoteRate();

    Pty& pty_;
    ProtocolEngine& engine_;
    const InstrumentState& state_;
    ServerOptions options_;
    std::function<bool()> stop_;
    bool peerOpen_ = false;
    std::uint32_t loggedRate_ = 0;
};

/// One line "sonark-sim: text" on standard error.
void LogLine(const std::string& text);

}  // namespace sim
