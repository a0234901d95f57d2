/*
 * Checks that curve slots convert to and from TConvCurve. Byte 0 picks the cell format and byte 1
 * holds the curve type. Eight-byte coefficient cells start at offset 2, the 16-bit limits sit at
 * 34 and 36, and a name of one byte per character starts at 38. Slots marked 0x10 hold integers
 * scaled by 10^12, while 0x21 and 0x30 hold floats.
 */
#include "curves/CurveSlot.h"

#include <array>

#include <gtest/gtest.h>

#include "base/ByteOrder.h"

namespace {

using Slot = std::array<std::uint8_t, kCurveSlotSize>;

TEST(CurveSlot, DecodesIntegerAndFloatCells)
{
    Slot slot{};
    slot[0] = 0x10;
    slot[1] = ctSonReb;
    // 2500000000000 / 10^12 gives the 2.5 expected below.
    ByteOrder::Put64(slot.data() + 2, 2500000000000ULL);
    ByteOrder::Put64(slot.data() + 10, static_cast<std::uint64_t>(-1500000000000LL));
    ByteOrder::Put16(slot.data() + 34, 1500);
    ByteOrder::Put16(slot.data() + 36, 5500);
    const auto c = SlotToCurve(slot);
    EXPECT_DOUBLE_EQ(c.coef[0], 2.5);
    EXPECT_DOUBLE_EQ(c.coef[1], -1.5);
    EXPECT_EQ(c.vMin, 1500u);
    EXPECT_EQ(c.vMax, 5500u);
    EXPECT_EQ(c.version, CVersion(2, 1, 0, 0));

    slot[0] = 0x21;  // the same cell is now read as a float
    EXPECT_EQ(SlotToCurve(slot).coef[0], static_cast<double>(ByteOrder::GetFloat(slot.data() + 2)));
    slot[0] = 0x30;
    EXPECT_EQ(SlotToCurve(slot).coef[0], static_cast<double>(ByteOrder::GetFloat(slot.data() + 2)));
}

TEST(CurveSlot, EncodingFollowsTheFirmware)
{
    TConvCurve c;
    c.type = ctPolynomial;
    c.coef = {0.5, -2.25, 1e-6, 3.0};
    c.name = u"ab";
    Slot old{};
    old.fill(0xAA);
    // Firmware 2.2.8 still gets the integer format 0x10, while 2.2.9 below gets the float format
    // 0x21.
    CurveToSlot(c, CVersion(2, 2, 8, 0), old);
    EXPECT_EQ(old[0], 0x10);
    EXPECT_EQ(static_cast<std::int64_t>(ByteOrder::Get64(old.data() + 2)), 500000000000LL);
    // + 0.5 then truncation toward zero: negative values come out one unit (10^-12) short.
    EXPECT_EQ(static_cast<std::int64_t>(ByteOrder::Get64(old.data() + 10)), -2249999999999LL);
    EXPECT_EQ(static_cast<std::int64_t>(ByteOrder::Get64(old.data() + 18)), 1000000LL);
    // The name "ab" fills bytes 38 and 39, so its terminating zero lands at 40.
    EXPECT_EQ(old[40], 0);
    EXPECT_EQ(old[41], 0xAA) << "bytes after the name's zero stay";

    Slot current{};
    current.fill(0xAA);
    CurveToSlot(c, CVersion(2, 2, 9, 0), current);
    EXPECT_EQ(current[0], 0x21);
    EXPECT_EQ(ByteOrder::GetFloat(current.data() + 2), 0.5f);
    EXPECT_EQ(current[6], 0xAA) << "the float's unused half stays";
    EXPECT_EQ(SlotToCurve(current).coef[1], -2.25);
    EXPECT_EQ(SlotToCurve(current).name, u"ab");
}

TEST(CurveSlot, LongNamesAreCutToTen)
{
    TConvCurve c;
    c.name = u"ABCDEFGHIJKL";
    Slot slot{};
    slot.fill(0x55);
    CurveToSlot(c, CVersion(2, 3, 0, 0), slot);
    // 'J' is the tenth character, at 38 + 9 = 47, and the terminating zero follows at 48.
    EXPECT_EQ(slot[47], 'J');
    EXPECT_EQ(slot[48], 0);
    EXPECT_EQ(SlotToCurve(slot).name, u"ABCDEFGHIJ");
    // A default curve encodes type ctNone and a lower limit of 2000.
    EXPECT_EQ(slot[1], ctNone);
    EXPECT_EQ(ByteOrder::Get16(slot.data() + 34), 2000);
}

}  // namespace
