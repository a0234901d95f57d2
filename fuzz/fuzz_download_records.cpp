// The download parser on arbitrary instrument bytes. The first byte picks
// the model (bit 0: Lab+ blocks of 108 bytes, else 50); the rest is the
// reply. Every record must lie inside the input and every object must hold
// what its record holds; anything else aborts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/lab/DownloadParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t blockSize = (data[0] & 1) != 0 ? kLabPlusBlockSize : kLabBlockSize;
    const std::span<const std::uint8_t> reply(data + 1, size - 1);
    const std::uint8_t settings[kLabPlusSettingsSize] = {};
    const Device::TIdentity identity{u"Sonark Lab+", u"2.3.0", u"1", u"B", u"09020001", u""};

    const auto records = Device::SplitDownload(reply, blockSize);
    const std::uint8_t* end = reply.data() + reply.size();
    for (const auto& r : records) {
        if (r.block.size() != blockSize || r.block.data() < reply.data() || r.samples.data() + r.samples.size() > end) {
            std::abort();
        }
    }
    const auto objects = Device::ParseDownload(reply, blockSize, settings, identity);
    if (objects.size() != records.size()) std::abort();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].waveform.size() != records[i].samples.size() / 2) std::abort();
    }
    return 0;
}
