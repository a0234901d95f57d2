#pragma once
// Dynamic Poisson's ratio and E-modulus from the P- and S-wave velocities
// and the density of a material.

namespace Material {

/// ν = (Vp² − 2·Vs²) / (2·(Vp² − Vs²)); 0 when the denominator is not positive.
double PoissonsRatio(double vp, double vs);

/// E = 2·ρ·Vs²·(1 + ν) / 10⁶ × unitFactor; with ρ in kg/m³ and Vs in m/s the
/// value before the factor is in MPa.
double EModulus(double rho, double vs, double poisson, double unitFactor);

/// Time 2 of the first object of a pair, in 0.01 µs rounded half up: its
/// distance in metres over the second object's velocity; 0 without distance
/// or velocity.
unsigned PairTime2(double distanceMetres, double velocity);

}  // namespace Material
