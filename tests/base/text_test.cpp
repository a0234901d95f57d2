/*
 * Tests Text's printf-style Format, its UTF-8, UTF-16 and Latin-1 conversions, number reading,
 * replacement and case-blind comparison. Format takes its arguments as a braced list of mixed
 * types, and most of its number output is checked against snprintf. Invalid UTF input is expected
 * to become U+FFFD rather than fail.
 */
#include "base/NoCase.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(TextFormat, ConversionsAsTheStringTableUsesThem)
{
    struct Case { std::u16string fmt; std::u16string expected; std::u16string got; };
    const Case cases[] = {
        {u"%0.1f%s", u"12.3 µs", Text::Format(u"%0.1f%s", {12.345, u" µs"})},
        {u"%0.0f", u"4001", Text::Format(u"%0.0f", {4000.6})},
        {u"%d objects of %d", u"5 objects of 12", Text::Format(u"%d objects of %d", {5, 12})},
        {u"%I64d.%I64d", u"131073.262144", Text::Format(u"%I64d.%I64d", {131073ULL, 262144ULL})},
        {u"%ld", u"-7", Text::Format(u"%ld", {-7L})},
        {u"%08x", u"09a0b0c0", Text::Format(u"%08x", {0x09a0b0c0u})},
        {u"100%%", u"100%", Text::Format(u"100%%", {})},
        {u"%s (%dx)", u"auto (200x)", Text::Format(u"%s (%dx)", {u"auto", 200})},
        {u"%-4s|", u"ab  |", Text::Format(u"%-4s|", {u"ab"})},
        {u"missing %d", u"missing ", Text::Format(u"missing %d", {})},
        {u"%.2f", u"-0.39", Text::Format(u"%.2f", {-0.3888})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << Text::ToUtf8(c.fmt);
}

// Numbers take a shorter way than printf where no flag or width changes them;
// the digits must be printf's all the same, halves and signs included.
TEST(TextFormat, NumbersReadAsPrintfWritesThem)
{
    // The formats with flags, widths or exponents force the general path. The plain ones take the
    // shorter path, so both are compared with snprintf.
    const char* const formats[] = {"%f", "%.0f", "%.f", "%0.1f", "%.2f", "%.3F", "%-.1f", "%.17f", "%.30f",
                                   "%5.1f", "%+.1f", "% .2f", "%#.0f", "%e", "%g"};
    // The values include exact halves such as 0.125, 2.5 and -2.5, which test rounding ties. They
    // also include -0.0, 9.995 (just off a tie), the smallest subnormal and 1e-300-scale
    // magnitudes.
    const double values[] = {0.0, -0.0, 0.05, 0.125, 0.375, 2.5, 3.5, -2.5, 12.345, 4000.6, -0.3888, 1e-7,
                             123456.789, 9.995, 1e20, -1e300, 5e-324, 0.1 + 0.2};
    for (const char* f : formats) {
        for (const double v : values) {
            char want[512];
            std::snprintf(want, sizeof want, f, v);
            EXPECT_EQ(Text::ToUtf8(Text::Format(Text::FromUtf8(f), {v})), want) << f << " of " << v;
        }
    }
    for (const char* f : {"%d", "%i", "%0d", "%-d", "%5d", "%.3d", "%+d"}) {
        // The limits of long long check the sign and the digits of the most negative value.
        for (const long long v : {0LL, 7LL, -7LL, 9223372036854775807LL, -9223372036854775807LL - 1}) {
            char want[64];
            // "ll" is inserted before the conversion letter so snprintf reads a long long, turning
            // %+d into %+lld.
            std::snprintf(want, sizeof want, (std::string(f).insert(std::string(f).size() - 1, "ll")).c_str(), v);
            EXPECT_EQ(Text::ToUtf8(Text::Format(Text::FromUtf8(f), {v})), want) << f << " of " << v;
        }
    }
}

TEST(TextFormat, TruncatedConversionStopsCleanly)
{
    // A lone % or an unfinished spec at the end is dropped with its argument, keeping the text
    // before it.
    EXPECT_EQ(Text::Format(u"abc %", {1}), u"abc ");
    EXPECT_EQ(Text::Format(u"abc %0.", {1}), u"abc ");
}

TEST(TextUtf, RoundTripsAndRepairsInvalidInput)
{
    const std::u16string text = u"Poisson's ratio (ν) 20 °C \U0001F600";
    EXPECT_EQ(Text::FromUtf8(Text::ToUtf8(text)), text);
    // C0 80 is an overlong encoding of NUL; it yields one replacement character and then the x.
    EXPECT_EQ(Text::FromUtf8("\xC0\x80x"), u"\uFFFDx");   // overlong NUL
    // Two bytes of a three-byte sequence give one replacement character.
    EXPECT_EQ(Text::FromUtf8("\xE2\x82"), u"\uFFFD");            // truncated
    // A lone high surrogate is written as the UTF-8 of U+FFFD.
    EXPECT_EQ(Text::ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    // Latin-1 byte B5 maps to U+00B5.
    EXPECT_EQ(Text::FromLatin1("\xB5s"), u"µs");
}

TEST(TextNumber, ReadsWithDotAndZeroForNoNumber)
{
    EXPECT_DOUBLE_EQ(Text::ToNumber(u" 12.5"), 12.5);
    EXPECT_DOUBLE_EQ(Text::ToNumber(u"-3"), -3.0);
    EXPECT_DOUBLE_EQ(Text::ToNumber(u"abc"), 0.0);
    EXPECT_DOUBLE_EQ(Text::ToNumber(u""), 0.0);
    // Reading stops at the comma, so 2,5 gives 2.
    EXPECT_DOUBLE_EQ(Text::ToNumber(u"2,5"), 2.0);
    // NaN, infinities and a value that overflows double all read as 0.
    for (const char16_t* odd : {u"nan", u"-inf", u"infinity", u"1e999"}) EXPECT_EQ(Text::ToNumber(odd), 0.0);
}

TEST(TextReplace, NonOverlappingLeftToRight)
{
    // After ;; matches at the start of ;;;, the scan resumes past it, so the third ; is left
    // alone.
    EXPECT_EQ(Text::ReplaceAll(u"a;;;b", u";;", u";-;"), u"a;-;;b");
    EXPECT_EQ(Text::ReplaceAll(u"x;;;;y", u";;", u";-;"), u"x;-;;-;y");
    EXPECT_TRUE(Text::EqualsNoCase(u"sonark lab+", u"Sonark Lab+"));
    EXPECT_FALSE(Text::EqualsNoCase(u"Sonark Lab", u"Sonark Lab+"));
}

TEST(TextNoCase, PrefixesOfSchemes)
{
    EXPECT_TRUE(Text::StartsWithNoCase("PostgreSQL://db/lab", "postgresql://"));
    EXPECT_TRUE(Text::StartsWithNoCase("ftp://host", "FTP://"));
    // An empty prefix matches any text.
    EXPECT_TRUE(Text::StartsWithNoCase("anything", ""));
    EXPECT_FALSE(Text::StartsWithNoCase("ftp:/host", "ftp://"));
    // A text shorter than the prefix is never a match.
    EXPECT_FALSE(Text::StartsWithNoCase("ft", "ftp"));
    EXPECT_FALSE(Text::StartsWithNoCase("sqlite:x", "sqlite://"));
}

}  // namespace
