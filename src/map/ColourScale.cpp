/*
 * Turns numbers into map colours and text. Viridis interpolates linearly between neighbouring
 * table stops. MakeValueScale settles a value range with ticks spaced by TickStep.
 * SValueScale::Position turns a value into the 0..1 fraction that Viridis takes.
 */
#include "map/ColourScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Map {
namespace {

// Viridis at eleven even stops, straight between them.
constexpr std::array<SRgb, 11> kViridis{{
    {0x44, 0x01, 0x54}, {0x48, 0x24, 0x75}, {0x41, 0x44, 0x87}, {0x35, 0x5f, 0x8d},
    {0x2a, 0x78, 0x8e}, {0x21, 0x91, 0x8c}, {0x22, 0xa8, 0x84}, {0x44, 0xbf, 0x70},
    {0x7a, 0xd1, 0x51}, {0xbd, 0xdf, 0x26}, {0xfd, 0xe7, 0x25},
}};

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double t)
{
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

// The tick step for a range: 1, 2 or 5 × 10^n, so that at most maxTicks fit.
double TickStep(double range, int maxTicks)
{
    const double rough = range / std::max(maxTicks - 1, 1);
    // Example: range 37 with maxTicks 6 gives rough 7.4 and power 1; since 1, 2 and 5 all fall
    // short, the step is 10.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) return m * power;
    return 10.0 * power;
}

}  // namespace

SRgb Viridis(double t)
{
    if (std::isnan(t)) t = 0.0;
    t = std::clamp(t, 0.0, 1.0) * (kViridis.size() - 1);
    // Capping i at 9 lets t = 1 land on the last stop with f = 1 instead of reading past the
    // table; t = 0.37 gives 3.7, so i = 3 and f = 0.7.
    const std::size_t i = std::min(static_cast<std::size_t>(t), kViridis.size() - 2);
    const double f = t - static_cast<double>(i);
    const SRgb& a = kViridis[i];
    const SRgb& b = kViridis[i + 1];
    return {Mix(a.r, b.r, f), Mix(a.g, b.g, f), Mix(a.b, b.b, f)};
}

SRgb TextColourOn(SRgb back)
{
    // Relative luminance, roughly: light backgrounds take black text.
    const double y = 0.2126 * back.r + 0.7152 * back.g + 0.0722 * back.b;
    // The weights sum to 1, so y runs 0..255 like the channels; pure green gives about 182 and
    // takes black text.
    return y > 140.0 ? SRgb{0, 0, 0} : SRgb{255, 255, 255};
}

std::string HexColour(SRgb colour)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t c : {colour.r, colour.g, colour.b}) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

double SValueScale::Position(double v) const
{
    // Also true when an end is NaN; a degenerate scale puts every value in the middle.
    if (!(high > low)) return 0.5;
    return std::clamp((v - low) / (high - low), 0.0, 1.0);
}

SValueScale MakeValueScale(double minimum, double maximum, int maxTicks)
{
    SValueScale scale;
    if (minimum > maximum) std::swap(minimum, maximum);
    // Equal or NaN ends: 50..50 becomes 49.5..50.5, and 0..0 becomes −1..1.
    if (!(maximum > minimum)) {
        const double widen = minimum != 0.0 ? std::abs(minimum) * 0.01 : 1.0;
        minimum -= widen;
        maximum += widen;
    }
    scale.low = minimum;
    scale.high = maximum;
    const double step = TickStep(maximum - minimum, std::max(maxTicks, 2));
    // The tolerance keeps the last tick despite drift from repeated addition, and near-zero sums
    // snap to 0. Example 49.5..50.5 with 5 ticks: step 0.5, ticks 49.5, 50, 50.5.
    for (double t = std::ceil(minimum / step) * step; t <= maximum + step * 1e-9; t += step)
        scale.ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    return scale;
}

std::u16string GradeLetter(int band)
{
    if (band < 0 || band >= 26) return u"?";
    return std::u16string(1, static_cast<char16_t>(u'A' + band));
}

}  // namespace Map
