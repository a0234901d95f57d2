#pragma once
// The three checksums of the instrument's extended replies, each over the
// data bytes only. All three are table driven: a download can be 2 MB.

#include <cstddef>
#include <cstdint>
#include <span>

namespace sim {

/// CRC-8/MAXIM: reflected polynomial 0x31, initial 0, no final XOR.
std::uint8_t Crc8Maxim(std::span<const std::uint8_t> data);
/// CRC-16/ARC: reflected polynomial 0x8005, initial 0, no final XOR.
std::uint16_t Crc16Arc(std::span<const std::uint8_t> data);
/// CRC-32 (IEEE 802.3, zlib): reflected 0x04C11DB7, initial and final XOR all ones.
std::uint32_t Crc32(std::span<const std::uint8_t> data);

/// The checksum of kind k (1, 2 or 4 bytes) as a number; 0 for any other kind.
std::uint32_t ChecksumOfKind(int kind, std::span<const std::uint8_t> data);
/// Number of checksum bytes that follow the data for kind k: k for 1, 2 and 4, else 0.
int ChecksumWidth(int kind);

}  // namespace sim
