/*
 * Tests the free curve functions of the curves module. EvaluateCurve computes a curve's value for
 * each kind and returns 0 past its limits. ConvertStrength and the unit-name functions map unit
 * indices and treat unknown indices as neutral. CurvesEqual compares curves with tolerances. The
 * list lookups find curves by index or by exact name. Every expected value is a literal, so each
 * case records one formula result or edge.
 */
#include "curves/ConvCurve.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct EvalCase {
    const char* what;
    std::uint8_t type;
    double v, r, a, b, c, d, f;
    double expected;
};

TEST(CurveEvaluate, FormulasAndLimits)
{
    // Two worked cases. "polynomial scaled": v=2, a=b=c=d=1, f=2 gives 2*(8+4+2+1)=30, which fits
    // f*(a*v³+b*v²+c*v+d). "sonreb ignores F": with b=c=1, 1e-3*4000*30=120 whatever f is. In the
    // "over 1e12" case, a*v³ = 1e3*1e15 exceeds the limit and gives 0, while a result of exactly
    // 1e12 is kept.
    const EvalCase cases[] = {
        {"polynomial", ctPolynomial, 400, 0, 0, 0, 0.1, 0, 1, 40.0},
        {"polynomial scaled", ctPolynomial, 2, 0, 1, 1, 1, 1, 2, 2 * (8 + 4 + 2 + 1)},
        {"polynomial negative is valid", ctPolynomial, 10, 0, 0, 0, -1, 0, 1, -10.0},
        {"polynomial over 1e12 is 0", ctPolynomial, 1e5, 0, 1e3, 0, 0, 0, 1, 0.0},
        {"polynomial exactly 1e12 is kept", ctPolynomial, 0, 0, 0, 0, 0, 1e12, 1, 1e12},
        {"exponential", ctExponential, 4000, 0, 0.5, 0.001, 0, 0, 2, 2 * 0.5 * std::exp(4.0)},
        {"exponential e^(bv) >= 1e12 is 0", ctExponential, 4000, 0, 1e-9, 0.01, 0, 0, 1, 0.0},
        {"sonreb ignores F", ctSonReb, 4000, 30, 1e-3, 1.0, 1.0, 0, 5, 1e-3 * 4000 * 30},
        {"sonreb with R=0 and c>0 is 0", ctSonReb, 4000, 0, 1, 1, 1.5, 0, 1, 0.0},
        {"sonreb over 1e12 is 0", ctSonReb, 4000, 50, 1, 4, 1, 0, 1, 0.0},
        {"none", ctNone, 4000, 30, 1, 1, 1, 1, 1, 0.0},
        {"unknown kind", 7, 4000, 30, 1, 1, 1, 1, 1, 0.0},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so results built with exp need not
    // match bit for bit.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(EvaluateCurve(c.type, c.v, c.r, c.a, c.b, c.c, c.d, c.f), c.expected) << c.what;
}

TEST(CurveUnits, ConversionTable)
{
    // The first argument is the source unit and the second the target: 0 to 3 (MPa to psi) is
    // 145.037. An index outside 0 to 3 in either place gives the factor 1.
    EXPECT_EQ(ConvertStrength(0, 1), 1.0);
    EXPECT_EQ(ConvertStrength(1, 2), 10.197);
    EXPECT_EQ(ConvertStrength(0, 3), 145.037);
    // Each backward factor is the reciprocal of the forward one, for example 1/10.197 =
    // 0.0980680…. EXPECT_EQ compares these exactly.
    EXPECT_EQ(ConvertStrength(2, 1), 0.09806805923310778);
    EXPECT_EQ(ConvertStrength(2, 3), 14.223497106992255);
    EXPECT_EQ(ConvertStrength(3, 0), 0.006894792363327978);
    EXPECT_EQ(ConvertStrength(3, 2), 0.0703061977288554);
    EXPECT_EQ(ConvertStrength(3, 3), 1.0);
    EXPECT_EQ(ConvertStrength(4, 0), 1.0);
    EXPECT_EQ(ConvertStrength(-1, 2), 1.0);
}

TEST(CurveUnits, Names)
{
    EXPECT_EQ(StrengthUnitName(0), u"MPa");
    EXPECT_EQ(StrengthUnitName(1), u"N/mm2");
    EXPECT_EQ(StrengthUnitName(2), u"Kg/cm2");
    EXPECT_EQ(StrengthUnitName(3), u"psi");
    // An unknown index gives an empty name rather than an error.
    EXPECT_EQ(StrengthUnitName(4), u"");
    EXPECT_EQ(LengthUnitName(0), u"m");
    EXPECT_EQ(LengthUnitName(1), u"ft");
    EXPECT_EQ(LengthUnitName(2), u"");
}

TEST(CurveEquality, Tolerances)
{
    TConvCurve x;
    x.type = ctPolynomial;
    x.coef = {1.0, 2.0, 0.0, 0.0};
    TConvCurve y = x;
    y.name = u"other";
    y.version = CVersion(1, 0, 0, 0);
    // Name and version are different but the coefficients are the same, so the curves count as
    // equal.
    EXPECT_TRUE(CurvesEqual(x, y)) << "name and version are not compared";
    y.coef[0] = 1.0 * (1 + 1e-7);
    EXPECT_TRUE(CurvesEqual(x, y)) << "relative 1e-7";
    // Against a zero coefficient, 0.000002 counts as different but 0.0000005 as equal, so near
    // zero the tolerance is absolute, lying between those two values.
    y.coef[2] = 0.000002;
    EXPECT_FALSE(CurvesEqual(x, y)) << "0 against 0.000002";
    y.coef[2] = 0.0000005;
    EXPECT_TRUE(CurvesEqual(x, y));
    y = x;
    // The range bound is compared closely enough that 5999 differs from the default 6000.
    y.vMax = 5999;
    EXPECT_FALSE(CurvesEqual(x, y));
    y = x;
    y.type = ctExponential;
    EXPECT_FALSE(CurvesEqual(x, y));
}

TEST(CurveList, Lookups)
{
    TConvCurve a;
    a.type = ctPolynomial;
    a.name = u"Concrete";
    TConvCurve b = a;
    b.type = ctExponential;
    b.name = u"Concrete";  // a second curve with the same name: the first wins
    const std::vector<TConvCurve> list{a, b};

    // GetCurve counts from 0. Past either end it returns a default curve, whose type is ctNone.
    EXPECT_EQ(GetCurve(list, 1).type, ctExponential);
    EXPECT_EQ(GetCurve(list, 2).type, ctNone);
    EXPECT_EQ(GetCurve(list, -1).type, ctNone);
    // FindCurve returns the first exact match; a different case finds nothing and returns a
    // default curve with an empty name.
    EXPECT_EQ(FindCurve(list, u"Concrete").type, ctPolynomial);
    EXPECT_EQ(FindCurve(list, u"concrete").type, ctNone);
    EXPECT_TRUE(FindCurve(list, u"concrete").name.empty());
    EXPECT_TRUE(HasCurveName(list, u"Concrete"));
    EXPECT_FALSE(HasCurveName(list, u"CONCRETE"));
    TConvCurve c = b;
    c.name = u"x";
    // c is a copy of b under another name, so ContainsEqualCurve finds b; changing one coefficient
    // leaves no equal curve.
    EXPECT_TRUE(ContainsEqualCurve(list, c));
    c.coef[1] = 1;
    EXPECT_FALSE(ContainsEqualCurve(list, c));
}

TEST(CurveRecord, Defaults)
{
    const TConvCurve c;
    EXPECT_EQ(c.version, CVersion(2, 1, 0, 0));
    EXPECT_EQ(c.type, ctNone);
    EXPECT_EQ(c.vMin, 2000u);
    EXPECT_EQ(c.vMax, 6000u);
}

}  // namespace
