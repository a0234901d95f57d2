#include "gui/paint/PlotScale.h"

#include "base/Text.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kMinExponent = -11;
constexpr int kMaxExponent = 11;
constexpr int kMantissas[] = {1, 2, 5};

// m x 10^k, exact for the series: a negative power divides by an exact
// power of ten, so 2 x 10^-3 is the double nearest 0.002.
double Scaled(int mantissa, int exponent)
{
    double power = 1;
    for (int i = 0; i < std::abs(exponent); ++i) power *= 10;
    return exponent >= 0 ? mantissa * power : mantissa / power;
}

bool UsableRange(double range)
{
    return range > 0 && std::isfinite(range);
}

// Pixels stay far inside int; a value far outside the plot is clamped, not
// wrapped (and NaN, from an empty range, lands on the start side).
int Truncate(double v)
{
    constexpr double kLimit = 1e9;
    if (std::isnan(v)) return 0;
    if (v > kLimit) return static_cast<int>(kLimit);
    if (v < -kLimit) return -static_cast<int>(kLimit);
    return static_cast<int>(v);
}

}  // namespace

std::u16string PlotLabelFormat(int width, int decimals)
{
    return Text::Format(u"%%%d.%dlf", {width, decimals});
}

std::optional<SPlotStep> FirstPlotStep(double range, NPlotAxis axis)
{
    if (!UsableRange(range)) return std::nullopt;
    const double log = std::log10(range);
    double k = std::floor(log);
    double f = log - k;  // log10 of m, raised into [log10 5, log10 50)
    if (f < 0.69897) {
        f += 1;
        k -= 1;
    }
    if (k < kMinExponent || k > kMaxExponent) return std::nullopt;
    const int exponent = static_cast<int>(k);
    const int mantissa = f < 1.02119 ? 1 : f < 1.32222 ? 2 : 5;
    const double step = Scaled(mantissa, exponent);
    const int decimals = exponent < 0 ? -exponent : 0;
    return SPlotStep{step, step / 2, PlotLabelFormat(axis == NPlotAxis::x ? 0 : 5, decimals)};
}

std::optional<SPlotStep> NicePlotStep(double range, int intervals, NPlotAxis axis)
{
    if (!UsableRange(range)) return std::nullopt;
    const double wanted = intervals < 2 ? range : range / (intervals - 1);
    for (int exponent = kMinExponent; exponent <= kMaxExponent; ++exponent) {
        for (const int mantissa : kMantissas) {
            const double step = Scaled(mantissa, exponent);
            if (step < wanted) continue;
            const int e = static_cast<int>(std::floor(std::log10(wanted)));
            // floor(log10(step)) is the series exponent itself.
            const int decimals = e >= 0 ? 0 : axis == NPlotAxis::x ? -exponent : -e;
            return SPlotStep{step, step / 2, PlotLabelFormat(0, decimals < 0 ? 0 : decimals)};
        }
    }
    return std::nullopt;
}

SPlotRange WidenPlotRange(double start, double end, double step, NPlotAxis axis)
{
    if (!(step > 0) || !std::isfinite(start) || !std::isfinite(end)) return {start, end};
    double s = std::trunc(start / step) * step;
    if (axis == NPlotAxis::y && start < 0) s -= step;
    // Truncating moves a negative x start up; it must stay inside the widened range.
    if (s > start) s -= step;
    if (s == start) s -= step;
    if (start >= 0 && s < 0) s = 0;

    const double g = std::trunc(end / step);
    double e = (g + 1) * step;
    if (axis == NPlotAxis::x && g * step >= end) {
        const double next = (g + 1) * step;
        // Next == 0 (end == -step): the ratio is -infinity, below 0.9.
        if (next == 0 || end / next < 0.9) e = g * step;
    }
    return {s, e};
}

double FirstPlotTick(double start, double step)
{
    const double q = start / step;
    if (q - std::floor(q) < 1e-19) return start;
    return std::ceil(q) * step;
}

std::vector<double> PlotTicks(double start, double end, double step)
{
    std::vector<double> ticks;
    if (!(step > 0) || !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step)) return ticks;
    const double first = FirstPlotTick(start, step);
    const double last = end + step / 1000000;
    if (first > last) return ticks;
    if ((last - first) / step >= kMaxPlotTicks) return ticks;
    // Each tick from the first, not by adding steps, so errors do not pile up.
    for (int i = 0;; ++i) {
        double v = first + i * step;
        if (v > last) break;
        if (std::abs(v) < step / 1000000) v = 0;
        ticks.push_back(v);
    }
    return ticks;
}

double SPlotMapping::XToPixelF(double x) const
{
    const double span = xMax - xMin;
    const double scale = span != 0 ? (plot.right - plot.left + 0.1) / span : 0;
    return scale * (x - xMin) + plot.left + 0.5;
}

double SPlotMapping::YToPixelF(double y) const
{
    const double span = yMax - yMin;
    const double scale = span != 0 ? (plot.bottom - plot.top + 0.1) / span : 0;
    return plot.bottom - scale * (y - yMin) + 0.5;
}

int SPlotMapping::XToPixel(double x) const
{
    return Truncate(XToPixelF(x));
}

int SPlotMapping::YToPixel(double y) const
{
    return Truncate(YToPixelF(y));
}

double SPlotMapping::PixelToX(double px) const
{
    return xMin + (px - plot.left) * (xMax - xMin) / (plot.right - plot.left + 0.1);
}

double SPlotMapping::PixelToY(double py) const
{
    return yMin + (plot.bottom - py) * (yMax - yMin) / (plot.bottom - plot.top + 0.1);
}
