#pragma once
// Dynamic Poisson's ratio and E-modulus from the P- and S-wave velocities
// and the density of a material.

#include <optional>

namespace Material {

/// The range and default of an assumed Poisson's ratio for the P-wave-only modulus.
inline constexpr double kAssumedPoissonMin = 0.0;
inline constexpr double kAssumedPoissonMax = 0.49;
inline constexpr double kAssumedPoissonDefault = 0.2;

/// True for a finite ν within [kAssumedPoissonMin, kAssumedPoissonMax].
bool IsAssumedPoissonValid(double poisson);

/// ν = (Vp² − 2·Vs²) / (2·(Vp² − Vs²)); 0 when the denominator is not positive.
/// The formula alone: CheckWaves says whether the velocities mean a material.
double PoissonsRatio(double vp, double vs);

/// What a P- and S-wave velocity pair says, in the order checked.
enum class NWaveCheck {
    ok,              ///< 0 < Vs < Vp/√2: ν above 0
    vpNotPositive,   ///< Vp is 0, negative or no number
    vsNotPositive,   ///< Vs is 0, negative or no number
    vsNotBelowVp,    ///< Vs ≥ Vp: no ratio at all (the two swapped, most likely)
    vsNotBelowLimit, ///< Vp/√2 ≤ Vs < Vp: ν would be 0 or less
};

/// True for a finite velocity above 0.
bool IsVelocity(double v);

/// Whether ν and the moduli may be computed from Vp and Vs (m/s): both
/// velocities, Vs below Vp and Vp² − 2·Vs² above 0. A Vs within rounding
/// of Vp/√2 counts as on the limit, so Vp/√2 itself is refused as ν = 0.
NWaveCheck CheckWaves(double vp, double vs);

/// Vp/√2: the S-wave velocity that gives ν = 0, the limit CheckWaves keeps Vs below.
double ShearVelocityLimit(double vp);

/// E = 2·ρ·Vs²·(1 + ν) / 10⁶ × unitFactor; with ρ in kg/m³ and Vs in m/s the
/// value before the factor is in MPa.
double EModulus(double rho, double vs, double poisson, double unitFactor);

/// E from the P-wave velocity alone with an assumed ν, for when no S-wave
/// was measured: E = ρ·Vp²·(1 + ν)(1 − 2ν) / (1 − ν) / 10⁶ × unitFactor
/// (MPa before the factor); nullopt when ν is outside the assumed range.
std::optional<double> PWaveEModulus(double rho, double vp, double poisson, double unitFactor);

/// Shear modulus G = ρ·Vs² / 10⁶ × unitFactor (MPa before the factor).
double ShearModulus(double rho, double vs, double unitFactor);

/// Bulk modulus K = ρ·(Vp² − 4/3·Vs²) / 10⁶ × unitFactor (MPa before the
/// factor); nullopt when Vp² − 4/3·Vs² is not positive (no real material).
std::optional<double> BulkModulus(double rho, double vp, double vs, double unitFactor);

/// Time 2 of the first object of a pair, in 0.01 µs rounded half up: its
/// distance in metres over the second object's velocity; 0 without distance
/// or velocity.
unsigned PairTime2(double distanceMetres, double velocity);

}  // namespace Material
