/*
 * Checks the three CRC functions and the kind-based dispatcher. Each CRC is run over a fixed
 * nine-digit ASCII string and over empty input. ChecksumOfKind and ChecksumWidth are checked to
 * map kinds 1, 2 and 4 to the 8-, 16- and 32-bit results and their byte widths, and to give zero
 * for any other kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "Crc.h"

namespace {

// The view borrows the string's storage, so the string must outlive every use of the span.
std::span<const std::uint8_t> Span(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The published check values over "123456789".
TEST(SimCrc, CheckValues)
{
    const std::string check = "123456789";
    EXPECT_EQ(sim::Crc8Maxim(Span(check)), 0xA1);
    EXPECT_EQ(sim::Crc16Arc(Span(check)), 0xBB3D);
    EXPECT_EQ(sim::Crc32(Span(check)), 0xCBF43926u);
}

TEST(SimCrc, EmptyDataGivesTheInitialRegister)
{
    EXPECT_EQ(sim::Crc8Maxim({}), 0);
    EXPECT_EQ(sim::Crc16Arc({}), 0);
    EXPECT_EQ(sim::Crc32({}), 0u);
}

TEST(SimCrc, KindSelectsChecksumAndWidth)
{
    const std::string check = "123456789";
    struct Case {
        int kind;
        std::uint32_t value;
        int width;
    };
    // Kinds 3 and 8 lie between and above the valid kinds 1, 2 and 4, so any value other than
    // those three must fall through to a zero result and zero width.
    for (const Case& c : {Case{1, 0xA1, 1}, Case{2, 0xBB3D, 2}, Case{4, 0xCBF43926u, 4}, Case{0, 0, 0},
                          Case{3, 0, 0}, Case{8, 0, 0}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(sim::ChecksumOfKind(c.kind, Span(check)), c.value);
        EXPECT_EQ(sim::ChecksumWidth(c.kind), c.width);
    }
}

}  // namespace
