// Binary replies on arbitrary bytes: the pure extended-reply reader, and the
// command channel's Transact and Command reading the same bytes from a line
// (first byte: the caller's buffer size). Whatever the instrument sends,
// nothing is written past the buffer and the results are the documented ones.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ReplayLine.h"
#include "device/protocol/ExtendedReply.h"
#include "device/protocol/ZvCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const auto reply = Device::ReadExtendedReply(bytes);
    if (reply.result == Device::ecSuccess && reply.data.size() != reply.header.length) std::abort();

    const std::size_t capacity = data[0];
    std::vector<std::uint8_t> buffer(capacity + 1, 0xA5);   // one guard byte
    fuzz::CReplayLine line(bytes);
    Device::CZvCommands channel(line);
    int received = 0;
    const auto result = channel.Transact(17, {}, received, std::span(buffer).first(capacity), 100, 1000, nullptr);
    if (buffer[capacity] != 0xA5) std::abort();
    switch (result) {
    case Device::ecSuccess:
    case Device::ecBadArgument:
    case Device::ecCommunication:
    case Device::ecChecksum:
        if (received > static_cast<int>(capacity)) std::abort();
        break;
    case Device::ecBufferTooSmall: break;
    default: std::abort();
    }
    line.Rewind();
    const int command = channel.Command(17, 0, std::span(buffer).first(capacity), 100);
    if (buffer[capacity] != 0xA5 || command < 0 || command > 255) std::abort();
    return 0;
}
