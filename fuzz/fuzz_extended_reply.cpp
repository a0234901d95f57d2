// Binary replies on arbitrary bytes: the pure extended-reply reader, and the
// command channel's Transact and Command reading the same bytes from a line
// (first byte: the caller's buffer size). Whatever the instrument sends,
// nothing is written past the buffer and the results are the documented ones.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "device/protocol/ExtendedReply.h"
#include "device/protocol/ZvCommands.h"
#include "streamio/IoStream.h"

namespace {

// A line that answers every request with the fuzz bytes, 7 bytes per read.
class ReplayLine : public StreamIO::CIoStream {
public:
    explicit ReplayLine(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Reopen() override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool SetTimeouts(int, int) override { return true; }
    void ClearInput() override {}
    int Read(void* buffer, int count) override
    {
        const std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(count), 7, bytes_.size() - pos_});
        std::copy_n(bytes_.begin() + static_cast<long>(pos_), n, static_cast<std::uint8_t*>(buffer));
        pos_ += n;
        return static_cast<int>(n);
    }
    int Write(const void*, int count) override { return count; }
    void Rewind() { pos_ = 0; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const auto reply = Device::ReadExtendedReply(bytes);
    if (reply.result == Device::ecSuccess && reply.data.size() != reply.header.length) std::abort();

    const std::size_t capacity = data[0];
    std::vector<std::uint8_t> buffer(capacity + 1, 0xA5);   // one guard byte
    ReplayLine line(bytes);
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
