#pragma once
// The master side of a pseudo-terminal in raw mode: the simulated
// instrument's end of the "cable". The program opens the slave path like a
// serial port. While nobody has the slave open the master reports a hang-up;
// Read then says so and the caller waits and tries again.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "Bytes.h"

namespace sim {

class Pty {
public:
    /// Opens and unlocks a new pseudo-terminal; throws std::system_error.
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    /// Path of the slave device, such as /dev/pts/7.
    const std::string& SlavePath() const { return slavePath_; }

    enum class ReadResult { Data, Timeout, NoPeer, Interrupted };
    /// Waits up to timeoutMs for bytes from the other side and appends them to out.
    /// NoPeer: nobody has the slave open (returned at once; the caller waits).
    ReadResult Read(Bytes& out, int timeoutMs);

    /// Writes bytes, waiting for room. Stops early, dropping the rest, when
    /// the other side closed the port, when it took nothing for stallMs, or
    /// when stop() returns true. Returns the number of bytes written.
    std::size_t Write(std::span<const std::uint8_t> bytes, int stallMs, const std::function<bool()>& stop);

    /// The bit rate the other side set on its end of the line; 0 if unknown.
    std::uint32_t PeerRate() const;

private:
    int fd_ = -1;
    std::string slavePath_;
};

}  // namespace sim
