#pragma once
// The map's colours. Values: viridis, a perceptually uniform scale that
// colour-blind readers and grey-scale prints read in the same order (dark
// violet for the lowest value, yellow for the highest), from the value
// range of the element onto ticks at round numbers. Grades: the grading
// table's own colours, each band also named by a letter (A the best), so
// that no grade is told by its colour alone.

#include <cstdint>
#include <string>
#include <vector>

namespace Map {

struct SRgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const SRgb&, const SRgb&) = default;
};

/// Viridis at `t` from 0 (low) to 1 (high); t outside is clamped, NaN is 0.
SRgb Viridis(double t);

/// Black or white, whichever reads better on `back`.
SRgb TextColourOn(SRgb back);

/// "#rrggbb".
std::string HexColour(SRgb colour);

/// A value range with its ticks at round numbers (1, 2 or 5 × 10^n apart).
struct SValueScale {
    double low = 0.0;
    double high = 1.0;
    std::vector<double> ticks;  // ascending, within low..high

    /// Where `v` lies on the scale, 0..1 (clamped).
    double Position(double v) const;
    SRgb ColourOf(double v) const { return Viridis(Position(v)); }
};

/// The scale over the values from `minimum` to `maximum`, with at most
/// `maxTicks` ticks (at least 2). Equal ends are widened by 1 % (or 1 when 0).
SValueScale MakeValueScale(double minimum, double maximum, int maxTicks);

/// The letter of grade band `band` (0 the best): "A", "B", ...
std::u16string GradeLetter(int band);

}  // namespace Map
