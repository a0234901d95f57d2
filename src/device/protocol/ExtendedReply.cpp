/*
 * Parses the extended reply that follows the status byte. The header gives kind K and a 24-bit
 * length L, and K selects CRC-8, CRC-16 or CRC-32 through ChecksumSize (1, 2 or 4 bytes). Any
 * other kind carries no checksum and always matches. ReadExtendedReply returns the data as a view
 * into the input.
 */
#include "device/protocol/ExtendedReply.h"

#include "base/ByteOrder.h"
#include "device/protocol/Crc.h"

namespace Device {

int ChecksumSize(std::uint8_t kind)
{
    return kind == 1 || kind == 2 || kind == 4 ? kind : 0;
}

SExtendedHeader ParseExtendedHeader(std::span<const std::uint8_t, kExtendedHeaderSize> header)
{
    return SExtendedHeader{header[0], ByteOrder::Get24(header.data() + 1)};
}

namespace {

std::uint32_t Compute(std::uint8_t kind, std::span<const std::uint8_t> data)
{
    switch (ChecksumSize(kind)) {
    case 1: return Crc8Maxim(data);
    case 2: return Crc16Arc(data);
    case 4: return Crc32(data);
    default: return 0;
    }
}

}  // namespace

bool ChecksumMatches(std::uint8_t kind, std::span<const std::uint8_t> data, std::span<const std::uint8_t> checksum)
{
    const int size = ChecksumSize(kind);
    if (size == 0) return true;
    if (checksum.size() < static_cast<std::size_t>(size)) return false;
    const std::uint32_t expected = Compute(kind, data);
    std::uint32_t got = 0;
    // Assembles the received checksum little-endian, e.g. bytes 0x34, 0x12 give 0x1234.
    for (int i = 0; i < size; ++i) got |= static_cast<std::uint32_t>(checksum[i]) << (8 * i);
    return got == expected;
}

void AppendChecksum(std::uint8_t kind, std::span<const std::uint8_t> data, std::uint8_t* out)
{
    const std::uint32_t value = Compute(kind, data);
    for (int i = 0; i < ChecksumSize(kind); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

SExtendedReply ReadExtendedReply(std::span<const std::uint8_t> bytes)
{
    SExtendedReply reply;
    if (bytes.size() < kExtendedHeaderSize) return reply;
    reply.header = ParseExtendedHeader(bytes.first<kExtendedHeaderSize>());
    const auto body = bytes.subspan(kExtendedHeaderSize);
    // With K=2 and L=10, at least 12 bytes must follow the header, or the result stays
    // ecCommunication.
    if (static_cast<std::int64_t>(body.size()) < reply.header.Total()) return reply;
    reply.data = body.first(reply.header.length);
    // Any bytes after the checksum are left out of both views.
    const auto checksum = body.subspan(reply.header.length, static_cast<std::size_t>(reply.header.ChecksumBytes()));
    reply.result = ChecksumMatches(reply.header.kind, reply.data, checksum) ? ecSuccess : ecChecksum;
    return reply;
}

}  // namespace Device
