// The export's fast number texts against printf: ties, signs, small
// negatives, large and odd values, every precision the export writes, and
// the sample values of many waveform scales as the export computes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "export/FixedText.h"

namespace {

// printf writes ASCII, so each byte widens to one char16_t. 512 bytes hold even DBL_MAX, which
// prints over 300 digits.
std::u16string Printf(const char* format, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// The writer with an explicit number of decimals, into an empty string.
std::u16string Fixed(double value, int decimals)
{
    std::u16string out;
    FixedText::AppendFixed(out, value, decimals);
    return out;
}

// The one-decimal writer the sample values use.
std::u16string Fixed1(double value)
{
    std::u16string out;
    FixedText::AppendFixed1(out, value);
    return out;
}

TEST(FixedText, TenthsAreWhatPrintfWrites)
{
    // Ties such as 0.25 and 0.35 that may or may not be exact in binary, and negatives like -0.04
    // that print "-0.0". Also huge values, infinities, NaN, the smallest denormal, and 4095 × 100
    // / 2048, the highest raw sample against a 2048 zero line.
    const double cases[] = {0.0,    -0.0,   0.05,   0.25,    0.35,   -0.05,  -0.04, -0.06, 0.95,  9.95,
                            99.95,  -99.95, 1.25,   2.5,     100.0,  -100.0, 1e14,  1e15,  -1e16, 123456789.45,
                            0.1,    0.15,   0.45,   1.0 / 3, -2.0 / 3, 4095.0 * 100 / 2048,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min()};
    for (const double v : cases) EXPECT_EQ(Fixed1(v), Printf("%0.1f", v)) << v;
}

TEST(FixedText, EverySampleOfManyScalesIsWhatPrintfWrites)
{
    // A fixed seed makes all 200 trials the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> zeroes(1, 4095);
    for (int trial = 0; trial < 200; ++trial) {
        // Zero lines from 1 to 4095, shifted by 0, 0.5 or 1.0 in turn, so with whole shifts one
        // sample lands exactly on the line.
        const double zero = zeroes(random) + (trial % 3) * 0.5;
        // 100 / zero turns each sample into a percentage of the zero line. Odd trials flip the
        // sign, as a falling arrival does.
        double scale = 100.0 / zero;
        if (trial % 2) scale = -scale;
        for (int s = 0; s < 4096; ++s) {
            // Adding 0.0 turns a -0.0 product into +0.0, so the sample on the zero line prints
            // "0.0" on both sides.
            const double value = scale * (s - zero) + 0.0;
            // ASSERT stops at the first mismatch instead of reporting thousands.
            ASSERT_EQ(Fixed1(value), Printf("%0.1f", value)) << "zero " << zero << " sample " << s;
        }
    }
}

// Values where a fast writer goes wrong: ties and their neighbours at each
// precision, signs that round away, the edges of the fast path and of the
// small-number table, and what is no number.
TEST(FixedText, EveryPrecisionIsWhatPrintfWrites)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double cases[] = {
        0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 0.05, 0.25, 0.125, 0.375, -0.125, 0.0625, 1.0625, 0.0005, 0.0015,
        1.005, 2.675, 1.115, -1.005, 0.045, 99.5, 999.5, 999.95, 9.995, 999.9995, 1000.0, 999.0, 1e3 - 1e-9,
        99.96, 999.94, 999.96, -999.94, -999.96, 9999.96,
        -0.004, -0.0004, -0.04, -0.4, -0.6, -1e-300, 1e-300, std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(), 1.0 / 3, -2.0 / 3, 123456.789, 4503599627370495.5, 1e14 + 0.5,
        999999999999.9995, 1e15, 1e15 - 0.125, -1e15, 9.2233720368547758e18, 1e19, 1e22, 1e300,
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), kInf, -kInf, kNaN, -kNaN,
        std::nextafter(0.5, 0.0), std::nextafter(0.5, 1.0), std::nextafter(2.5, 0.0), std::nextafter(2.5, 3.0),
        std::nextafter(0.125, 0.0), std::nextafter(0.125, 1.0), std::nextafter(0.0625, 1.0), 3.5e-4, 4.5e-3};
    // Indexed by decimals, so the loop needs kMaxDecimals to be at most 3.
    const char* const formats[] = {"%.0f", "%.1f", "%.2f", "%.3f"};
    for (int decimals = 0; decimals <= FixedText::kMaxDecimals; ++decimals) {
        for (const double v : cases) {
            EXPECT_EQ(Fixed(v, decimals), Printf(formats[decimals], v)) << v << " with " << decimals << " decimals";
            // No output may be longer than kMaxChars, DBL_MAX and the infinities included.
            EXPECT_LE(Fixed(v, decimals).size(), FixedText::kMaxChars);
        }
    }
}

// Random values over many magnitudes, and values one step from a tie.
TEST(FixedText, RandomValuesAreWhatPrintfWrites)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 16);
    std::uniform_int_distribution<long long> whole(-100000000, 100000000);
    const char* const formats[] = {"%.0f", "%.1f", "%.2f", "%.3f"};
    for (int trial = 0; trial < 20000; ++trial) {
        const int decimals = trial % 4;
        // Values up to ten times 1e-8 to 1e16, of either sign.
        const double scaled = mantissa(random) * std::pow(10.0, exponent(random));
        // A tie at this precision: with 2 decimals and whole 12, (12 + 0.5) / 100 = 0.125. The
        // division need not land on a tie exactly, so both neighbours are tried as well.
        const double tie = (static_cast<double>(whole(random)) + 0.5) / std::pow(10.0, decimals);
        for (const double v : {scaled, tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)})
            ASSERT_EQ(Fixed(v, decimals), Printf(formats[decimals], v)) << v << " with " << decimals << " decimals";
    }
}

TEST(FixedText, IntegersAreWhatPrintfWrites)
{
    // The int64 minimum is included; its magnitude does not fit in int64.
    const std::int64_t cases[] = {0,    7,     -7,    9,     10,    99,         100,       999,
                                  1000, -999,  -1000, 4095,  65535, 4294967295, 1000000000000,
                                  std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                  std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t v : cases) {
        std::u16string out;
        FixedText::AppendInt(out, v);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
        EXPECT_EQ(out, std::u16string(buffer, buffer + std::char_traits<char>::length(buffer))) << v;
    }
    // A buffer of kMaxChars must hold 2^64 − 1, which has 20 digits.
    char16_t text[FixedText::kMaxChars];
    const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(std::u16string(text, FixedText::WriteUnsigned(text, largest)), u"18446744073709551615");
}

}  // namespace
