#pragma once
// The reply of command 5, one remote reading: m (uint16), the measurement
// block (108 bytes for a Lab+, 50 for a Lab), then the waveform. Pure.

#include <cstdint>
#include <span>

#include "device/lab/SonarkObject.h"

namespace Device {

/// Fills the block and the waveform of `object` from the reply's data bytes
/// (`reply`, without checksum) and the received count (data plus checksum
/// bytes, as Transact reports it). The block area is zeroed and gets what
/// arrived of the block. The waveform gets w = received - m - 2 bytes (when
/// m < received), but never more than the data holds after the block:
/// instruments that count the checksum in m and those that do not both give
/// exactly the waveform, and checksum bytes never become samples. w / 2
/// little-endian samples, or with eightBit w samples, each byte shifted left
/// by 4 (0-4080, the range of the 12-bit converter).
void ParseReading(std::span<const std::uint8_t> reply, std::size_t received, std::size_t blockSize, bool eightBit,
                  TSonarkObject& object);

}  // namespace Device
