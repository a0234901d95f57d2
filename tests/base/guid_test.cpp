/*
 * Checks TGuid's text form and parser and its random maker. ToString writes braced upper-case hex
 * that Parse reads back, and Parse also accepts lower case without braces. Any malformed text
 * parses to a zero value, and NewRandom gives values that are distinct and non-zero.
 */
#include "base/Guid.h"

#include <set>

#include <gtest/gtest.h>

namespace {

TEST(Guid, TextRoundTripUpperCaseBraced)
{
    TGuid g;
    g.data1 = 0x0123ABCD;
    g.data2 = 0x00EF;
    g.data3 = 0x4A5B;
    g.data4 = {0x8C, 0x9D, 0x00, 0x11, 0x22, 0x33, 0x44, 0xFF};
    const auto text = g.ToString();
    EXPECT_EQ(text, u"{0123ABCD-00EF-4A5B-8C9D-0011223344FF}");
    // 38 characters are 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(text.size(), 38u);
    EXPECT_EQ(TGuid::Parse(text), g);
    // Parse also accepts lower-case digits and the form without braces.
    EXPECT_EQ(TGuid::Parse(u"0123abcd-00ef-4a5b-8c9d-0011223344ff"), g);
}

TEST(Guid, UnparsableTextGivesZero)
{
    // Each text fails by length, by a separator, by a non-hex digit, or by a digit lookalike
    // outside ASCII.
    for (const char16_t* bad : {u"", u"{}", u"{0123ABCD-00EF-4A5B-8C9D-0011223344F}",
                                u"{0123ABCD+00EF-4A5B-8C9D-0011223344FF}", u"{0123ABCG-00EF-4A5B-8C9D-0011223344FF}",
                                u"{0123ABCD-00EF-4A5B-8C9D-0011223344FF0}",
                                // no hex digit in the last group; units above 0x7F whose low byte is one
                                u"{0123ABCD-00EF-4A5B-8C9D-0011223344Fx}", u"{0123ABCD-00EF-4A5B-8C9D-0011223344F\u0146}",
                                u"{\u0130123ABCD-00EF-4A5B-8C9D-0011223344FF}"})
        EXPECT_TRUE(TGuid::Parse(bad).IsZero());
    // A well-formed all-zero text also gives IsZero, so IsZero alone does not tell a failed parse
    // from this text.
    EXPECT_TRUE(TGuid::Parse(u"{00000000-0000-0000-0000-000000000000}").IsZero());
}

TEST(Guid, RandomOnesDiffer)
{
    std::set<TGuid> seen;
    // The set orders by TGuid's operator<, so 1000 entries means 1000 distinct values.
    for (int i = 0; i < 1000; ++i) seen.insert(TGuid::NewRandom());
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_FALSE(TGuid::NewRandom().IsZero());
}

}  // namespace
