#pragma once
// The checksums of the instrument's extended replies. Pure functions.

#include <cstdint>
#include <span>

namespace Device {

/// CRC-8/MAXIM: reflected polynomial 0x31, initial value 0, no final XOR.
std::uint8_t Crc8Maxim(std::span<const std::uint8_t> data);
/// CRC-16/ARC: reflected polynomial 0x8005, initial value 0, no final XOR.
std::uint16_t Crc16Arc(std::span<const std::uint8_t> data);
/// CRC-32 of IEEE 802.3 (zlib, Ethernet): reflected, all ones in, complement out.
std::uint32_t Crc32(std::span<const std::uint8_t> data);

}  // namespace Device
