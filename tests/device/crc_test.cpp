// Checksums against the catalogued check values ("123456789") and a few
// properties a table error would break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/protocol/Crc.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Crc, CheckValuesOfTheCatalogue)
{
    const auto check = Bytes("123456789");
    EXPECT_EQ(Device::Crc8Maxim(check), 0xA1);
    EXPECT_EQ(Device::Crc16Arc(check), 0xBB3D);
    EXPECT_EQ(Device::Crc32(check), 0xCBF43926u);
}

TEST(Crc, EmptyInputGivesTheInitialValueAfterTheFinalStep)
{
    EXPECT_EQ(Device::Crc8Maxim({}), 0);
    EXPECT_EQ(Device::Crc16Arc({}), 0);
    EXPECT_EQ(Device::Crc32({}), 0u);
}

// A reflected CRC with no final XOR has residue 0 over data plus its own
// little-endian CRC: exercises every table entry the data reaches.
TEST(Crc, DataFollowedByItsOwnChecksumLeavesNoResidue)
{
    std::vector<std::uint8_t> data(256);
    for (int i = 0; i < 256; ++i) data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 3);
    auto with8 = data;
    with8.push_back(Device::Crc8Maxim(data));
    EXPECT_EQ(Device::Crc8Maxim(with8), 0);
    auto with16 = data;
    const std::uint16_t crc16 = Device::Crc16Arc(data);
    with16.push_back(static_cast<std::uint8_t>(crc16));
    with16.push_back(static_cast<std::uint8_t>(crc16 >> 8));
    EXPECT_EQ(Device::Crc16Arc(with16), 0);
    // CRC-32 with its final complement has the fixed residue 0x2144DF1C.
    auto with32 = data;
    const std::uint32_t crc32 = Device::Crc32(data);
    for (int i = 0; i < 4; ++i) with32.push_back(static_cast<std::uint8_t>(crc32 >> (8 * i)));
    EXPECT_EQ(Device::Crc32(with32), 0x2144DF1Cu);
}

TEST(Crc, SingleBitChangesAreSeen)
{
    auto data = Bytes("Sonark Lab+ download");
    const auto c8 = Device::Crc8Maxim(data);
    const auto c16 = Device::Crc16Arc(data);
    const auto c32 = Device::Crc32(data);
    data[5] ^= 0x10;
    EXPECT_NE(Device::Crc8Maxim(data), c8);
    EXPECT_NE(Device::Crc16Arc(data), c16);
    EXPECT_NE(Device::Crc32(data), c32);
}

}  // namespace
