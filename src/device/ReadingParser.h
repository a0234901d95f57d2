#pragma once
// The reply of command 5, one remote reading: m (uint16), the measurement
// block (108 bytes for a Lab+, 50 for a Lab), then the waveform. Pure.

#include <cstdint>
#include <span>

#include "data/SonarkObject.h"

namespace Device {

/// Fills the block and the waveform of `object` from the reply's data
/// bytes. The block area is zeroed and gets what arrived of the block; the
/// waveform gets w = size - m - 2 bytes (when m < size), but never more
/// than arrived after the block: w / 2 little-endian samples, or with
/// eightBit w samples, each byte shifted left by 4 (0-4080, the range of the
/// 12-bit converter).
void ParseReading(std::span<const std::uint8_t> reply, std::size_t blockSize, bool eightBit, TSonarkObject& object);

}  // namespace Device
