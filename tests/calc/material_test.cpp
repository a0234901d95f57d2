#include "calc/Material.h"

#include <gtest/gtest.h>

#include "base/Text.h"
#include "curves/ConvCurve.h"

namespace {

TEST(Material, PoissonsRatio)
{
    struct Case { double vp, vs, expected; };
    const Case cases[] = {
        {4000, 2500, 0.1794871794871795},
        {4000, 4000, 0.0},     // denominator not positive
        {3000, 4000, 0.0},
        {0, 0, 0.0},
        {5000, 4000, -0.3888888888888889},  // Vs = 0.8 Vp: negative ratio
    };
    for (const auto& c : cases) EXPECT_NEAR(Material::PoissonsRatio(c.vp, c.vs), c.expected, 1e-12) << c.vp << "/" << c.vs;
    EXPECT_EQ(Text::Format(u"%.2f", {Material::PoissonsRatio(4000, 2500)}), u"0.18");
    EXPECT_EQ(Text::Format(u"%.2f", {Material::PoissonsRatio(5000, 4000)}), u"-0.39");
}

TEST(Material, EModulusAndUnits)
{
    const double nu = Material::PoissonsRatio(4000, 2500);
    const double e = Material::EModulus(2400, 2500, nu, 1.0);
    EXPECT_NEAR(e, 35384.6, 0.1);
    EXPECT_NEAR(Material::EModulus(2400, 2500, nu, ConvertStrength(suMPa, suPsi)), e * 145.037, 1e-6);
    EXPECT_EQ(Material::EModulus(0, 2500, nu, 1.0), 0.0);
}

TEST(Material, PairTime2)
{
    EXPECT_EQ(Material::PairTime2(0.15, 2500), 6000u);   // 60 µs
    EXPECT_EQ(Material::PairTime2(0.1, 3000), 3333u);    // 33.333 µs, rounded half up
    EXPECT_EQ(Material::PairTime2(0.0, 3000), 0u);
    EXPECT_EQ(Material::PairTime2(0.1, 0.0), 0u);
}

}  // namespace
