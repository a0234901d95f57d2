// The plot frame's arithmetic without a window: the first step estimate, the
// nice-step series with its label formats, widening to whole steps, the tick
// values and the mapping between values and pixels.

#include "gui/paint/PlotScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string Narrow(const std::u16string& s)
{
    return {s.begin(), s.end()};
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FirstPlotStep, WritesTheRangeAsMTimesAPowerOfTen)
{
    struct SCase {
        double range;
        NPlotAxis axis;
        double step;  // 0: no estimate
        const char* format;
    };
    const SCase cases[] = {
        {37, NPlotAxis::x, 5, "%0.0lf"},          // m = 37, log10 m = 1.568
        {37, NPlotAxis::y, 5, "%5.0lf"},
        {0.0012, NPlotAxis::x, 2e-4, "%0.4lf"},   // k = -4, m = 12
        {0.0012, NPlotAxis::y, 2e-4, "%5.4lf"},
        {10, NPlotAxis::x, 1, "%0.0lf"},          // m = 10: below 10.5
        {10.6, NPlotAxis::x, 2, "%0.0lf"},        // m = 10.6: from 10.5 on
        {20, NPlotAxis::x, 2, "%0.0lf"},
        {21.5, NPlotAxis::x, 5, "%0.0lf"},        // m = 21.5: from 21 on
        {5, NPlotAxis::x, 1, "%0.0lf"},           // m = 5, k = 0
        {4.99, NPlotAxis::y, 0.5, "%5.1lf"},      // m = 49.9, k = -1
        {1e12, NPlotAxis::x, 1e11, "%0.0lf"},     // k = 11
        {6e-11, NPlotAxis::x, 1e-11, "%0.11lf"},  // k = -11
        {1e13, NPlotAxis::x, 0, ""},              // k = 12
        {3e-11, NPlotAxis::x, 0, ""},             // k = -12
        {0, NPlotAxis::x, 0, ""},
        {-5, NPlotAxis::y, 0, ""},
        {kNaN, NPlotAxis::x, 0, ""},
        {kInf, NPlotAxis::x, 0, ""},
    };
    for (const SCase& c : cases) {
        const auto step = FirstPlotStep(c.range, c.axis);
        if (c.step == 0) {
            EXPECT_FALSE(step) << c.range;
            continue;
        }
        ASSERT_TRUE(step) << c.range;
        EXPECT_DOUBLE_EQ(step->step, c.step) << c.range;
        EXPECT_DOUBLE_EQ(step->minorStep, c.step / 2) << c.range;
        EXPECT_EQ(Narrow(step->format), c.format) << c.range;
    }
}

TEST(NicePlotStep, TakesTheFirstSeriesValueAtLeastTheRangePerInterval)
{
    struct SCase {
        double range;
        int intervals;
        NPlotAxis axis;
        double step;  // 0: none
        const char* format;
    };
    const SCase cases[] = {
        {37, 100, NPlotAxis::x, 0.5, "%0.1lf"},   // 37 / 99 = 0.374
        {37, 74, NPlotAxis::x, 1, "%0.0lf"},      // 37 / 73 = 0.507: x decimals follow the step
        {37, 74, NPlotAxis::y, 1, "%0.1lf"},      // y decimals follow floor(log10 0.507) = -1
        {37, 37, NPlotAxis::x, 2, "%0.0lf"},
        {37, 1, NPlotAxis::x, 50, "%0.0lf"},      // fewer than 2 intervals: R itself
        {37, 0, NPlotAxis::y, 50, "%0.0lf"},
        {1, 100, NPlotAxis::x, 0.02, "%0.2lf"},   // 1 / 99 = 0.0101
        {1, 100, NPlotAxis::y, 0.02, "%0.2lf"},
        {0.9, 2, NPlotAxis::x, 1, "%0.0lf"},
        {0.9, 2, NPlotAxis::y, 1, "%0.1lf"},
        {0.5, 2, NPlotAxis::x, 0.5, "%0.1lf"},    // exactly a series value
        {0.002, 2, NPlotAxis::x, 0.002, "%0.3lf"},
        {5e11, 1, NPlotAxis::x, 5e11, "%0.0lf"},  // the series' last value
        {1e13, 1, NPlotAxis::x, 0, ""},           // beyond the series
        {0, 10, NPlotAxis::x, 0, ""},
        {-1, 10, NPlotAxis::x, 0, ""},
    };
    for (const SCase& c : cases) {
        const auto step = NicePlotStep(c.range, c.intervals, c.axis);
        const std::string what = std::to_string(c.range) + " / " + std::to_string(c.intervals);
        if (c.step == 0) {
            EXPECT_FALSE(step) << what;
            continue;
        }
        ASSERT_TRUE(step) << what;
        EXPECT_DOUBLE_EQ(step->step, c.step) << what;
        EXPECT_DOUBLE_EQ(step->minorStep, c.step / 2) << what;
        EXPECT_EQ(Narrow(step->format), c.format) << what;
    }
}

