/*
 * Checks the Material formulas for wave velocities: Poisson's ratio from Vp and Vs, the refusal of
 * pairs that give no positive ratio, the E, shear and bulk moduli with a unit factor, E in the
 * P-wave-only case from an assumed ratio, and the pair travel time. Each expected value is worked
 * out by hand, so the cases also serve as examples of the formulas.
 */
#include "calc/Material.h"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "curves/ConvCurve.h"

namespace {

TEST(Material, PoissonsRatio)
{
    // The expected values follow ν = (Vp² − 2Vs²) / (2(Vp² − Vs²)). For 4000/2500 that is 3.5·10⁶
    // / 19.5·10⁶ = 0.17949. When Vs ≥ Vp, or both are 0, the denominator is not positive and the
    // result is 0.
    struct Case { double vp, vs, expected; };
    const Case cases[] = {
        {4000, 2500, 0.1794871794871795},
        {4000, 4000, 0.0},     // denominator not positive
        {3000, 4000, 0.0},
        {0, 0, 0.0},
        {5000, 4000, -0.3888888888888889},  // Vs = 0.8 Vp: negative ratio
    };
    for (const auto& c : cases) EXPECT_NEAR(Material::PoissonsRatio(c.vp, c.vs), c.expected, 1e-12) << c.vp << "/" << c.vs;
    // Formatted to two places, the ratio rounds to the text the calculator dialogs show.
    EXPECT_EQ(Text::Format(u"%.2f", {Material::PoissonsRatio(4000, 2500)}), u"0.18");
    EXPECT_EQ(Text::Format(u"%.2f", {Material::PoissonsRatio(5000, 4000)}), u"-0.39");
}

TEST(Material, WavesThatGiveNoPositiveRatioAreRefused)
{
    using enum Material::NWaveCheck;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double vp, vs;
        Material::NWaveCheck expected;
    };
    // The cases fix the order of the checks. Vp is judged before Vs, so both 0 give vpNotPositive.
    // NaN and infinity count as not positive. Vs ≥ Vp is reported before the √2 limit. A Vs
    // exactly at Vp/√2 is refused however the limit was computed.
    const Case cases[] = {
        {"the worked example", 4000, 2500, ok},
        {"Vs at Vp/√2 (divided)", 4000, 4000 / std::sqrt(2.0), vsNotBelowLimit},
        {"Vs at Vp/√2 (multiplied)", 4000, 4000 * std::sqrt(0.5), vsNotBelowLimit},
        {"Vs at Vp/√2 in feet per second", 13123.3596, 13123.3596 / std::sqrt(2.0), vsNotBelowLimit},
        {"Vs a hundredth below Vp/√2 (2828.427...)", 4000, 2828.41, ok},
        {"Vs a hundredth above Vp/√2", 4000, 2828.44, vsNotBelowLimit},
        {"Vs = 0.8 Vp: ν negative", 5000, 4000, vsNotBelowLimit},
        {"Vs at Vp", 3000, 3000, vsNotBelowVp},
        {"Vs above Vp (swapped)", 2500, 4000, vsNotBelowVp},
        {"Vp 0", 0, 2500, vpNotPositive},
        {"Vp negative", -4000, 2500, vpNotPositive},
        {"both 0: Vp first", 0, 0, vpNotPositive},
        {"Vs 0", 4000, 0, vsNotPositive},
        {"Vs negative", 4000, -2500, vsNotPositive},
        {"Vp no number", std::nan(""), 2500, vpNotPositive},
        {"Vs infinite", 4000, inf, vsNotPositive},
        {"Vp infinite", inf, 2500, vpNotPositive},
        {"tiny but real", 0.004, 0.0025, ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Material::CheckWaves(c.vp, c.vs), c.expected);
        // What is accepted has a ratio above 0 by the formula itself.
        if (c.expected == ok) {
            EXPECT_GT(Material::PoissonsRatio(c.vp, c.vs), 0.0);
        }
    }
    // ShearVelocityLimit is Vp/√2. At that Vs the ratio formula gives exactly 0, which is why the
    // limit itself is refused.
    EXPECT_NEAR(Material::ShearVelocityLimit(4000), 2828.4271247461903, 1e-9);
    EXPECT_NEAR(Material::PoissonsRatio(4000, Material::ShearVelocityLimit(4000)), 0.0, 1e-12);
}

