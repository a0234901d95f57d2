#pragma once
// How the archive keeps a waveform small: each sample as its difference
// from the one before (the first from the zero line 2048), folded so that
// small differences of either sign are small numbers, and Rice-coded in
// blocks of 32: each block names the number of low bits k its numbers keep
// as they are, the rest of each number is counted out in ones ended by a
// zero. A received pulse changes little from one sample to the next, so
// most numbers take three to five bits. A number whose count would pass 31
// ones is written after 32 ones in full (17 bits).
//
// This is several times faster than deflate on such samples (which finds
// few repeats in noise and codes them with one table for the whole
// waveform) and smaller, as each block gets its own k.
//
// Layout: byte 2 (the layout's number), the sample count in 7-bit groups
// (low first), then the blocks: k in 5 bits, then the block's numbers;
// bits fill each byte from its highest bit; the last byte is filled with
// zeros. Then the samples' CRC-32 (SamplesCrc), which a damaged waveform
// fails. Pure functions over buffers, any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Archive {

/// The samples packed as described above.
std::vector<std::uint8_t> PackWaveform(std::span<const std::uint16_t> samples);

/// The CRC-32 of the samples as little-endian words: the last four bytes
/// of their packed form (little-endian).
std::uint32_t SamplesCrc(std::span<const std::uint16_t> samples);

/// The samples of a packed waveform; nothing when the bytes are damaged, of
/// another layout, or hold more than `maxSamples`.
std::optional<std::vector<std::uint16_t>> UnpackWaveform(std::span<const std::uint8_t> packed,
                                                         std::size_t maxSamples = 65535);

}  // namespace Archive
