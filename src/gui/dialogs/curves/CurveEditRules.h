#pragma once
// The curve editor's rules without a window: the name filter, the enabling
// of its controls per mode and kind, the range rules, the coefficients'
// conversion when the display unit changes, and the plot's ranges and
// points. Plain C++.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class NCurveEditMode { view = 0, edit = 1, create = 2 };

/// The longest curve name the editor takes.
inline constexpr std::size_t kCurveNameMax = 10;

struct SNameFilter {
    std::u16string text;
    bool changed = false;  // something was removed or cut (caret to the end, beep)
};

/// Keeps A-Z, a-z, 0-9 and _ # space % - . and the first ten of them.
SNameFilter FilterCurveName(std::u16string_view typed);

/// Which controls are enabled and shown.
struct SEditEnabling {
    bool nameAndKind = false;   // name edit and the kind radios
    bool values = false;        // a, b, minimum, maximum and Create/Save
    bool cShown = false;
    bool cEnabled = false;
    bool dShown = false;
    bool dEnabled = false;
};
SEditEnabling EditEnabling(NCurveEditMode mode, std::uint8_t kind);

struct SCurveRange {
    int vMin = 0;
    int vMax = 0;
    friend bool operator==(const SCurveRange&, const SCurveRange&) = default;
};

/// The minimum within 0-10000; the maximum at least 0, minimum + 100 when
/// below the minimum, and at most 10000.
SCurveRange ApplyRangeRules(int vMin, int vMax);
/// An edit's text as an integer (fractional digits ignored, no number: 0,
/// beyond the int range: its end).
int RangeValue(std::u16string_view text);

using CCoefficients = std::array<double, 4>;

/// Coefficients shown in unit `from` as shown in unit `to`: a always, b-d
/// only for a polynomial.
CCoefficients ConvertShownCoefficients(const CCoefficients& coef, std::uint8_t kind, int from, int to);

/// The unit after `unit` in the label's cycle MPa -> N/mm2 -> Kg/cm2 -> psi -> MPa.
int NextStrengthUnit(int unit);

/// The plot's ranges: x from 0 to vMax + 750; y from 0 to
/// max(150, min(1.06·f(vMax), 10^7)).
struct SCurvePlotRange {
    double xMax = 0;
    double yMax = 0;
};
SCurvePlotRange CurvePlotRange(std::uint8_t kind, const CCoefficients& coef, int vMax, double rebound);

struct SCurvePoint {
    double v = 0;
    double f = 0;
};
/// The curve from vMin to vMax in steps of 1 m/s, with a last point at vMax.
std::vector<SCurvePoint> CurvePoints(std::uint8_t kind, const CCoefficients& coef, int vMin, int vMax,
                                     double rebound);
