/*
 * Builds the byte layout of each of the three reply forms; the callers choose the form and keep to
 * the size limits in the header.
 */
#include "ReplyFrame.h"

#include "Crc.h"

namespace sim {

Bytes StatusFrame(std::uint8_t status) { return Bytes{status}; }

Bytes ShortFrame(std::span<const std::uint8_t> data)
{
    Bytes out;
    out.reserve(data.size() + 1);
    // The count byte is data.size() cast to 8 bits.
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes ExtendedFrame(std::span<const std::uint8_t> data, int kind, bool corrupt)
{
    const int width = ChecksumWidth(kind);
    Bytes out;
    // The frame is 5 header bytes, then the data, then ChecksumWidth(kind) checksum bytes.
    out.reserve(5 + data.size() + static_cast<std::size_t>(width));
    out.push_back(kExtended);
    out.push_back(static_cast<std::uint8_t>(kind));
    Append(out, data.size(), 3);
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = ChecksumOfKind(kind, data);
    // The fault changes only the bits of the computed checksum, so the frame length stays the
    // same.
    if (corrupt) crc ^= 0xA5A5A5A5u;
    Append(out, crc, width);
    return out;
}

}  // namespace sim