TEST(Material, EModulusAndUnits)
{
    const double nu = Material::PoissonsRatio(4000, 2500);
    // E = 2ρVs²(1 + ν) / 10⁶ in MPa: 2 · 2400 · 6.25·10⁶ · 1.17949 / 10⁶ = 35384.6. The last
    // argument multiplies the MPa result, so the psi factor scales it by about 145.037.
    const double e = Material::EModulus(2400, 2500, nu, 1.0);
    EXPECT_NEAR(e, 35384.6, 0.1);
    EXPECT_NEAR(Material::EModulus(2400, 2500, nu, ConvertStrength(suMPa, suPsi)), e * 145.037, 1e-6);
    // A density of 0 gives an E of 0, not a refusal.
    EXPECT_EQ(Material::EModulus(0, 2500, nu, 1.0), 0.0);
}

TEST(Material, PairTime2)
{
    // PairTime2 returns distance over velocity in units of 0.01 µs. A zero distance or a zero
    // velocity gives 0.
    EXPECT_EQ(Material::PairTime2(0.15, 2500), 6000u);   // 60 µs
    EXPECT_EQ(Material::PairTime2(0.1, 3000), 3333u);    // 33.333 µs, rounded half up
    EXPECT_EQ(Material::PairTime2(0.0, 3000), 0u);
    EXPECT_EQ(Material::PairTime2(0.1, 0.0), 0u);
}

}  // namespace

namespace {

TEST(Material, ShearAndBulkModuli)
{
    // ρ·Vs² = 2400 · 2500² = 15.0·10⁹ Pa; ρ·(Vp² − 4/3·Vs²) = 2400 · (16 − 8.3333)·10⁶ = 18.4·10⁹ Pa.
    EXPECT_NEAR(Material::ShearModulus(2400, 2500, 1.0), 15000.0, 1e-6);
    // BulkModulus is optional because Vp² − 4/3·Vs² can be zero or negative, while ShearModulus
    // returns a plain number.
    ASSERT_TRUE(Material::BulkModulus(2400, 4000, 2500, 1.0));
    EXPECT_NEAR(*Material::BulkModulus(2400, 4000, 2500, 1.0), 18400.0, 1e-6);
    EXPECT_NEAR(Material::ShearModulus(2400, 2500, ConvertStrength(suMPa, suPsi)), 15000.0 * 145.037, 0.01);

    // Vp² − 4/3·Vs² not positive: no bulk modulus.
    struct Case { double vp, vs; };
    // The last pair sits exactly on the boundary: 3464.10² = 12·10⁶ = 4/3 · 3000². A difference of
    // zero is refused as well.
    const Case none[] = {{4000, 4000}, {2000, 2500}, {0, 0}, {3464.1016151377544, 3000}};
    for (const Case& c : none) EXPECT_FALSE(Material::BulkModulus(2400, c.vp, c.vs, 1.0)) << c.vp << "/" << c.vs;
}

TEST(Material, PWaveOnlyEModulus)
{
    // (1 + 0.2)(1 − 0.4)/(1 − 0.2) = 0.9; 2400 · 4000² · 0.9 = 34.56·10⁹ Pa.
    struct Case { double poisson; double expected; };
    // The assumed ratio is accepted from 0 to 0.49 inclusive, and 0.49 still yields a positive E.
    const Case cases[] = {
        {0.2, 34560.0},
        {0.0, 38400.0},                     // ρ·Vp² itself
        {0.49, 38400.0 * 1.49 * 0.02 / 0.51},  // the top of the range still computes
    };
    for (const Case& c : cases) {
        const std::optional<double> e = Material::PWaveEModulus(2400, 4000, c.poisson, 1.0);
        ASSERT_TRUE(e) << c.poisson;
        EXPECT_NEAR(*e, c.expected, 1e-6) << c.poisson;
    }
    EXPECT_NEAR(*Material::PWaveEModulus(2400, 4000, 0.2, ConvertStrength(suMPa, suPsi)), 34560.0 * 145.037, 0.01);

    // All of these are refused by both IsAssumedPoissonValid and PWaveEModulus: values just past
    // either end of the range, 0.5 where (1 − 2ν) reaches 0, NaN and infinity. PWaveEModulus
    // returns no value for them.
    const double rejected[] = {-0.01, 0.491, 0.5, 1.0, std::nan(""), std::numeric_limits<double>::infinity()};
    for (const double nu : rejected) {
        EXPECT_FALSE(Material::IsAssumedPoissonValid(nu)) << nu;
        EXPECT_FALSE(Material::PWaveEModulus(2400, 4000, nu, 1.0)) << nu;
    }
}

}  // namespace
