/*
 * Decodes one remote reading reply into an object's block and waveform.
 */
#include "device/lab/ReadingParser.h"

#include <algorithm>

#include "base/ByteOrder.h"

namespace Device {

void ParseReading(std::span<const std::uint8_t> reply, std::size_t received, std::size_t blockSize, bool eightBit,
                  TSonarkObject& object)
{
    constexpr std::size_t kHeader = 2;
    object.block.fill(0);
    object.waveform.clear();
    const std::size_t size = reply.size();
    if (size < kHeader) return;
    // The block is cut to what the object's area holds before that size fixes where the waveform
    // starts.
    blockSize = std::min(blockSize, object.block.size());
    const std::size_t m = ByteOrder::Get16(reply.data());
    const std::size_t blockBytes = std::min(blockSize, size - kHeader);
    std::copy_n(reply.begin() + kHeader, blockBytes, object.block.begin());

    // No waveform when m leaves no more than the two header bytes of the received count.
    if (m >= received || received - m <= kHeader) return;
    const std::size_t announced = received - m - kHeader;
    const std::size_t available = size > kHeader + blockSize ? size - kHeader - blockSize : 0;
    // Example: with a 50-byte block, 150 data bytes, received = 152 and m = 52, announced and
    // available are both 98, so 49 samples.
    const std::size_t bytes = std::min(announced, available);
    const std::uint8_t* p = reply.data() + kHeader + blockSize;
    if (eightBit) {
        object.waveform.resize(bytes);
        for (std::size_t i = 0; i < bytes; ++i) object.waveform[i] = static_cast<std::uint16_t>(p[i] << 4);
    } else {
        object.waveform.resize(bytes / 2);
        for (std::size_t i = 0; i < bytes / 2; ++i) object.waveform[i] = ByteOrder::Get16(p + 2 * i);
    }
}

}  // namespace Device
