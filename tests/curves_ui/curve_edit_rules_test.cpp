// The curve editor's rules without a window: the name filter, the enabling
// per mode and kind, the range rules, the coefficients' conversion between
// display units, the unit cycle and the plot's ranges and points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "gui/dialogs/curves/CurveEditRules.h"
#include "gui/dialogs/curves/CurveSlotLists.h"

namespace {

// Name characters are letters, digits, space and _#%-.; anything else, including non-ASCII letters
// and tabs, is dropped. Text past ten characters is cut. changed is true only when something was
// removed.
TEST(CurveNameFilter, KeepsTheEditorsCharactersAndTenAtMost)
{
    struct Case {
        const char16_t* typed;
        const char16_t* kept;
        bool changed;
    };
    const Case cases[] = {
        {u"Ab c#1%-._xyz", u"Ab c#1%-._", true},
        {u"Ab c#1%-._", u"Ab c#1%-._", false},
        {u"C25,30", u"C2530", true},
        {u"a/b\\c", u"abc", true},
        {u"..", u"..", false},
        {u"\u00e4\u00df", u"", true},
        {u"tab\there", u"tabhere", true},
        {u"", u"", false},
        {u"0123456789", u"0123456789", false},
        {u"01234567890", u"0123456789", true},
    };
    for (const Case& c : cases) {
        const SNameFilter f = FilterCurveName(c.typed);
        EXPECT_EQ(f.text, std::u16string(c.kept)) << Text::ToUtf8(c.typed);
        EXPECT_EQ(f.changed, c.changed) << Text::ToUtf8(c.typed);
    }
}

// Name and kind open only when creating, values not in view mode. c is shown for polynomial and
// SonReb, d only for polynomial, and each is enabled only when shown and values are open.
TEST(CurveEditEnabling, FollowsModeAndKind)
{
    struct Case {
        NCurveEditMode mode;
        std::uint8_t kind;
        SEditEnabling expected;
    };
    // nameAndKind, values, cShown, cEnabled, dShown, dEnabled
    const Case cases[] = {
        {NCurveEditMode::view, ctPolynomial, {false, false, true, false, true, false}},
        {NCurveEditMode::view, ctSonReb, {false, false, true, false, false, false}},
        {NCurveEditMode::edit, ctPolynomial, {false, true, true, true, true, true}},
        {NCurveEditMode::edit, ctExponential, {false, true, false, false, false, false}},
        {NCurveEditMode::create, ctSonReb, {true, true, true, true, false, false}},
        {NCurveEditMode::create, ctExponential, {true, true, false, false, false, false}},
        {NCurveEditMode::create, ctPolynomial, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        const SEditEnabling e = EditEnabling(c.mode, c.kind);
        SCOPED_TRACE(testing::Message() << int(c.mode) << "/" << int(c.kind));
        EXPECT_EQ(e.nameAndKind, c.expected.nameAndKind);
        EXPECT_EQ(e.values, c.expected.values);
        EXPECT_EQ(e.cShown, c.expected.cShown);
        EXPECT_EQ(e.cEnabled, c.expected.cEnabled);
        EXPECT_EQ(e.dShown, c.expected.dShown);
        EXPECT_EQ(e.dEnabled, c.expected.dEnabled);
    }
}

TEST(CurveRangeRules, ClampAndKeepTheMaximumAboveTheMinimum)
{
    struct Case {
        int vMin, vMax;
        SCurveRange expected;
    };
    // Both ends are clamped to 0..10000. A maximum below the minimum becomes the minimum plus 100,
    // capped at 10000: 9950..100 gives 9950..10000. An equal pair such as 0..0 is left as it is.
    const Case cases[] = {
        {2000, 6000, {2000, 6000}},   {2000, 20000, {2000, 10000}}, {5000, 3000, {5000, 5100}},
        {-50, 4000, {0, 4000}},       {12000, 500, {10000, 10000}}, {9950, 100, {9950, 10000}},
        {3000, -5, {3000, 3100}},     {0, 0, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyRangeRules(c.vMin, c.vMax), c.expected) << c.vMin << ".." << c.vMax;
    // Conversion truncates, accepts a comma as the decimal separator, gives 0 for non-numbers and
    // saturates to the int maximum.
    EXPECT_EQ(RangeValue(u"4500.9"), 4500);
    EXPECT_EQ(RangeValue(u"4500,9"), 4500);
    EXPECT_EQ(RangeValue(u"abc"), 0);
    EXPECT_EQ(RangeValue(u"1e30"), std::numeric_limits<int>::max());
}

TEST(CurveUnitCycle, CyclesTheFourUnitsAndConvertsByKind)
{
    EXPECT_EQ(NextStrengthUnit(suMPa), suNmm2);
    EXPECT_EQ(NextStrengthUnit(suNmm2), suKgcm2);
    EXPECT_EQ(NextStrengthUnit(suKgcm2), suPsi);
    EXPECT_EQ(NextStrengthUnit(suPsi), suMPa);
    // An unknown unit value restarts the cycle at MPa.
    EXPECT_EQ(NextStrengthUnit(7), suMPa);

    const CCoefficients coef{1.0, 2.0, 3.0, 4.0};
    // The arguments are coefficients, kind, then source and target unit. Polynomials scale all
    // four; exponential and SonReb scale only a. MPa to psi gives 145.037 for a = 1.
    const CCoefficients poly = ConvertShownCoefficients(coef, ctPolynomial, suPsi, suMPa);
    const CCoefficients expo = ConvertShownCoefficients(coef, ctExponential, suPsi, suMPa);
    const CCoefficients sonreb = ConvertShownCoefficients(coef, ctSonReb, suMPa, suPsi);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(poly[k], coef[k] * 0.006894792363327978) << k;
    EXPECT_DOUBLE_EQ(expo[0], 0.006894792363327978);
    EXPECT_DOUBLE_EQ(sonreb[0], 145.037);
    for (std::size_t k = 1; k < 4; ++k) {
        EXPECT_EQ(expo[k], coef[k]) << k;
        EXPECT_EQ(sonreb[k], coef[k]) << k;
    }
}

TEST(CurvePlotArithmetic, RangesAndPointsFollowTheCurve)
{
    // f(v) = 0.01·v: f(6000) = 60, below the lowest y range.
    const CCoefficients line{0, 0, 0.01, 0};
    // xMax is 6000 × 1.125 = 6750. With f(6000) = 60, y takes its lowest range, 150.
    EXPECT_DOUBLE_EQ(CurvePlotRange(ctPolynomial, line, 6000, 90).xMax, 6750.0);
    EXPECT_DOUBLE_EQ(CurvePlotRange(ctPolynomial, line, 6000, 90).yMax, 150.0);
    const CCoefficients steep{0, 0, 0.1, 0};
    // With c = 0.1, f(6000) = 600, so y gets 6 % headroom: 636.
    EXPECT_DOUBLE_EQ(CurvePlotRange(ctPolynomial, steep, 6000, 90).yMax, 1.06 * 600.0);
    const CCoefficients huge{0, 0, 0, 1e9};
    // A very steep curve is capped at 1e7.
    EXPECT_DOUBLE_EQ(CurvePlotRange(ctPolynomial, huge, 6000, 90).yMax, 1e7);

    // 101 points from 3000 to 3100, one per unit. points[50] is v = 3050, giving 0.1 × 3050 = 305.
    const std::vector<SCurvePoint> points = CurvePoints(ctPolynomial, steep, 3000, 3100, 90);
    ASSERT_EQ(points.size(), 101u);
    EXPECT_EQ(points.front().v, 3000.0);
    EXPECT_EQ(points.back().v, 3100.0);
    EXPECT_DOUBLE_EQ(points[50].f, 305.0);
    // SONREB depends on R.
    const CCoefficients sonreb{1e-5, 1.5, 1.2, 0};
    // The last argument is R: R = 90 gives a higher strength than R = 10 at the same velocity.
    // Equal ends still give a point, and a reversed range gives none.
    EXPECT_LT(CurvePoints(ctSonReb, sonreb, 4000, 4000, 10)[0].f, CurvePoints(ctSonReb, sonreb, 4000, 4000, 90)[0].f);
    EXPECT_TRUE(CurvePoints(ctPolynomial, steep, 3100, 3000, 90).empty());
}

TEST(CurveSlotLists, BuildTheListsEachWriteHandsOver)
{
    const TConvCurve c = [] {
        TConvCurve t;
        t.type = ctPolynomial;
        t.name = u"C1";
        return t;
    }();
    // Uploading to slot 2 hands over slots 0..2. The earlier slots are empty entries and the curve
    // comes last.
    const SSlotWrite one = UploadOne(2, c);
    EXPECT_EQ(one.start, 2);
    ASSERT_EQ(one.curves.size(), 3u);
    EXPECT_EQ(one.curves[0].type, ctNone);
    EXPECT_EQ(one.curves[2].name, u"C1");
    EXPECT_FALSE(one.all);
    EXPECT_FALSE(one.deleting);

    // The write covers all five slots; nullopt and the missing tail become empty entries.
    const SSlotWrite all = UploadAll({c, std::nullopt, c});
    ASSERT_EQ(all.curves.size(), 5u);
    EXPECT_TRUE(all.all);
    EXPECT_EQ(all.curves[1].type, ctNone);
    EXPECT_EQ(all.curves[2].name, u"C1");
    EXPECT_EQ(all.curves[4].type, ctNone);

    // Deleting one slot still hands over five entries, with the deleting flag set.
    const SSlotWrite del = DeleteOne(3);
    EXPECT_EQ(del.start, 3);
    EXPECT_EQ(del.curves.size(), 5u);
    EXPECT_TRUE(del.deleting);
    EXPECT_FALSE(del.all);
    const SSlotWrite delAll = DeleteAll();
    EXPECT_TRUE(delAll.all && delAll.deleting);
}

}  // namespace
