#pragma once
// The byte side of a binary reply: what the status byte announces, the
// 4-byte header of an extended reply and its checksum. Pure functions, so
// tests and fuzzers feed bytes without a stream.

#include <cstdint>
#include <span>

#include "device/protocol/ErrorCode.h"

namespace Device {

inline constexpr int kMaxPayload = 47;          // request byte 0 is 0xC0 + n
inline constexpr std::uint8_t kFrameBase = 0xC0;
inline constexpr std::uint8_t kExtendedStatus = 0xEF;
inline constexpr std::uint8_t kFirstRefusal = 0xF0;
inline constexpr int kExtendedHeaderSize = 4;

/// Checksum bytes of kind K: 1, 2 or 4; every other kind has none.
int ChecksumSize(std::uint8_t kind);

struct SExtendedHeader {
    std::uint8_t kind = 0;      // K as sent
    std::uint32_t length = 0;   // L, data bytes
    int ChecksumBytes() const { return ChecksumSize(kind); }
    /// Data plus checksum bytes that follow the header.
    std::int64_t Total() const { return static_cast<std::int64_t>(length) + ChecksumBytes(); }
};

/// Reads K and the 24-bit little-endian L.
SExtendedHeader ParseExtendedHeader(std::span<const std::uint8_t, kExtendedHeaderSize> header);

/// Compares the checksum of kind K over `data` with the little-endian bytes
/// in `checksum` (which must hold ChecksumSize(K) bytes). A kind without
/// checksum always matches.
bool ChecksumMatches(std::uint8_t kind, std::span<const std::uint8_t> data, std::span<const std::uint8_t> checksum);

/// Appends the checksum of kind K over `data`, little-endian (nothing for a
/// kind without checksum). For building replies in tests and tools.
void AppendChecksum(std::uint8_t kind, std::span<const std::uint8_t> data, std::uint8_t* out);

struct SExtendedReply {
    NError_code result = ecCommunication;  // 0, 6 (short) or 13 (checksum)
    SExtendedHeader header;
    std::span<const std::uint8_t> data;    // the L data bytes (within the input)
};

/// Reads a complete extended reply as it follows the 0xEF status byte:
/// header, L data bytes, checksum. Fewer bytes than announced → 6; a
/// checksum that differs → 13. Bytes after the checksum are ignored.
SExtendedReply ReadExtendedReply(std::span<const std::uint8_t> bytes);

}  // namespace Device
