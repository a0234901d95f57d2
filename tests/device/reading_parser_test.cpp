// The remote-reading reply: block, waveform start, 8- and 16-bit samples,
// and the waveform bounded by the data that arrived.
#include <gtest/gtest.h>

#include <vector>

#include "base/ByteOrder.h"
#include "device/lab/ReadingParser.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Reply(std::uint16_t m, std::size_t blockSize, const Bytes& wave)
{
    Bytes r(2 + blockSize, 0);
    ByteOrder::Put16(r.data(), m);
    r[2] = 0x21;
    r[2 + blockSize - 1] = 0x77;
    // Reserved first: GCC 12 sees the insert below as past the end (-Warray-bounds) otherwise.
    r.reserve(r.size() + wave.size());
    r.insert(r.end(), wave.begin(), wave.end());
    return r;
}

TEST(ReadingParser, WaveformStartsAfterTheBlockOfEachModel)
{
    for (const std::size_t n : {std::size_t{50}, std::size_t{108}}) {
        const Bytes reply = Reply(static_cast<std::uint16_t>(n), n, {0x00, 0x08, 0x34, 0x12});
        TSonarkObject o;
        Device::ParseReading(reply, reply.size(), n, false, o);
        EXPECT_EQ(o.block[0], 0x21);
        EXPECT_EQ(o.block[n - 1], 0x77);
        EXPECT_EQ(o.waveform, (std::vector<std::uint16_t>{0x0800, 0x1234})) << n;
    }
}

TEST(ReadingParser, EightBitSamplesAreShiftedToTwelveBitRange)
{
    const Bytes reply = Reply(108, 108, {0x00, 0x80, 0xFF});
    TSonarkObject o;
    Device::ParseReading(reply, reply.size(), 108, true, o);
    EXPECT_EQ(o.waveform, (std::vector<std::uint16_t>{0, 2048, 4080}));
}

TEST(ReadingParser, MEqualToTheReceivedCountMeansNoWaveform)
{
    const Bytes reply = Reply(0, 108, {1, 2, 3, 4});
    TSonarkObject o;
    Device::ParseReading(reply, reply.size(), 108, false, o);
    ASSERT_FALSE(o.waveform.empty());
    Bytes same = reply;
    ByteOrder::Put16(same.data(), static_cast<std::uint16_t>(same.size()));
    Device::ParseReading(same, same.size(), 108, false, o);
    EXPECT_TRUE(o.waveform.empty());
    EXPECT_EQ(o.block[0], 0x21);
}

// m may or may not count the checksum that closes the reply: either way
// the waveform is exactly what follows the block, and checksum bytes never
// become samples.
TEST(ReadingParser, ChecksumBytesNeverBecomeSamples)
{
    const Bytes wave{1, 0, 2, 0, 3, 0};
    for (const int checksumBytes : {0, 1, 2, 4}) {
        for (const int mCountsChecksum : {0, 1}) {
            const auto m = static_cast<std::uint16_t>(108 + mCountsChecksum * checksumBytes);
            const Bytes data = Reply(m, 108, wave);
            TSonarkObject o;
            Device::ParseReading(data, data.size() + static_cast<std::size_t>(checksumBytes), 108, false, o);
            EXPECT_EQ(o.waveform, (std::vector<std::uint16_t>{1, 2, 3})) << checksumBytes << " " << mCountsChecksum;
        }
    }
}

TEST(ReadingParser, SmallMNeverReadsPastTheData)
{
    const Bytes reply = Reply(2, 108, {1, 0, 2, 0});   // announces far more waveform than arrived
    TSonarkObject o;
    Device::ParseReading(reply, reply.size(), 108, false, o);
    EXPECT_EQ(o.waveform, (std::vector<std::uint16_t>{1, 2}));
}

TEST(ReadingParser, TruncatedBlockIsZeroFilled)
{
    const Bytes reply{108, 0, 0x21, 0x05};
    TSonarkObject o;
    o.block.fill(0xCC);
    o.waveform = {9, 9};
    Device::ParseReading(reply, reply.size(), 108, false, o);
    EXPECT_EQ(o.block[0], 0x21);
    EXPECT_EQ(o.block[1], 0x05);
    EXPECT_EQ(o.block[2], 0);
    EXPECT_TRUE(o.waveform.empty());
    Device::ParseReading(Bytes{1}, 1, 108, false, o);
    EXPECT_EQ(o.block[0], 0);
}

}  // namespace
