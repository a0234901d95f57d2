#pragma once
// Sends reply bytes over the pseudo-terminal, optionally paced at the link
// rate: each byte takes 10 bit times (start, 8 data, stop), as on the real
// serial line. Pacing uses absolute deadlines on the monotonic clock, so
// sleeping late never adds up over a long reply.

#include <cstdint>
#include <functional>
#include <span>

#include "Pty.h"

namespace sim {

class LineWriter {
public:
    LineWriter(Pty& pty, bool pace, std::function<bool()> stop);

    /// Sends bytes at rate (bits per second); returns the bytes written.
    std::size_t Send(std::span<const std::uint8_t> bytes, std::uint32_t rate);

private:
    std::size_t SendPaced(std::span<const std::uint8_t> bytes, std::uint32_t rate);

    Pty& pty_;
    bool pace_;
    std::function<bool()> stop_;
    std::int64_t lineFreeNs_ = 0;   // when the last paced byte has left the wire
};

/// Monotonic clock in nanoseconds.
std::int64_t MonotonicNs();

}  // namespace sim
