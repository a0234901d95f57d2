#pragma once
// The arithmetic of a plot frame without a window: tick steps from the series
// 1, 2, 5 x 10^k with their label formats, widening a range to whole steps,
// the tick values of an axis, and the mapping between values and pixels.

#include "gui/paint/PlotSettings.h"

#include <optional>
#include <string>
#include <vector>

enum class NPlotAxis { x, y };

/// A major step with its minor step and the printf format of its labels.
struct SPlotStep {
    double step = 0;
    double minorStep = 0;
    std::u16string format;
    friend bool operator==(const SPlotStep&, const SPlotStep&) = default;
};

/// "%<width>.<decimals>lf".
std::u16string PlotLabelFormat(int width, int decimals);

/// The first estimate for a range R = max - min: R = m x 10^k with 5 <= m < 50;
/// step 10^k, 2 x 10^k or 5 x 10^k as m lies below 10.5, below 21 or above;
/// minor step half of it; format "%0.0lf" (x) or "%5.0lf" (y) with -k
/// decimals when k < 0. None for R <= 0 and for k outside -11..11.
std::optional<SPlotStep> FirstPlotStep(double range, NPlotAxis axis);

/// The nice step for a range cut into about n intervals: the first value of
/// 1, 2, 5, 10, 20, 50 ... (1e-11 to 5e11) that is >= R / (n - 1) (R when
/// n < 2); minor step half of it. Format "%0.0lf", with decimals when
/// e = floor(log10(R / (n - 1))) < 0: -floor(log10(step)) for x, -e for y.
/// None for R <= 0 or a step beyond the series.
std::optional<SPlotStep> NicePlotStep(double range, int intervals, NPlotAxis axis);

struct SPlotRange {
    double start = 0;
    double end = 0;
    friend bool operator==(const SPlotRange&, const SPlotRange&) = default;
};

/// Widens [start, end] to whole steps (the range is returned unchanged for a
/// step that is not positive). The start goes down to a multiple of the step,
/// one step further when it already was one, and never below 0 when it was
/// not negative; y goes one step further down from a negative start. The y
/// end becomes the next multiple above it; the x end stays a multiple it
/// already is while end / (end + step) < 0.9, else becomes the next multiple.
SPlotRange WidenPlotRange(double start, double end, double step, NPlotAxis axis);

/// The first major tick of [start, ...]: the smallest multiple of the step
/// that is >= start, or start itself when start / step is whole.
double FirstPlotTick(double start, double step);

/// Never more ticks than this on one axis: a step that would give more
/// (a tiny step on a large range) gives no ticks at all.
inline constexpr int kMaxPlotTicks = 10000;

/// The tick values from FirstPlotTick(start, step) while value <= end + step
/// / 1000000. A value within a millionth of a step of zero is 0 (no "-0"
/// labels). Empty for a step that is not positive or too many ticks.
std::vector<double> PlotTicks(double start, double end, double step);

/// Values to device pixels and back over a plot rectangle (left..right,
/// top..bottom): px(x) = (r - l + 0.1) / (xMax - xMin) x (x - xMin) + l + 0.5,
/// py(y) = b - (b - t + 0.1) / (yMax - yMin) x (y - yMin) + 0.5. The integer
/// forms truncate; in Qt's coordinates the real form lies inside the pixel
/// the integer form names. An empty range maps every value to the start side.
struct SPlotMapping {
    SPlotRect plot;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;

    double XToPixelF(double x) const;
    double YToPixelF(double y) const;
    int XToPixel(double x) const;
    int YToPixel(double y) const;
    /// x = xMin + (px - l) x (xMax - xMin) / (r - l + 0.1).
    double PixelToX(double px) const;
    /// y = yMin + (b - py) x (yMax - yMin) / (b - t + 0.1).
    double PixelToY(double py) const;
};