TEST(WidenPlotRange, GoesOutToWholeSteps)
{
    struct SCase {
        double start, end, step;
        NPlotAxis axis;
        double wantStart, wantEnd;
    };
    const SCase cases[] = {
        {3.2, 17.5, 5, NPlotAxis::x, 0, 20},
        {3.2, 17.5, 5, NPlotAxis::y, 0, 20},
        {10, 20, 5, NPlotAxis::x, 5, 20},     // a whole start goes one step lower; 20 / 25 < 0.9
        {10, 20, 5, NPlotAxis::y, 5, 25},
        {0, 37, 5, NPlotAxis::x, 0, 40},      // a start of 0 never becomes negative
        {0, 40, 5, NPlotAxis::x, 0, 40},      // 40 / 45 = 0.89
        {0, 45, 5, NPlotAxis::x, 0, 50},      // 45 / 50 = 0.9: the end moves on
        {0, 45, 5, NPlotAxis::y, 0, 50},
        {-3.2, 4, 5, NPlotAxis::y, -5, 5},    // y: one step further down from a negative start
        {-10, 10, 5, NPlotAxis::y, -15, 15},
        {-5, -5, 5, NPlotAxis::x, -10, -5},   // (g + 1) x step = 0 does not divide by zero
        // A negative x start goes down, not up, so the range still holds it.
        {-3.2, 4, 5, NPlotAxis::x, -5, 5},
        {-0.5, 10.5, 1, NPlotAxis::x, -1, 11},
        {2, 7, 0, NPlotAxis::x, 2, 7},        // no step: unchanged
        {2, 7, -1, NPlotAxis::y, 2, 7},
    };
    for (const SCase& c : cases) {
        const SPlotRange r = WidenPlotRange(c.start, c.end, c.step, c.axis);
        const std::string what = std::string(c.axis == NPlotAxis::x ? "x " : "y ") + std::to_string(c.start) + ".." +
                                 std::to_string(c.end) + " step " + std::to_string(c.step);
        EXPECT_DOUBLE_EQ(r.start, c.wantStart) << what;
        EXPECT_DOUBLE_EQ(r.end, c.wantEnd) << what;
    }
}

TEST(PlotTicks, RunFromTheFirstMultipleToTheEndWithinAMillionthOfAStep)
{
    struct SCase {
        double start, end, step;
        std::vector<double> ticks;
    };
    const SCase cases[] = {
        {0, 37, 5, {0, 5, 10, 15, 20, 25, 30, 35}},
        {0, 35, 5, {0, 5, 10, 15, 20, 25, 30, 35}},     // an end on a multiple gets its tick
        {0, 9.9999999, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // within a millionth of a step
        {0, 9.99, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, 0.3, 0.1, {0, 0.1, 0.2, 0.3}},              // 3 x 0.1 lies just above 0.3
        {3.2, 17.5, 5, {5, 10, 15}},
        {10, 20, 5, {10, 15, 20}},                       // a whole start is the first tick
        {-1, 1, 0.5, {-1, -0.5, 0, 0.5, 1}},
        {2, 1, 1, {}},
        {0, 1, 0, {}},
        {0, 1, -1, {}},
        {0, 1e6, 1e-3, {}},                              // far too many ticks: none
        {kNaN, 1, 1, {}},
    };
    for (const SCase& c : cases) {
        const std::vector<double> ticks = PlotTicks(c.start, c.end, c.step);
        const std::string what = std::to_string(c.start) + ".." + std::to_string(c.end) + " step " + std::to_string(c.step);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << what;
        for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12) << what << " #" << i;
    }
    // A tick that lands a rounding error off zero is zero, so no label reads "-0.0".
    for (const double v : PlotTicks(-0.3, 0.3, 0.1)) {
        if (std::abs(v) >= 1e-9) continue;
        EXPECT_EQ(v, 0.0);
        EXPECT_FALSE(std::signbit(v));
    }
}

TEST(SPlotMapping, MapsRangeEndsOntoTheRectangleEdgesAndBack)
{
    const SPlotMapping m{{10, 20, 110, 220}, 0, 100, -1, 1};
    struct SCase {
        double value;
        int pixel;
    };
    for (const SCase c : {SCase{0, 10}, {100, 110}, {50, 60}, {-20, -9}, {1e300, 1000000000}}) {
        EXPECT_EQ(m.XToPixel(c.value), c.pixel) << c.value;  // -9.52 truncates towards zero
    }
    for (const SCase c : {SCase{-1, 220}, {1, 20}, {0, 120}, {-1e300, 1000000000}}) EXPECT_EQ(m.YToPixel(c.value), c.pixel) << c.value;
    EXPECT_DOUBLE_EQ(m.XToPixelF(50), 60.55);
    EXPECT_DOUBLE_EQ(m.YToPixelF(0), 120.45);
    EXPECT_DOUBLE_EQ(m.PixelToX(60), 50 * 100 / 100.1);
    EXPECT_DOUBLE_EQ(m.PixelToY(120), -1 + 100 * 2 / 200.1);
    for (const double x : {0.0, 12.5, 99.0}) EXPECT_NEAR(m.PixelToX(m.XToPixelF(x) - 0.5), x, 1e-9);
    for (const double y : {-1.0, 0.25, 1.0}) EXPECT_NEAR(m.PixelToY(m.YToPixelF(y) - 0.5), y, 1e-9);

    // An empty range puts everything on the start side instead of failing.
    const SPlotMapping flat{{10, 20, 110, 220}, 5, 5, 3, 3};
    EXPECT_EQ(flat.XToPixel(5), 10);
    EXPECT_EQ(flat.XToPixel(50), 10);
    EXPECT_EQ(flat.YToPixel(0), 220);
}

}  // namespace
