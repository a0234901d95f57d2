// Which objects are test points of which element, and the value each shows
// or why it shows none.
#include <gtest/gtest.h>

#include "data/Grading.h"
#include "data/SonarkData.h"
#include "map/SurveyPoints.h"
#include "support/SurveyObjects.h"

using namespace Map;
using testsupport::SurveyObject;

namespace {

// Wall W2 appears at objects 0 and 3 but is listed once, at the place of its first point, before
// Column C3. The Slab object has no point, so its name never becomes an element and collecting it
// yields no points.
TEST(SurveyPoints, ElementsInTheOrderOfTheirFirstPointAndOnlyObjectsWithAPoint)
{
    CSonarkData list;
    list.Append(SurveyObject(1, u"Wall W2", 0, 0, 4000));
    list.Append(SurveyObject(2, u"Column C3", 0, 0, 4000));
    auto plain = SurveyObject(3, u"Slab", 0, 0, 4000);
    plain->hasPoint = 0;  // an element name without a point is no test point
    list.Append(std::move(plain));
    list.Append(SurveyObject(4, u"Wall W2", 0.5, 0, 4000));
    EXPECT_EQ(SurveyElementNames(list), (std::vector<std::u16string>{u"Wall W2", u"Column C3"}));
    EXPECT_TRUE(HasSurveyPoints(list));

    const SSurveyElement wall = CollectSurveyPoints(list, u"Wall W2", NMapQuantity::velocity, Grading::DefaultTable());
    ASSERT_EQ(wall.points.size(), 2u);
    // Point indices are positions in the whole list, so the second wall point is index 3, with
    // Column C3 and Slab in between.
    EXPECT_EQ(wall.points[0].index, 0);
    EXPECT_EQ(wall.points[1].index, 3);
    EXPECT_EQ(wall.points[1].label, u"4");
    EXPECT_DOUBLE_EQ(wall.points[1].x, 0.5);
    EXPECT_TRUE(CollectSurveyPoints(list, u"Slab", NMapQuantity::velocity, Grading::DefaultTable()).points.empty());

    CSonarkData none;
    none.Append(std::move(plain));
    EXPECT_FALSE(HasSurveyPoints(none));
}

// Each case collects element E again for one quantity and checks one point's state, value and
// band. Band stays -1 except for graded points.
TEST(SurveyPoints, ValuesAndReasonsPerQuantity)
{
    const auto withCurve = [](std::unique_ptr<TObject> o, std::uint32_t strength) {
        o->curve.type = ctPolynomial;
        o->compressiveStrength = strength;  // 0.1 N/mm²
        return o;
    };
    CSonarkData list;
    // A strength of 355 in tenths gives the expected 35.5 N/mm².
    list.Append(withCurve(SurveyObject(1, u"E", 0, 0, 4000), 355));       // 0: velocity and strength
    list.Append(SurveyObject(2, u"E", 1, 0, 0));                          // 1: no Time 1
    list.Append(SurveyObject(3, u"E", 2, 0, 3200));                       // 2: no curve: no strength
    // The crack point still shows its velocity, 3900. It gets no strength, and on the grade map it
    // is marked notGraded rather than noValue.
    auto crack = SurveyObject(4, u"E", 3, 0, 3900);
    crack->measurementType = mtCrack;                                     // 3: never graded
    list.Append(std::move(crack));
    // A correction factor of 95 turns the stored 4000 m/s into the shown 4000 × 0.95 = 3800 m/s.
    auto corrected = SurveyObject(5, u"E", 4, 0, 4000);
    corrected->correctionFactor = 95;                                      // 4: the shown velocity has it
    list.Append(std::move(corrected));

    const TGradingTable grading = Grading::DefaultTable();
    const struct {
        NMapQuantity quantity;
        int point;
        NPointState state;
        double value;
        int band;
    } cases[] = {
        {NMapQuantity::velocity, 0, NPointState::value, 4000.0, -1},
        {NMapQuantity::velocity, 1, NPointState::noValue, 0.0, -1},
        {NMapQuantity::velocity, 3, NPointState::value, 3900.0, -1},
        {NMapQuantity::velocity, 4, NPointState::value, 3800.0, -1},
        {NMapQuantity::strength, 0, NPointState::value, 35.5, -1},
        {NMapQuantity::strength, 2, NPointState::noValue, 0.0, -1},
        {NMapQuantity::strength, 3, NPointState::noValue, 0.0, -1},
        {NMapQuantity::grade, 0, NPointState::value, 4000.0, 1},  // "Good": 3.5 to 4.5 km/s
        {NMapQuantity::grade, 1, NPointState::noValue, 0.0, -1},
        {NMapQuantity::grade, 2, NPointState::value, 3200.0, 2},  // "Medium"
        {NMapQuantity::grade, 3, NPointState::notGraded, 0.0, -1},
    };
    for (const auto& c : cases) {
        const SSurveyElement e = CollectSurveyPoints(list, u"E", c.quantity, grading);
        const SSurveyPoint& p = e.points[static_cast<std::size_t>(c.point)];
        SCOPED_TRACE(std::string(MapQuantityName(c.quantity)) + " of point " + std::to_string(c.point));
        EXPECT_EQ(p.state, c.state);
        if (c.state == NPointState::value) {
            // Values are compared only for points that have one, and only to within 0.5, since
            // strength and corrected velocity are derived.
            EXPECT_NEAR(p.value, c.value, 0.5);
        }
        EXPECT_EQ(p.band, c.band);
    }
}

// unitSystem 1 makes the element's imperial flag true. The velocity still comes out in m/s, and x
// stays 0.3048 as stored.
TEST(SurveyPoints, ImperialObjectsGiveMetricValuesAndTheElementSaysFeet)
{
    CSonarkData list;
    auto o = SurveyObject(1, u"E", 0.3048, 0, 4000);
    o->unitSystem = 1;
    list.Append(std::move(o));
    const SSurveyElement e = CollectSurveyPoints(list, u"E", NMapQuantity::velocity, Grading::DefaultTable());
    EXPECT_TRUE(e.imperial);
    EXPECT_NEAR(e.points[0].value, 4000.0, 0.5);
    EXPECT_DOUBLE_EQ(e.points[0].x, 0.3048);
}

TEST(SurveyPoints, QuantityNamesReadBack)
{
    // Every quantity's name reads back to the same quantity, and the lookup returns an empty
    // optional for "" and for "Velocity".
    for (const NMapQuantity q : kMapQuantities) EXPECT_EQ(MapQuantityByName(MapQuantityName(q)), q);
    EXPECT_FALSE(MapQuantityByName("Velocity"));
    EXPECT_FALSE(MapQuantityByName(""));
}

}  // namespace
