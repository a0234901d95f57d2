// Laying out and auto-scaling a plot frame with text of known size (6 units
// a character, 10 a line): margins from ticks, labels and titles, the half
// labels at the ends of labelled axes, open ends, and the step search.

#include "gui/paint/PlotAutoScale.h"
#include "gui/paint/PlotLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CFixedMetrics : public IPlotTextMetrics {
public:
    // The size counts UTF-16 code units, so a unit such as u" mm" adds 18 to every label it ends.
    int TextWidth(std::u16string_view text) const override { return 6 * static_cast<int>(text.size()); }
    int TextHeight() const override { return 10; }
};

// One shared instance serves every layout and auto-scale call in this file.
const CFixedMetrics kMetrics;

// The lambda holds s by reference, so it reads the formats and units current when each label is
// asked for, and s must outlive the callback.
PlotLabelText PlainLabels(const TPlotSettings& s)
{
    return [&s](NPlotSide side, double v) {
        // Top and bottom take the x format and unit; left and right take the y ones.
        return IsXSide(side) ? FormatPlotLabel(s.xFormat, v, s.xUnit) : FormatPlotLabel(s.yFormat, v, s.yUnit);
    };
}

// x 0..100 by 20, y 0..50 by 10, labels "0" .. "100" and "0" .. "50".
TPlotSettings Base()
{
    TPlotSettings s;
    // Unless a case sets rectIsPlotArea, this rectangle is the outer frame, and the plot area is
    // what the margins leave of it.
    s.rect = {0, 0, 400, 300};
    s.xMin = 0;
    s.xMax = 100;
    // With step 20 the x labels run "0" to "100". The widest, "100", is 18, and its half, 9, is
    // the default right margin.
    s.xStep = 20;
    s.xMinorStep = 10;
    s.yMin = 0;
    s.yMax = 50;
    // With step 10 the y labels run "0" to "50". The widest, "50", is 12 of the left margin.
    s.yStep = 10;
    s.yMinorStep = 5;
    s.xTitle = u"Time";  // 24 wide
    s.yTitle = u"Amp";   // 18 wide
    return s;
}

// Holds the four margins in one value, so each case states them together.
struct SMargins {
    int top, bottom, left, right;
};

// Reads each side's margin out of the layout, in the order top, bottom, left, right.
SMargins MarginsOf(const SPlotLayout& l)
{
    return {l.Side(NPlotSide::top).margin, l.Side(NPlotSide::bottom).margin, l.Side(NPlotSide::left).margin,
            l.Side(NPlotSide::right).margin};
}

