#pragma once
// --trace: every byte on the instrument line, in hex on standard error, for
// support. Bytes going the same way on the same port are gathered into
// lines of 16, each "COM3 > 40 49 44 40 0D  |@ID@.|" ('>' sent, '<'
// received, printable ASCII beside the hex); a line ends when the direction
// or the port changes. The first line of a port names its device.

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "device/protocol/Trace.h"

namespace cli {

class CTracePrinter {
public:
    /// Installs itself as the channel's trace sink.
    CTracePrinter();
    /// Prints what is still gathered and removes the sink.
    ~CTracePrinter();
    CTracePrinter(const CTracePrinter&) = delete;
    CTracePrinter& operator=(const CTracePrinter&) = delete;

    /// Any thread.
    void Add(std::u16string_view line, Device::NTraceDirection direction, std::span<const std::uint8_t> bytes);

private:
    void FlushLocked();

    std::mutex lock_;
    std::u16string line_;
    std::u16string namedLine_;  // the last port whose device was named
    Device::NTraceDirection direction_ = Device::NTraceDirection::sent;
    std::vector<std::uint8_t> pending_;
};

/// One trace line: "COM3 > 40 49 44 40 0D  |@ID@.|" (at most 16 bytes).
std::string TraceLine(const std::string& port, Device::NTraceDirection direction, std::span<const std::uint8_t> bytes);

}  // namespace cli
