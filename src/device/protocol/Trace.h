#pragma once
// The bytes on the instrument line, for support: every byte a command
// channel sends or receives is passed to one process-wide sink while one is
// installed (the command line's --trace prints them). Without a sink the
// channel pays one atomic load per transfer.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace Device {

enum class NTraceDirection { sent, received };

/// `line` is the stream's name (a port such as "COM3"). Called on the thread
/// that uses the channel: the device thread while searching, else the
/// instrument job's worker; the sink does its own locking.
using TraceSink =
    std::function<void(std::u16string_view line, NTraceDirection direction, std::span<const std::uint8_t> bytes)>;

/// Installs the sink; an empty function removes it. Any thread; install it
/// before instrument work starts and remove it after it ended.
void SetTraceSink(TraceSink sink);

/// Hands the bytes to the sink, when one is installed and `bytes` is not empty.
void TraceBytes(std::u16string_view line, NTraceDirection direction, std::span<const std::uint8_t> bytes);

}  // namespace Device