TEST(LayoutPlot, MarginsAddTicksLabelsAndTitlesAndHoldHalfTheEndLabels)
{
    struct SCase {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(TPlotSettings&);
        SMargins margins;
    };
    // Pen width 1: major tick 5, minor tick 3, gaps of 2.
    const SCase cases[] = {
        // top: tick 5 (>= half a y label, 5); bottom: tick 5 + gap + label 10 + gap + title 10;
        // left: 5 + 2 + "50" 12 + 2 + rotated title across 10; right: half of "100", 9.
        {"defaults", [](TPlotSettings&) {}, {5, 29, 31, 9}},
        {"outer minor ticks only",
         [](TPlotSettings& s) { s.topFlags = s.rightFlags = plotAxisLine | plotMinorOutside; },
         {5, 29, 31, 9}},
        {"no outer ticks",
         [](TPlotSettings& s) { s.topFlags = s.rightFlags = plotAxisLine | plotMajorInside; s.yStep = 0; },
         {0, 29, 5 + 2 + 10, 9}},  // the rotated title still takes its room
        {"rotated x labels: across their width, the ends hold half their height",
         [](TPlotSettings& s) {
             // Rotated labels cross the bottom margin by their width, so "100" adds 18 where it
             // added 10: 5 + 2 + 18 + 2 + 10 = 37. The end labels hold only half the line height,
             // 5.
             s.bottomFlags = plotAxisLine | plotMajorOutside | plotLabelsRotated | plotTitle;
             s.leftFlags = s.rightFlags = plotAxisLine;
             // With no y step there are no y labels, so no y label widens the left margin or holds
             // room at the top.
             s.yStep = 0;
         },
         {5, 5 + 2 + 18 + 2 + 10, 5, 5}},
        {"unrotated y title: across its width",
         [](TPlotSettings& s) { s.leftFlags = plotAxisLine | plotMajorOutside | plotLabels | plotTitle; },
         {5, 29, 5 + 2 + 12 + 2 + 18, 9}},
        {"rotated y labels: across their height",
         [](TPlotSettings& s) { s.leftFlags = plotAxisLine | plotMajorOutside | plotLabelsRotated; },
         {6, 29, 5 + 2 + 10, 9}},  // the top holds half of "50" read upwards
        {"empty titles take no room",
         [](TPlotSettings& s) { s.xTitle.clear(); s.yTitle.clear(); },
         {5, 17, 19, 9}},
        {"units widen every label",
         [](TPlotSettings& s) { s.yUnit = u" mm"; s.xUnit = u"ms"; },
         {5, 29, 5 + 2 + 30 + 2 + 10, 15}},
        {"open x end: no half label on the right",
         [](TPlotSettings& s) { s.xOpenEnd = 1; },
         {5, 29, 31, 5}},
        {"open x start and y end",
         [](TPlotSettings& s) { s.xOpenStart = 1; s.yOpenEnd = 1; s.leftFlags = plotAxisLine | plotLabels; },
         {5, 29, 2 + 12, 9}},
        {"labels on the right too",
         [](TPlotSettings& s) { s.rightFlags = plotAxisLine | plotMajorOutside | plotLabels; },
         {5, 29, 31, 5 + 2 + 12}},
        {"no x step: no x labels and no half labels",
         [](TPlotSettings& s) { s.xStep = 0; s.leftFlags = plotAxisLine; s.topFlags = s.rightFlags = 0; },
         {0, 5 + 2 + 10, 0, 0}},
        {"a last tick below the range end holds half its own label",
         [](TPlotSettings& s) { s.xMax = 119; },  // last tick 100
         {5, 29, 31, 9}},
    };
    // Each case starts from a fresh Base, so no change leaks into the next case.
    for (const SCase& c : cases) {
        TPlotSettings s = Base();
        // The change comes before PlainLabels, so the label callback sees the changed units and
        // formats.
        c.change(s);
        const SPlotLayout l = LayoutPlot(s, kMetrics, 1, PlainLabels(s));
        const SMargins m = MarginsOf(l);
        EXPECT_EQ(m.top, c.margins.top) << c.what;
        EXPECT_EQ(m.bottom, c.margins.bottom) << c.what;
        EXPECT_EQ(m.left, c.margins.left) << c.what;
        EXPECT_EQ(m.right, c.margins.right) << c.what;
        EXPECT_EQ(l.outer, s.rect) << c.what;
        // Defaults give {31, 5, 391, 271}: the outer rectangle inset by the four margins.
        EXPECT_EQ(l.plot, (SPlotRect{m.left, m.top, 400 - m.right, 300 - m.bottom})) << c.what;
    }
}

TEST(LayoutPlot, PenWidthScalesTicksAndGaps)
{
    TPlotSettings s = Base();
    // Pen width 2 doubles the ticks to 10 and the gaps to 4, but leaves the text sizes alone.
    const SMargins m = MarginsOf(LayoutPlot(s, kMetrics, 2, PlainLabels(s)));
    EXPECT_EQ(m.top, 10);
    EXPECT_EQ(m.bottom, 10 + 4 + 10 + 4 + 10);
    EXPECT_EQ(m.left, 10 + 4 + 12 + 4 + 10);
    const SPlotLayout zero = LayoutPlot(s, kMetrics, 0, PlainLabels(s));  // a cosmetic pen counts as 1
    // 29 is the pen-width-1 bottom margin from the defaults case.
    EXPECT_EQ(MarginsOf(zero).bottom, 29);
}

TEST(LayoutPlot, PlotAreaRectangleGrowsOutwardAndSmallRectanglesNeverInvert)
{
    TPlotSettings s = Base();
    s.rect = {100, 50, 300, 250};
    // The rectangle is now the plot area, so the layout grows outward by the default margins: 31
    // left, 5 top, 9 right, 29 bottom.
    s.rectIsPlotArea = 1;
    const SPlotLayout grown = LayoutPlot(s, kMetrics, 1, PlainLabels(s));
    EXPECT_EQ(grown.plot, s.rect);
    EXPECT_EQ(grown.outer, (SPlotRect{100 - 31, 50 - 5, 300 + 9, 250 + 29}));

    // At 20 by 20 the rectangle is smaller than the margins, 40 across and 34 down, so only
    // non-negative plot sizes are required.
    s.rect = {0, 0, 20, 20};
    s.rectIsPlotArea = 0;
    const SPlotLayout small = LayoutPlot(s, kMetrics, 1, PlainLabels(s));
    EXPECT_GE(small.plot.Width(), 0);
    EXPECT_GE(small.plot.Height(), 0);
}

