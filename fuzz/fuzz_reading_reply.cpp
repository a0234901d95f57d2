// The remote-reading parser on arbitrary instrument bytes. The first byte
// holds the options: bit 0 Lab+ (108-byte block, else 50), bit 1 8-bit
// samples, bits 2-4 the checksum bytes counted in the received count (0-4).
// The waveform must never hold more samples than the data can give.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/lab/ReadingParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    const std::size_t blockSize = (options & 1) != 0 ? kLabPlusBlockSize : kLabBlockSize;
    const bool eightBit = (options & 2) != 0;
    const std::size_t checksumBytes = ((options >> 2) & 7) % 5;
    const std::span<const std::uint8_t> reply(data + 1, size - 1);

    TSonarkObject object;
    Device::ParseReading(reply, reply.size() + checksumBytes, blockSize, eightBit, object);
    const std::size_t after = reply.size() > 2 + blockSize ? reply.size() - 2 - blockSize : 0;
    if (object.waveform.size() > (eightBit ? after : after / 2)) std::abort();
    for (const std::uint16_t s : object.waveform) {
        if (eightBit && s > 4080) std::abort();
    }
    return 0;
}
