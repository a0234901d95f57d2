/*
 * Holds the curve editor's window-free rules: name filtering, control enabling, range limits, unit
 * conversion of the shown coefficients, and the plot's extent and sample points. Each function is
 * pure and works only on its arguments; the curve values come from EvaluateCurve.
 */
#include "gui/dialogs/curves/CurveEditRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Text.h"
#include "curves/ConvCurve.h"

namespace {

constexpr int kRangeLimit = 10000;
constexpr int kRangeMinimumSpan = 100;
constexpr double kPlotOverX = 750.0;
constexpr double kPlotMinY = 150.0;
constexpr double kPlotMaxY = 1e7;
constexpr double kPlotHeadroom = 1.06;

bool Allowed(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return true;
    // Besides letters and digits, only these six characters pass: _ # space % - .
    return std::u16string_view(u"_# %-.").find(c) != std::u16string_view::npos;
}

double F(std::uint8_t kind, const CCoefficients& c, double v, double rebound)
{
    // The coefficients go to EvaluateCurve in order: a, b, c, d.
    return EvaluateCurve(kind, v, rebound, c[0], c[1], c[2], c[3], 1.0);
}

}  // namespace

SNameFilter FilterCurveName(std::u16string_view typed)
{
    SNameFilter r;
    for (const char16_t c : typed)
        if (Allowed(c)) r.text.push_back(c);
    // Filtering comes first, so removed characters do not count toward the ten.
    if (r.text.size() > kCurveNameMax) r.text.resize(kCurveNameMax);
    // A single flag covers both removal and cutting.
    r.changed = r.text != typed;
    return r;
}

SEditEnabling EditEnabling(NCurveEditMode mode, std::uint8_t kind)
{
    const bool editable = mode != NCurveEditMode::view;
    SEditEnabling e;
    e.nameAndKind = mode == NCurveEditMode::create;
    e.values = editable;
    e.cShown = kind != ctExponential;
    e.cEnabled = editable && e.cShown;
    e.dShown = kind == ctPolynomial;
    e.dEnabled = editable && e.dShown;
    return e;
}

SCurveRange ApplyRangeRules(int vMin, int vMax)
{
    SCurveRange r{std::clamp(vMin, 0, kRangeLimit), std::max(vMax, 0)};
    // With vMin 500 and vMax 300, vMax becomes 600. With vMin 9950 and vMax 0, vMax becomes 10050
    // and is then capped to 10000, leaving a span of 50.
    if (r.vMax < r.vMin) r.vMax = r.vMin + kRangeMinimumSpan;
    r.vMax = std::min(r.vMax, kRangeLimit);
    return r;
}

int RangeValue(std::u16string_view text)
{
    const double v = std::trunc(Text::ToNumber(text));
    // The value is clamped before the cast, because casting a double outside the int range is
    // undefined.
    if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

CCoefficients ConvertShownCoefficients(const CCoefficients& coef, std::uint8_t kind, int from, int to)
{
    const double k = ConvertStrength(from, to);
    CCoefficients r = coef;
    // a is scaled for every kind; the other coefficients are scaled only for a polynomial.
    r[0] *= k;
    if (kind == ctPolynomial)
        for (std::size_t i = 1; i < r.size(); ++i) r[i] *= k;
    return r;
}

int NextStrengthUnit(int unit)
{
    // This relies on the units from suMPa to suPsi being consecutive. Any unit outside the range,
    // and suPsi itself, goes back to suMPa.
    return unit >= suMPa && unit < suPsi ? unit + 1 : suMPa;
}

SCurvePlotRange CurvePlotRange(std::uint8_t kind, const CCoefficients& coef, int vMax, double rebound)
{
    // f(vMax) = 1000 gives a y range of 1060, while f(vMax) = 100 gives 106, which is raised to
    // 150.
    const double top = std::min(kPlotHeadroom * F(kind, coef, vMax, rebound), kPlotMaxY);
    // A NaN top (a power of a negative base) leaves the lowest range.
    return {vMax + kPlotOverX, std::isnan(top) ? kPlotMinY : std::max(kPlotMinY, top)};
}

std::vector<SCurvePoint> CurvePoints(std::uint8_t kind, const CCoefficients& coef, int vMin, int vMax,
                                     double rebound)
{
    std::vector<SCurvePoint> points;
    // vMin equal to vMax gives a single point.
    if (vMax < vMin) return points;
    points.reserve(static_cast<std::size_t>(vMax - vMin) + 1);
    // The loop stops before vMax, so vMax appears exactly once: 0 to 3 gives 0, 1, 2, 3, which
    // matches the reserved count.
    for (int v = vMin; v < vMax; ++v) points.push_back({double(v), F(kind, coef, v, rebound)});
    points.push_back({double(vMax), F(kind, coef, vMax, rebound)});
    return points;
}
