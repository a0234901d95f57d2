/*
 * Tests CVersion, a 64-bit value read from text and split into four 16-bit parts. The constructor
 * from text accepts one to four numbers separated by dots, commas or spaces. One number is the raw
 * value, two are the upper and lower 32-bit halves, and any failure gives the empty version.
 * ToString writes the same shapes back, and comparison uses the raw value.
 */
#include "base/Version.h"

#include <gtest/gtest.h>

#include "base/Text.h"

namespace {

struct ParseCase {
    std::u16string text;
    CVersion expected;
};

TEST(VersionParse, TextRules)
{
    const ParseCase cases[] = {
        {u"2.2.9", CVersion(2, 2, 9, 0)},
        {u"1,2, 3", CVersion(1, 2, 3, 0)},
        {u"131073.0", CVersion(2, 1, 0, 0)},           // two numbers: upper and lower 32 bits
        {u"1.70000.0", CVersion()},                    // a part above 65535
        {u"1.2.3.4.5", CVersion(1, 2, 3, 4)},          // five parts read the first four
        {u"2.4.4.0", CVersion(2, 4, 4, 0)},
        {u" 2 . 1 ", CVersion::FromRaw((2ULL << 32) | 1)},
        {u"1.2.", CVersion::FromRaw((1ULL << 32) | 2)},
        {u"\t3.4.5", CVersion(3, 4, 5, 0)},
        {u"12345", CVersion::FromRaw(12345)},
        {u"1234567890123456789", CVersion::FromRaw(1234567890123456789ULL)},  // 19 characters
        {u"12345678901234567890", CVersion()},         // a single number over 19 characters
        {u"-1", CVersion()},                           // a negative single number is no version
        {u"-9223372036854775808", CVersion()},
        {u"+7", CVersion::FromRaw(7)},
        {u"-1.2.3", CVersion()},
        {u"1.-2", CVersion()},
        {u"4294967296.0", CVersion()},
        {u"", CVersion()},
        {u"abc", CVersion()},
        {u"V1.2", CVersion()},
        {u"1.2.x", CVersion::FromRaw((1ULL << 32) | 2)},  // the scan stops at the first non-number
        {u"99999999999999999999.1", CVersion()},        // overflow is a scanning failure
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVersion(c.text).Raw(), c.expected.Raw()) << Text::ToUtf8(c.text);
}

TEST(VersionParts, ModuloAndAccess)
{
    // The constructor keeps each part modulo 65536, so 65537 is stored as 1.
    const CVersion v(65537, 2, 3, 65535);
    EXPECT_EQ(v.GetPart(0), 1);
    EXPECT_EQ(v.GetPart(1), 2);
    EXPECT_EQ(v.GetPart(2), 3);
    EXPECT_EQ(v.GetPart(3), 65535);
    // An index outside 0 to 3 reads as 0.
    EXPECT_EQ(v.GetPart(4), 0);
    EXPECT_EQ(v.GetPart(-1), 0);
}

TEST(VersionText, ThreeForms)
{
    const CVersion v(2, 4, 4, 0);
    EXPECT_EQ(v.ToString(3), u"2.4.4");
    EXPECT_EQ(v.ToString(4), u"2.4.4.0");
    // Two halves: 2*65536+4 is 131076, and 4*65536+0 is 262144.
    EXPECT_EQ(v.ToString(2), u"131076.262144");
    EXPECT_EQ(CVersion(2, 1, 0, 0).ToString(2), u"131073.0");
    EXPECT_EQ(CVersion::FromRaw(5).ToString(0), u"5");
    // One part prints the raw value as an unsigned 64-bit number.
    EXPECT_EQ(CVersion::FromRaw(~0ULL).ToString(1), u"18446744073709551615");
    // The two-halves text parses back to the same version.
    EXPECT_EQ(CVersion(CVersion(2, 1, 0, 0).ToString(2)), CVersion(2, 1, 0, 0));
}

TEST(VersionCompare, UnsignedOrder)
{
    EXPECT_LT(CVersion(1, 2, 4, 0), CVersion(1, 2, 5, 0));
    // A first part of 0x8000 sets the top bit of the raw value, which still compares larger, so
    // the order is unsigned.
    EXPECT_GT(CVersion(0x8000, 0, 0, 0), CVersion(1, 0, 0, 0));   // top bit set is still larger
    EXPECT_GE(CVersion(2, 2, 9, 0), CVersion(u"2.2.9"));
    EXPECT_NE(CVersion(2, 2, 8, 0), CVersion(2, 2, 9, 0));
}

}  // namespace
