// The extended-reply reader over complete byte sequences.
#include <gtest/gtest.h>

#include <vector>

#include "device/protocol/ExtendedReply.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The reply is the kind byte, the data length as 24 bits low byte first, the data, then
// ChecksumSize(kind) checksum bytes. Setting `corrupt` flips the low bit of the last byte, which
// is a checksum byte whenever the kind has one.
Bytes Extended(std::uint8_t kind, const Bytes& data, bool corrupt = false)
{
    Bytes out{kind, static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8),
              static_cast<std::uint8_t>(data.size() >> 16)};
    // Reserved first: GCC 12 sees the insert below as past the end (-Warray-bounds) otherwise.
    out.reserve(out.size() + data.size() + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::uint8_t checksum[4] = {};
    Device::AppendChecksum(kind, data, checksum);
    out.insert(out.end(), checksum, checksum + Device::ChecksumSize(kind));
    if (corrupt) out.back() ^= 0x01;
    return out;
}

TEST(ExtendedReply, ChecksumSizeOnlyForKinds124)
{
    // Only kinds 1, 2 and 4 carry a checksum, and its size equals the kind. All other kinds,
    // including 3 and 255, carry none.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 4}, {5, 0}, {8, 0}, {255, 0}};
    for (const auto& [kind, size] : cases) EXPECT_EQ(Device::ChecksumSize(static_cast<std::uint8_t>(kind)), size) << kind;
}

TEST(ExtendedReply, HeaderCarriesKindAnd24BitLength)
{
    // The length bytes come low byte first: 0x56, 0x34, 0x12 reads as 0x123456.
    const std::uint8_t header[4] = {2, 0x56, 0x34, 0x12};
    const auto h = Device::ParseExtendedHeader(header);
    EXPECT_EQ(h.kind, 2);
    EXPECT_EQ(h.length, 0x123456u);
    // For kind 2, whose checksum is two bytes, Total() is the length plus 2.
    EXPECT_EQ(h.Total(), 0x123456 + 2);
}

TEST(ExtendedReply, EveryChecksumKindReadsAndCatchesCorruption)
{
    const Bytes data{1, 2, 3, 4, 5, 250, 251};
    // Each checksummed kind must both accept its own checksum and reject one changed bit.
    for (const std::uint8_t kind : {1, 2, 4}) {
        const Bytes good = Extended(kind, data);
        const auto reply = Device::ReadExtendedReply(good);
        EXPECT_EQ(reply.result, Device::ecSuccess) << int(kind);
        EXPECT_EQ(Bytes(reply.data.begin(), reply.data.end()), data);
        EXPECT_EQ(Device::ReadExtendedReply(Extended(kind, data, true)).result, Device::ecChecksum) << int(kind);
    }
}

TEST(ExtendedReply, KindThreeHasNoChecksumBytes)
{
    // Kind 3 has 4 header bytes and 3 data bytes, with nothing after them.
    Bytes bytes = Extended(3, {9, 8, 7});
    ASSERT_EQ(bytes.size(), 4u + 3u);
    const auto reply = Device::ReadExtendedReply(bytes);
    EXPECT_EQ(reply.result, Device::ecSuccess);
    EXPECT_EQ(reply.data.size(), 3u);
}

TEST(ExtendedReply, ShortInputIsACommunicationFailure)
{
    const Bytes good = Extended(4, {1, 2, 3, 4, 5});
    // Every prefix shorter than the whole reply, the empty one included, fails as ecCommunication
    // and returns no data.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const auto reply = Device::ReadExtendedReply(std::span(good).first(cut));
        EXPECT_EQ(reply.result, Device::ecCommunication) << cut;
        EXPECT_TRUE(reply.data.empty());
    }
}

TEST(ExtendedReply, EmptyDataHasTheChecksumOfNothing)
{
    EXPECT_EQ(Device::ReadExtendedReply(Extended(2, {})).result, Device::ecSuccess);
    // Kind 4 with zero length is followed by four zero bytes, which this test takes as the
    // checksum of empty data.
    EXPECT_EQ(Device::ReadExtendedReply(Bytes{4, 0, 0, 0, 0, 0, 0, 0}).result, Device::ecSuccess);
}

}  // namespace
