/*
 * Computes a plot frame's margins and rectangles from its settings without drawing. LayoutSide
 * stacks outer ticks, labels and title outward from each axis line with a gap between them;
 * ReserveLabelEnds then lets the half labels at the closed ends of each axis widen the two
 * neighbouring sides, so it runs only after all four sides are laid out. LayoutPlot applies the
 * four margins to rect inward or outward. Text is sized only through IPlotTextMetrics and the
 * label callback.
 */
#include "gui/paint/PlotLayout.h"

#include "base/Text.h"

#include <algorithm>

namespace {

// One axis's range, step and open ends, gathered alike for either side.
struct SAxisView {
    double min;
    double max;
    double step;
    bool openStart;
    bool openEnd;
};

SAxisView AxisOf(const TPlotSettings& s, NPlotSide side)
{
    if (IsXSide(side)) return {s.xMin, s.xMax, s.xStep, s.xOpenStart != 0, s.xOpenEnd != 0};
    return {s.yMin, s.yMax, s.yStep, s.yOpenStart != 0, s.yOpenEnd != 0};
}

bool HasLabels(std::uint32_t flags)
{
    return (flags & (plotLabels | plotLabelsRotated)) != 0;
}

bool HasTitle(std::uint32_t flags)
{
    return (flags & (plotTitle | plotTitleRotated)) != 0;
}

// A text's extent across a side (away from the plot) and along it. Text
// rotated by 90 degrees swaps width and height.
int Across(NPlotSide side, bool rotated, int width, int height)
{
    // For the bottom side, an upright label 40 wide and 12 high reaches 12 across, rotated 40; a
    // left side swaps this.
    return IsXSide(side) != rotated ? height : width;
}

int Along(NPlotSide side, bool rotated, int width, int height)
{
    return IsXSide(side) != rotated ? width : height;
}

int Half(int extent)
{
    // Rounds up: a 7 px label hangs 4 px over.
    return (extent + 1) / 2;
}

std::size_t Index(NPlotSide side)
{
    return static_cast<std::size_t>(side);
}

constexpr NPlotSide kSides[] = {NPlotSide::top, NPlotSide::bottom, NPlotSide::left, NPlotSide::right};

SPlotSideLayout LayoutSide(const TPlotSettings& s, NPlotSide side, const IPlotTextMetrics& metrics, int penWidth,
                           const PlotLabelText& labelText)
{
    const std::uint32_t flags = SideFlags(s, side);
    const int gap = PlotTextGap(penWidth);
    SPlotSideLayout l;
    // An outer major tick wins over an outer minor one: with pen 2 they reach 10 or 6; ticks
    // inside add nothing.
    l.tickExtent = (flags & plotMajorOutside) != 0   ? MajorTickLength(penWidth)
                   : (flags & plotMinorOutside) != 0 ? MinorTickLength(penWidth)
                                                     : 0;
    l.margin = l.tickExtent;
    l.labelOffset = l.tickExtent + gap;
    if (HasLabels(flags)) {
        const bool rotated = (flags & plotLabelsRotated) != 0;
        const std::vector<double> values = PlotLabelValues(s, side);
        for (const double v : values)
            l.labelExtent = std::max(l.labelExtent,
                                     Across(side, rotated, metrics.TextWidth(labelText(side, v)), metrics.TextHeight()));
        // Labels widen the margin only when some value gets one.
        if (!values.empty()) l.margin = l.labelOffset + l.labelExtent;
    }
    // Measured from the margin so far: pen 1, outer major ticks and 12 px labels give tick 5,
    // label offset 7, margin 19, title offset 21, and a 12 px title margin 33.
    l.titleOffset = l.margin + gap;
    const std::u16string& title = IsXSide(side) ? s.xTitle : s.yTitle;
    if (HasTitle(flags) && !title.empty()) {
        const bool rotated = (flags & plotTitleRotated) != 0;
        l.titleExtent = Across(side, rotated, metrics.TextWidth(title), metrics.TextHeight());
        l.margin = l.titleOffset + l.titleExtent;
    }
    return l;
}

// Half the label at each end of a labelled axis hangs over the neighbouring
// sides (left and right for x, bottom and top for y) unless that end is open.
void ReserveLabelEnds(const TPlotSettings& s, NPlotSide side, const IPlotTextMetrics& metrics,
                      const PlotLabelText& labelText, std::array<SPlotSideLayout, 4>& sides)
{
    const std::uint32_t flags = SideFlags(s, side);
    if (!HasLabels(flags)) return;
    const SAxisView axis = AxisOf(s, side);
    // The closed range's ticks: an open end hangs no label past the plot.
    const std::vector<double> ticks = PlotTicks(axis.min, axis.max, axis.step);
    if (ticks.empty()) return;
    const bool rotated = (flags & plotLabelsRotated) != 0;
    const auto halfOf = [&](double value) {
        return Half(Along(side, rotated, metrics.TextWidth(labelText(side, value)), metrics.TextHeight()));
    };
    const bool x = IsXSide(side);
    if (!axis.openStart) {
        // x labels hang over the left and right sides, y labels over the bottom and top; max keeps
        // a wider margin already there.
        int& margin = sides[Index(x ? NPlotSide::left : NPlotSide::bottom)].margin;
        margin = std::max(margin, halfOf(axis.min));
    }
    if (!axis.openEnd) {
        int& margin = sides[Index(x ? NPlotSide::right : NPlotSide::top)].margin;
        margin = std::max(margin, halfOf(ticks.back()));
    }
}

}  // namespace