TEST(LayoutPlot, LabelTextDecidesTheRoom)
{
    TPlotSettings s = Base();
    // The callback's texts, not the formatted numbers, are measured.
    const auto labels = [](NPlotSide side, double v) -> std::u16string {
        if (side == NPlotSide::left && v == 30) return u"thirty!";  // 42 wide
        // The empty label at 100 holds nothing at the right end, so the right margin drops from 9
        // to 5, as in the open x end case.
        if (side == NPlotSide::bottom && v == 100) return u"";      // nothing to hold at the end
        return u"0";
    };
    const SMargins m = MarginsOf(LayoutPlot(s, kMetrics, 1, labels));
    // 61: the 42-wide "thirty!" replaces "50", the widest formatted y label.
    EXPECT_EQ(m.left, 5 + 2 + 42 + 2 + 10);
    EXPECT_EQ(m.right, 5);
}

TEST(PlotLabelValues, GoOneStepBeyondAnOpenEnd)
{
    TPlotSettings s = Base();
    s.xMin = 3;
    s.xMax = 97;
    // On 3..97, only the multiples of 20 inside the range are labelled.
    EXPECT_EQ(PlotLabelValues(s, NPlotSide::bottom), (std::vector<double>{20, 40, 60, 80}));
    s.xOpenEnd = 1;
    // The top side uses the x settings. An open end adds one step past the last label: 100.
    EXPECT_EQ(PlotLabelValues(s, NPlotSide::top), (std::vector<double>{20, 40, 60, 80, 100}));
    s.xOpenStart = 1;
    // An open start adds one step before the first label: 0.
    EXPECT_EQ(PlotLabelValues(s, NPlotSide::bottom), (std::vector<double>{0, 20, 40, 60, 80, 100}));
    s.yOpenStart = 1;
    // y runs 0..50 by 10, so an open start adds -10. The end, 50, is already a label.
    EXPECT_EQ(PlotLabelValues(s, NPlotSide::left), (std::vector<double>{-10, 0, 10, 20, 30, 40, 50}));
}

// ---------------------------------------------------------------------------
// Auto-scale.

struct SAutoCase {
    const char* what;
    double min, max;
    int pixels;       // length of the axis (the rectangle is the plot area)
    const char* unit;
    // The expected major step. The minor step is expected to be half of it.
    double step;
    const char* format;
};

// Copies each UTF-16 code unit into a char, which is enough for the ASCII format strings compared
// here.
std::string Narrow(const std::u16string& s)
{
    return {s.begin(), s.end()};
}

TEST(AutoScalePlot, XStepGrowsUntilTheLabelsFitThreeQuartersOfTheWidth)
{
    const SAutoCase cases[] = {
        // 0.5: 75 x "37.0" (24) = 1800; 1: 38 x "37" (12) = 456; 2: 19 x 12 = 228 <= 300.
        {"0..37 on 400", 0, 37, 400, "", 2, "%0.0lf"},
        {"0..37 on 200", 0, 37, 200, "", 5, "%0.0lf"},          // 228 > 150; 8 x 12 = 96
        {"0..37 on 400 in ms", 0, 37, 400, "ms", 5, "%0.0lf"},  // the unit counts: 19 x 24 = 456
        {"0..0.0012 on 400", 0, 0.0012, 400, "", 2e-4, "%0.4lf"},
        {"10..20 on 400", 10, 20, 400, "", 1, "%0.0lf"},
        {"0..37 on 1", 0, 37, 1, "", 20, "%0.0lf"},             // ends at one interval
    };
    for (const SAutoCase& c : cases) {
        TPlotSettings s;
        s.rect = {0, 0, c.pixels, 300};
        // The whole width is the x axis, so three quarters of 400 is the 300 the search must fit.
        s.rectIsPlotArea = 1;
        s.xMin = c.min;
        s.xMax = c.max;
        // Gives the y axis a range as well, so that both axes are scaled.
        s.yMax = 1;
        s.xUnit = std::u16string(c.unit, c.unit + std::char_traits<char>::length(c.unit));
        // With both widening flags false, the x range stays as given, as the last two checks
        // require.
        AutoScalePlot(s, kMetrics, 1, false, false);
        EXPECT_DOUBLE_EQ(s.xStep, c.step) << c.what;
        EXPECT_DOUBLE_EQ(s.xMinorStep, c.step / 2) << c.what;
        EXPECT_EQ(Narrow(s.xFormat), c.format) << c.what;
        EXPECT_EQ(s.xMin, c.min) << c.what;
        EXPECT_EQ(s.xMax, c.max) << c.what;
    }
}

