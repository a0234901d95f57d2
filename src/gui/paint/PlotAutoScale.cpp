#include "gui/paint/PlotAutoScale.h"

#include "gui/paint/PlotScale.h"

#include <algorithm>
#include <optional>

namespace {

void SetStep(TPlotSettings& s, NPlotAxis axis, const SPlotStep& step)
{
    if (axis == NPlotAxis::x) {
        s.xStep = step.step;
        s.xMinorStep = step.minorStep;
        s.xFormat = step.format;
    } else {
        s.yStep = step.step;
        s.yMinorStep = step.minorStep;
        s.yFormat = step.format;
    }
}

// Room one label needs along its axis for a candidate step.
using LabelRoom = int (*)(const SPlotStep& step, const TPlotSettings& s, const IPlotTextMetrics& metrics);

int XLabelRoom(const SPlotStep& step, const TPlotSettings& s, const IPlotTextMetrics& metrics)
{
    return metrics.TextWidth(FormatPlotLabel(step.format, s.xMax, u"")) + metrics.TextWidth(s.xUnit);
}

int YLabelRoom(const SPlotStep&, const TPlotSettings&, const IPlotTextMetrics& metrics)
{
    return metrics.TextHeight();
}

// The nice step from about 100 intervals up, until n + 1 labels fit into
// `share` of the axis' pixel length or one interval is left. None when the
// range has no step of the series.
std::optional<SPlotStep> SearchStep(const TPlotSettings& s, NPlotAxis axis, double share, int pixels,
                                    const IPlotTextMetrics& metrics, LabelRoom room)
{
    const double range = axis == NPlotAxis::x ? s.xMax - s.xMin : s.yMax - s.yMin;
    const double available = share * std::max(1, pixels);
    std::optional<SPlotStep> chosen;
    for (int n = 100;;) {
        const std::optional<SPlotStep> step = NicePlotStep(range, n, axis);
        if (!step) break;
        // Each round's step is larger than the last (n <= R / step), so this ends.
        const bool larger = !chosen || step->step > chosen->step;
        chosen = step;
        n = static_cast<int>(range / step->step);
        const double needed = static_cast<double>(n + 1) * room(*step, s, metrics);
        if (needed <= available || n < 2 || !larger) break;
    }
    return chosen;
}

}  // namespace

void EstimatePlotSteps(TPlotSettings& s)
{
    if (const auto x = FirstPlotStep(s.xMax - s.xMin, NPlotAxis::x)) SetStep(s, NPlotAxis::x, *x);
    if (const auto y = FirstPlotStep(s.yMax - s.yMin, NPlotAxis::y)) SetStep(s, NPlotAxis::y, *y);
}

void AutoScalePlot(TPlotSettings& s, const IPlotTextMetrics& metrics, int penWidth, bool widenX, bool widenY)
{
    EstimatePlotSteps(s);
    // A trial layout with the first estimate tells how long each axis will be.
    const auto plainLabel = [&s](NPlotSide side, double value) {
        return IsXSide(side) ? FormatPlotLabel(s.xFormat, value, s.xUnit) : FormatPlotLabel(s.yFormat, value, s.yUnit);
    };
    const SPlotLayout trial = LayoutPlot(s, metrics, penWidth, plainLabel);
    const SPlotMapping mapping{trial.plot, s.xMin, s.xMax, s.yMin, s.yMax};
    const int xPixels = mapping.XToPixel(s.xMax) - mapping.XToPixel(s.xMin);
    const int yPixels = mapping.YToPixel(s.yMin) - mapping.YToPixel(s.yMax);

    if (const auto x = SearchStep(s, NPlotAxis::x, 0.75, xPixels, metrics, XLabelRoom)) SetStep(s, NPlotAxis::x, *x);
    if (const auto y = SearchStep(s, NPlotAxis::y, 0.7, yPixels, metrics, YLabelRoom)) SetStep(s, NPlotAxis::y, *y);

    if (widenX) {
        const SPlotRange r = WidenPlotRange(s.xMin, s.xMax, s.xStep, NPlotAxis::x);
        s.xMin = r.start;
        s.xMax = r.end;
    }
    if (widenY) {
        const SPlotRange r = WidenPlotRange(s.yMin, s.yMax, s.yStep, NPlotAxis::y);
        s.yMin = r.start;
        s.yMax = r.end;
    }
}
