/*
 * Computes Poisson's ratio and the dynamic moduli from wave velocities and density. The formula
 * functions return 0 or nullopt on input they cannot use, while CheckWaves classifies a velocity
 * pair on its own.
 */
#include "calc/Material.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Material {

double PoissonsRatio(double vp, double vs)
{
    const double denominator = 2.0 * (vp * vp - vs * vs);
    // The negated test also sends NaN to 0. Example: Vp 4000 and Vs 2000 give (16e6 − 8e6) / 24e6
    // ≈ 0.333.
    if (!(denominator > 0.0)) return 0.0;
    return (vp * vp - 2.0 * vs * vs) / denominator;
}

bool IsVelocity(double v)
{
    return std::isfinite(v) && v > 0.0;
}

NWaveCheck CheckWaves(double vp, double vs)
{
    // The order decides which fault is reported first: Vp 0 with Vs 0 gives vpNotPositive.
    if (!IsVelocity(vp)) return NWaveCheck::vpNotPositive;
    if (!IsVelocity(vs)) return NWaveCheck::vsNotPositive;
    if (vs >= vp) return NWaveCheck::vsNotBelowVp;
    // Vp/√2 squared and doubled comes back as Vp² only within a few units
    // of the last place: that much is the limit itself, not a ν above 0.
    constexpr double kRounding = 1e-12;
    const double numerator = vp * vp - 2.0 * vs * vs;
    if (numerator <= kRounding * vp * vp) return NWaveCheck::vsNotBelowLimit;
    return NWaveCheck::ok;
}

double ShearVelocityLimit(double vp)
{
    return vp / std::numbers::sqrt2;
}

double EModulus(double rho, double vs, double poisson, double unitFactor)
{
    return 2.0 * rho * vs * vs * (1.0 + poisson) / 1e6 * unitFactor;
}

bool IsAssumedPoissonValid(double poisson)
{
    return std::isfinite(poisson) && poisson >= kAssumedPoissonMin && poisson <= kAssumedPoissonMax;
}

std::optional<double> PWaveEModulus(double rho, double vp, double poisson, double unitFactor)
{
    if (!IsAssumedPoissonValid(poisson)) return std::nullopt;
    // ν = 0.2 gives 1.2 × 0.6 / 0.8 = 0.9; the range check keeps 1 − ν away from 0.
    const double constrained = (1.0 + poisson) * (1.0 - 2.0 * poisson) / (1.0 - poisson);
    return rho * vp * vp * constrained / 1e6 * unitFactor;
}

double ShearModulus(double rho, double vs, double unitFactor)
{
    return rho * vs * vs / 1e6 * unitFactor;
}

std::optional<double> BulkModulus(double rho, double vp, double vs, double unitFactor)
{
    const double squares = vp * vp - 4.0 / 3.0 * vs * vs;
    if (!(squares > 0.0)) return std::nullopt;
    return rho * squares / 1e6 * unitFactor;
}

unsigned PairTime2(double distanceMetres, double velocity)
{
    if (!(distanceMetres > 0.0) || !(velocity > 0.0)) return 0;
    // metres / (m/s) = s; ×10⁶ gives µs, ×100 the stored hundredths.
    const double t = distanceMetres * 1e6 / velocity * 100.0 + 0.5;
    // Example: 0.5 m at 4000 m/s gives 125 µs, stored as 12500; a time larger than unsigned holds
    // is clamped to its maximum.
    return t >= std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max()
                                                      : static_cast<unsigned>(t);
}

}  // namespace Material