TEST(AutoScalePlot, YStepGrowsUntilTheLabelsFitSeventyPercentOfTheHeight)
{
    const SAutoCase cases[] = {
        // 0.5: 75 x 10 = 750; 1: 380; 2: 190 <= 210.
        {"0..37 on 300", 0, 37, 300, "", 2, "%0.0lf"},
        {"0..37 on 100", 0, 37, 100, "", 10, "%0.0lf"},  // 2: 190, 5: 80 > 70, 10: 40
        {"10..20 on 300", 10, 20, 300, "", 0.5, "%0.1lf"},  // 21 x 10 = 210 <= 210
    };
    for (const SAutoCase& c : cases) {
        TPlotSettings s;
        // Seventy percent of a 300-high axis is 210, and each y label counts one line height, 10.
        s.rect = {0, 0, 400, c.pixels};
        s.rectIsPlotArea = 1;
        s.xMax = 1;
        s.yMin = c.min;
        s.yMax = c.max;
        AutoScalePlot(s, kMetrics, 1, false, false);
        EXPECT_DOUBLE_EQ(s.yStep, c.step) << c.what;
        EXPECT_DOUBLE_EQ(s.yMinorStep, c.step / 2) << c.what;
        EXPECT_EQ(Narrow(s.yFormat), c.format) << c.what;
    }
}

TEST(AutoScalePlot, MeasuresTheAxesInATrialLayoutWithTheFirstEstimate)
{
    // The first estimate's y format "%5.0lf" makes the trial's left margin
    // 5 + 2 + "   35" (30) = 37 and the right one half of "35", 6: the x axis
    // gets 357 pixels (2: 228 <= 267.75); the y axis 278 (2: 190 <= 194.6).
    TPlotSettings s;
    // The rectangle is the outer frame here, so the axis lengths come from a trial layout, not
    // from the rectangle.
    s.rect = {0, 0, 400, 300};
    s.xMax = 37;
    s.yMax = 37;
    AutoScalePlot(s, kMetrics, 1, false, false);
    EXPECT_DOUBLE_EQ(s.xStep, 2);
    EXPECT_DOUBLE_EQ(s.yStep, 2);
    // Only 175 pixels wide: 2 no longer fits.
    s.rect = {0, 0, 175 + 37 + 6, 300};
    AutoScalePlot(s, kMetrics, 1, false, false);
    EXPECT_DOUBLE_EQ(s.xStep, 5);
}

TEST(AutoScalePlot, WidensTheRangesToTheChosenStepsWhenAsked)
{
    TPlotSettings s;
    s.rect = {0, 0, 400, 300};
    s.rectIsPlotArea = 1;
    s.xMin = s.yMin = 10;
    s.xMax = s.yMax = 20;
    // A copy taken before scaling, used to widen only the y range.
    TPlotSettings only = s;
    // The two flags widen x and y in that order: the later call with false, true leaves x at
    // 10..20.
    AutoScalePlot(s, kMetrics, 1, true, true);
    EXPECT_DOUBLE_EQ(s.xStep, 1);
    EXPECT_EQ((SPlotRange{s.xMin, s.xMax}), (SPlotRange{9, 21}));  // 20 / 21 is not below 0.9
    EXPECT_DOUBLE_EQ(s.yStep, 0.5);
    // y moves out one whole step at both whole ends, from 10..20 to 9.5..20.5.
    EXPECT_EQ((SPlotRange{s.yMin, s.yMax}), (SPlotRange{9.5, 20.5}));

    AutoScalePlot(only, kMetrics, 1, false, true);
    EXPECT_EQ((SPlotRange{only.xMin, only.xMax}), (SPlotRange{10, 20}));
    EXPECT_EQ((SPlotRange{only.yMin, only.yMax}), (SPlotRange{9.5, 20.5}));
}

TEST(AutoScalePlot, LeavesAnAxisWithoutARangeAlone)
{
    TPlotSettings s;
    s.rect = {0, 0, 400, 300};
    // xMin equal to xMax leaves x with no range.
    s.xMin = s.xMax = 4;
    s.xFormat = u"%0.2lf";
    s.yMax = 37;
    // x widening is asked for, yet the rangeless x keeps its zero step, its format and 4..4.
    AutoScalePlot(s, kMetrics, 1, true, false);
    EXPECT_EQ(s.xStep, 0);
    EXPECT_EQ(Narrow(s.xFormat), "%0.2lf");
    EXPECT_EQ((SPlotRange{s.xMin, s.xMax}), (SPlotRange{4, 4}));
    EXPECT_GT(s.yStep, 0);
}

TEST(EstimatePlotSteps, SetsTheFirstEstimateOfBothAxes)
{
    TPlotSettings s;
    s.xMax = 37;
    s.yMin = 1;
    // The y range is 1.0012 - 1, about 0.0012 in floating point, so its step is checked only near
    // 2e-4.
    s.yMax = 1.0012;
    EstimatePlotSteps(s);
    EXPECT_DOUBLE_EQ(s.xStep, 5);
    EXPECT_DOUBLE_EQ(s.xMinorStep, 2.5);
    EXPECT_EQ(Narrow(s.xFormat), "%0.0lf");
    EXPECT_NEAR(s.yStep, 2e-4, 1e-15);
    // y formats carry a field width of 5; the x format has none.
    EXPECT_EQ(Narrow(s.yFormat), "%5.4lf");
}

}  // namespace
