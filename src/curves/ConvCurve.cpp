/*
 * Evaluates conversion curves that map a velocity v, and for one type a second reading r, to a
 * value. It also converts between four strength units through a fixed table, names units from the
 * string table, and finds or compares curves in a list, where coefficients match within a relative
 * tolerance.
 */
#include "curves/ConvCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr double kLimit = 1e12;
constexpr double kTolerance = 1e-6;

bool CoefficientsMatch(double x, double y)
{
    // The test is relative when both are non-zero and absolute otherwise: 1.0000005 against 1
    // differs by 5e-7 and matches, and 0 matches any value within 1e-6 of 0.
    if (x != 0.0 && y != 0.0) return std::fabs(1.0 - x / y) <= kTolerance;
    return std::fabs(x - y) <= kTolerance;
}

}  // namespace

double EvaluateCurve(std::uint8_t type, double v, double r, double a, double b, double c, double d,
                     double f)
{
    switch (type) {
    case ctPolynomial: {
        // Example: a = b = 0, c = 10, d = 5, f = 1 and v = 2 give 25; results above kLimit read as
        // 0.
        const double result = f * (a * v * v * v + b * v * v + c * v + d);
        return result > kLimit ? 0.0 : result;
    }
    case ctExponential: {
        // Only the exponential term is tested against kLimit, before a and f scale it.
        const double t = std::exp(b * v);
        return t >= kLimit ? 0.0 : f * a * t;
    }
    case ctSonReb: {
        const double result = a * std::pow(v, b) * std::pow(r, c);
        return result > kLimit ? 0.0 : result;
    }
    default:
        return 0.0;
    }
}

double EvaluateCurve(const TConvCurve& curve, double v, double r, double f)
{
    return EvaluateCurve(curve.type, v, r, curve.coef[0], curve.coef[1], curve.coef[2], curve.coef[3], f);
}

double ConvertStrength(int from, int to)
{
    // Rows: from; columns: to. MPa and N/mm² are the same unit.
    static constexpr double kFactors[4][4] = {
        {1.0, 1.0, 10.197, 145.037},
        {1.0, 1.0, 10.197, 145.037},
        {0.09806805923310778, 0.09806805923310778, 1.0, 14.223497106992255},
        {0.006894792363327978, 0.006894792363327978, 0.0703061977288554, 1.0},
    };
    // Any unit id outside 0..3 gives factor 1, leaving the value unchanged.
    if (from < 0 || from > 3 || to < 0 || to > 3) return 1.0;
    return kFactors[from][to];
}

std::u16string StrengthUnitName(int id)
{
    static constexpr int kNames[] = {StringId::strengthUnitMpa, StringId::strengthUnitNPerMm2,
                                     StringId::strengthUnitKgPerCm2, StringId::strengthUnitPsi};
    return id >= 0 && id < int(std::size(kNames)) ? Strings::Load(kNames[id]) : std::u16string();
}

std::u16string LengthUnitName(int id)
{
    if (id == 0) return Strings::Load(StringId::metre);
    if (id == 1) return Strings::Load(StringId::foot);
    return {};
}

bool CurvesEqual(const TConvCurve& x, const TConvCurve& y)
{
    // Type and velocity range must be exactly equal; only the coefficients get a tolerance.
    if (x.type != y.type || x.vMin != y.vMin || x.vMax != y.vMax) return false;
    for (std::size_t i = 0; i < x.coef.size(); ++i)
        if (!CoefficientsMatch(x.coef[i], y.coef[i])) return false;
    return true;
}

TConvCurve GetCurve(const std::vector<TConvCurve>& list, int index)
{
    // An index outside the list yields a default-constructed curve instead of failing.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)];
}

TConvCurve FindCurve(const std::vector<TConvCurve>& list, std::u16string_view name)
{
    // The first curve with exactly that name wins.
    auto it = std::find_if(list.begin(), list.end(), [&](const TConvCurve& c) { return c.name == name; });
    return it == list.end() ? TConvCurve{} : *it;
}

bool HasCurveName(const std::vector<TConvCurve>& list, std::u16string_view name)
{
    return std::any_of(list.begin(), list.end(), [&](const TConvCurve& c) { return c.name == name; });
}

bool ContainsEqualCurve(const std::vector<TConvCurve>& list, const TConvCurve& curve)
{
    return std::any_of(list.begin(), list.end(), [&](const TConvCurve& c) { return CurvesEqual(c, curve); });
}
