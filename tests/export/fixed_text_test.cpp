// The export's fast number texts against printf: ties, signs, small
// negatives, large and odd values, and the sample values of many waveform
// scales as the export computes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "export/FixedText.h"

namespace {

std::u16string Printf(const char* format, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

std::u16string Fixed1(double value)
{
    std::u16string out;
    FixedText::AppendFixed1(out, value);
    return out;
}

TEST(FixedText, TenthsAreWhatPrintfWrites)
{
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
    std::mt19937 random(7);
    std::uniform_int_distribution<int> zeroes(1, 4095);
    for (int trial = 0; trial < 200; ++trial) {
        const double zero = zeroes(random) + (trial % 3) * 0.5;
        double scale = 100.0 / zero;
        if (trial % 2) scale = -scale;
        for (int s = 0; s < 4096; ++s) {
            const double value = scale * (s - zero) + 0.0;
            ASSERT_EQ(Fixed1(value), Printf("%0.1f", value)) << "zero " << zero << " sample " << s;
        }
    }
}

TEST(FixedText, IntegersAreWhatPrintfWrites)
{
    for (const int v : {0, 7, -7, 4095, 65535, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        std::u16string out;
        FixedText::AppendInt(out, v);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d", v);
        EXPECT_EQ(out, std::u16string(buffer, buffer + std::char_traits<char>::length(buffer))) << v;
    }
}

}  // namespace
