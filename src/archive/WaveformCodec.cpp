#include "archive/WaveformCodec.h"

#include <zlib.h>

namespace Archive {
namespace {

constexpr std::uint8_t kLayout = 1;
constexpr std::uint16_t kZeroLine = 2048;
// The differences are mostly noise around the pulse: fast deflate keeps
// nearly all of what the slower levels find.
constexpr int kLevel = 1;

std::uint32_t Folded(int difference)
{
    return difference >= 0 ? static_cast<std::uint32_t>(difference) * 2
                           : static_cast<std::uint32_t>(-difference) * 2 - 1;
}

int Unfolded(std::uint32_t folded)
{
    return (folded & 1) != 0 ? -static_cast<int>((folded + 1) / 2) : static_cast<int>(folded / 2);
}

}  // namespace

std::vector<std::uint8_t> PackWaveform(std::span<const std::uint16_t> samples)
{
    std::vector<std::uint8_t> groups;
    groups.reserve(samples.size() + samples.size() / 4);
    int previous = kZeroLine;
    for (const std::uint16_t s : samples) {
        std::uint32_t v = Folded(static_cast<int>(s) - previous);
        previous = s;
        while (v >= 0x80) {
            groups.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        groups.push_back(static_cast<std::uint8_t>(v));
    }
    uLongf size = compressBound(static_cast<uLong>(groups.size()));
    std::vector<std::uint8_t> packed(1 + size);
    packed[0] = kLayout;
    if (compress2(packed.data() + 1, &size, groups.data(), static_cast<uLong>(groups.size()), kLevel) != Z_OK)
        return {};  // only when memory runs out; an empty result unpacks as nothing
    packed.resize(1 + size);
    return packed;
}

std::optional<std::vector<std::uint16_t>> UnpackWaveform(std::span<const std::uint8_t> packed, std::size_t maxSamples)
{
    if (packed.empty() || packed[0] != kLayout) return std::nullopt;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(packed.data() + 1);  // zlib's interface is not const; it only reads
    z.avail_in = static_cast<uInt>(packed.size() - 1);
    std::vector<std::uint16_t> samples;
    std::uint8_t chunk[4096];
    std::uint32_t value = 0;
    int shift = 0;
    int previous = kZeroLine;
    bool damaged = false;
    int status = Z_OK;
    while (status == Z_OK && !damaged) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const std::size_t n = sizeof chunk - z.avail_out;
        for (std::size_t i = 0; i < n && !damaged; ++i) {
            value |= static_cast<std::uint32_t>(chunk[i] & 0x7F) << shift;
            if ((chunk[i] & 0x80) != 0) {
                shift += 7;
                damaged = shift > 21;  // a sample's difference takes at most three groups
                continue;
            }
            const int sample = previous + Unfolded(value);
            damaged = sample < 0 || sample > 0xFFFF || samples.size() >= maxSamples;
            samples.push_back(static_cast<std::uint16_t>(sample));
            previous = sample;
            value = 0;
            shift = 0;
        }
        if (n == 0 && status == Z_OK && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (damaged || status != Z_STREAM_END || shift != 0) return std::nullopt;
    return samples;
}

}  // namespace Archive
