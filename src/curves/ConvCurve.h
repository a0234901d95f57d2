#pragma once
// Conversion curve record: turns a pulse velocity (and, for SONREB curves, a
// rebound value) into a compressive strength in N/mm². Plain value type.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Version.h"

enum NCurveType : std::uint8_t {
    ctPolynomial = 0,
    ctExponential = 1,
    ctSonReb = 2,
    ctNone = 255,
};

enum NStrengthUnit : std::uint8_t { suMPa = 0, suNmm2 = 1, suKgcm2 = 2, suPsi = 3 };

struct TConvCurve {
    CVersion version{2, 1, 0, 0};
    std::uint8_t type = ctNone;
    std::array<double, 4> coef{};  // a, b, c, d for a strength in N/mm²
    std::uint32_t vMin = 2000;     // valid velocity range, m/s
    std::uint32_t vMax = 6000;
    std::u16string name;           // also the curve's file name
};

/// Feet per metre.
inline constexpr double kFeetPerMetre = 3.2808399;

/// Strength by the formula of `type`; 0 for no curve, an unknown kind, or a
/// result beyond 10^12.
double EvaluateCurve(std::uint8_t type, double v, double r, double a, double b, double c, double d,
                     double f);
/// Convenience: evaluates `curve` with its own coefficients.
double EvaluateCurve(const TConvCurve& curve, double v, double r, double f);

/// Factor from strength unit `from` to unit `to` (value in `to` = value in `from` × factor).
double ConvertStrength(int from, int to);
/// "MPa", "N/mm2", "Kg/cm2", "psi" from the string table; empty for other ids.
std::u16string StrengthUnitName(int id);
/// "m" or "ft" from the string table; empty for other ids.
std::u16string LengthUnitName(int id);

/// Equal types, ranges and coefficients (relative 1e-6, or absolute 1e-6 when
/// either is zero); name and version are not compared.
bool CurvesEqual(const TConvCurve& x, const TConvCurve& y);

// Lookups on an ordered curve list (the document's curve library).
TConvCurve GetCurve(const std::vector<TConvCurve>& list, int index);
TConvCurve FindCurve(const std::vector<TConvCurve>& list, std::u16string_view name);
bool HasCurveName(const std::vector<TConvCurve>& list, std::u16string_view name);
bool ContainsEqualCurve(const std::vector<TConvCurve>& list, const TConvCurve& curve);
