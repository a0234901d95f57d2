#pragma once
// Framing of binary replies: a status byte, a short reply (count byte and up
// to 238 data bytes) or an extended reply (0xEF, checksum kind, 24-bit length,
// data, checksum little-endian).

#include <cstdint>
#include <span>

#include "Bytes.h"

namespace sim {

inline constexpr std::uint8_t kExtended = 0xEF;
inline constexpr std::size_t kMaxShort = 0xEE;
inline constexpr std::size_t kMaxExtended = 0xFFFFFF;

/// One status byte: 0 success, 0xF0-0xFF refusal.
Bytes StatusFrame(std::uint8_t status);
/// Count byte plus data; data holds 1 to 238 bytes.
Bytes ShortFrame(std::span<const std::uint8_t> data);
/// Extended reply with checksum kind `kind` (1, 2, 4; other values: none).
/// corrupt flips the checksum so that it no longer matches.
Bytes ExtendedFrame(std::span<const std::uint8_t> data, int kind, bool corrupt);

}  // namespace sim