std::u16string FormatPlotLabel(std::u16string_view format, double value, std::u16string_view unit)
{
    // The value is formatted first, then the unit appended as it stands.
    std::u16string text = Text::Format(format, {value});
    text += unit;
    return text;
}

std::vector<double> PlotLabelValues(const TPlotSettings& s, NPlotSide side)
{
    const SAxisView axis = AxisOf(s, side);
    // An open end reaches one step further, so one more label stands beyond the range.
    const double start = axis.openStart ? axis.min - axis.step : axis.min;
    const double end = axis.openEnd ? axis.max + axis.step : axis.max;
    return PlotTicks(start, end, axis.step);
}

SPlotLayout LayoutPlot(const TPlotSettings& s, const IPlotTextMetrics& metrics, int penWidth,
                       const PlotLabelText& labelText)
{
    // At least 1, so ticks and gaps never vanish.
    penWidth = std::max(1, penWidth);
    SPlotLayout layout;
    for (const NPlotSide side : kSides) layout.sides[Index(side)] = LayoutSide(s, side, metrics, penWidth, labelText);
    for (const NPlotSide side : kSides) ReserveLabelEnds(s, side, metrics, labelText, layout.sides);

    const int top = layout.Side(NPlotSide::top).margin;
    const int bottom = layout.Side(NPlotSide::bottom).margin;
    const int left = layout.Side(NPlotSide::left).margin;
    const int right = layout.Side(NPlotSide::right).margin;
    if (s.rectIsPlotArea == 0) {
        layout.outer = s.rect;
        SPlotRect& p = layout.plot;
        p = {s.rect.left + left, s.rect.top + top, s.rect.right - right, s.rect.bottom - bottom};
        // A rect 100 wide with margins 60 and 50 gives left 60 and right 10, clamped to 60: empty,
        // not inverted.
        p.right = std::max(p.right, p.left);
        p.bottom = std::max(p.bottom, p.top);
    } else {
        layout.plot = s.rect;
        // Here rect is the plot itself and the outer rectangle grows around it by the margins.
        layout.outer = {s.rect.left - left, s.rect.top - top, s.rect.right + right, s.rect.bottom + bottom};
    }
    return layout;
}
