/*
 * Prints the serial traffic that Device reports through its trace sink as hex dump lines on
 * standard error. CTracePrinter installs itself as the sink on construction and gathers bytes
 * under its mutex per port and direction. FlushLocked turns each batch into a TraceLine. The
 * destructor removes the sink and prints what is left.
 */
#include "CliTrace.h"

#include <cstdio>

#include "CliContext.h"
#include "base/Text.h"
#include "streamio/PortTable.h"
#include "streamio/Rs232Stream.h"

namespace cli {
namespace {

constexpr std::size_t kBytesPerLine = 16;

}  // namespace

std::string TraceLine(const std::string& port, Device::NTraceDirection direction, std::span<const std::uint8_t> bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    std::string ascii;
    for (std::uint8_t b : bytes) {
        hex += ' ';
        hex += kHex[b >> 4];
        hex += kHex[b & 0xF];
        ascii += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
    }
    // Pads the hex part to 48 characters, three per byte for 16 bytes, so the ASCII column lines
    // up. For example, 5 bytes give 15 characters and 33 blanks.
    hex.resize(3 * kBytesPerLine, ' ');
    return port + (direction == Device::NTraceDirection::sent ? " >" : " <") + hex + "  |" + ascii + "|";
}

CTracePrinter::CTracePrinter()
{
    Device::SetTraceSink([this](std::u16string_view line, Device::NTraceDirection direction,
                                std::span<const std::uint8_t> bytes) { Add(line, direction, bytes); });
}

CTracePrinter::~CTracePrinter()
{
    Device::SetTraceSink(nullptr);
    std::lock_guard guard(lock_);
    FlushLocked();
}

void CTracePrinter::Add(std::u16string_view line, Device::NTraceDirection direction,
                        std::span<const std::uint8_t> bytes)
{
    std::lock_guard guard(lock_);
    // A change of port or direction ends the gathered line, so one output line never mixes them.
    if (line != line_ || direction != direction_) {
        FlushLocked();
        line_ = line;
        direction_ = direction;
    }
    for (std::uint8_t b : bytes) {
        pending_.push_back(b);
        // A full 16-byte line is printed at once, and the rest of the bytes start a new one.
        if (pending_.size() == kBytesPerLine) FlushLocked();
    }
}

void CTracePrinter::FlushLocked()
{
    if (pending_.empty()) return;
    // Serial streams are named "\\.\COM3"; the port number is what people know.
    const auto port = StreamIO::CRs232Stream::PortNumber(line_);
    const std::u16string name = port ? Text::Format(u"COM%d", {*port}) : line_;
    // Names the device only when the port differs from the last one named. Alternating between two
    // ports therefore names each again at every switch.
    if (line_ != namedLine_) {
        namedLine_ = line_;
        std::fprintf(stderr, "trace: %s\n", Text::ToUtf8(port ? PortLabel(*port) : line_).c_str());
    }
    std::fprintf(stderr, "%s\n", TraceLine(Text::ToUtf8(name), direction_, pending_).c_str());
    std::fflush(stderr);
    pending_.clear();
}

}  // namespace cli
