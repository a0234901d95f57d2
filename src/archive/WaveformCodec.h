#pragma once
// How the archive keeps a waveform small: each sample as its difference
// from the one before (the first from the zero line 2048), folded so that
// small differences of either sign are small numbers, written in as few
// 7-bit groups as it needs, and the whole deflated with zlib. A received
// pulse changes little from one sample to the next, so most differences fit
// one byte before zlib sees them.
//
// Layout: one byte with the layout's number (1), then the zlib stream.
// Pure functions over buffers, any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Archive {

/// The samples packed as described above.
std::vector<std::uint8_t> PackWaveform(std::span<const std::uint16_t> samples);

/// The samples of a packed waveform; nothing when the bytes are damaged, of
/// another layout, or hold more than `maxSamples`.
std::optional<std::vector<std::uint16_t>> UnpackWaveform(std::span<const std::uint8_t> packed,
                                                         std::size_t maxSamples = 65535);

}  // namespace Archive
