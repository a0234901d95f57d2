// A test point as the user types it and files write it: numbers with "."
// only, lengths in the object's unit and within reach, the typed cell's
// effect on the point, the length text of files.
#include "data/TestPoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Text.h"
#include "data/Object.h"
#include "data/ObjectFields.h"

namespace {

TEST(TestPointTest, DecimalsAreWhollyNumbers)
{
    const struct {
        const char16_t* text;
        char16_t decimal;
        std::optional<double> value;
    } cases[] = {
        {u"1.25", u'.', 1.25},      {u"  -0.5 ", u'.', -0.5},  {u"+3", u'.', 3.0},   {u"2e1", u'.', 20.0},
        {u"1,25", u',', 1.25},      {u"1,25", u'.', std::nullopt}, {u"1.25", u',', 1.25},
        {u"", u'.', std::nullopt},  {u"abc", u'.', std::nullopt},  {u"1.2.3", u'.', std::nullopt},
        {u"1 2", u'.', std::nullopt}, {u"inf", u'.', std::nullopt}, {u"1e999", u'.', std::nullopt},
        {u"+-1", u'.', std::nullopt}, {u"12m", u'.', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text::ToUtf8(c.text));
        // With ',' as the decimal sign a '.' is read too, but with '.' a comma is refused. Spaces
        // are allowed only around the number and a sign only once. An exponent may follow.
        // Infinities and overflow such as 1e999 are refused.
        EXPECT_EQ(ParseDecimal(c.text, c.decimal), c.value);
    }
}

TEST(TestPointTest, LengthsAreStoredInHundredthsOfAMillimetreWithinReach)
{
    const struct {
        double length;
        std::uint8_t unitSystem;
        std::optional<std::int32_t> units;
    } cases[] = {
        {1.25, 0, 125000},          {-0.000004, 0, 0},          {-0.000006, 0, -1},
        {1.0, 1, 30480},            // 1 ft = 0.3048 m
        {20000.0, 0, 2000000000},   {20000.001, 0, std::nullopt}, {-20000.001, 0, std::nullopt},
        {65616.0, 1, 1999975677},   {65617.0, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.unitSystem ? " ft" : " m"));
        // Metres are multiplied by 100000 and rounded to the nearest unit, so -0.000004 m is -0.4
        // and gives 0, and -0.000006 m is -0.6 and gives -1. The reach of ±20000 m, that is
        // 2000000000 units, also bounds feet: 65616 ft fits, 65617 ft does not.
        EXPECT_EQ(PointUnits(c.length, c.unitSystem), c.units);
    }
    // PointLength turns units back into the object's unit; feet come back within 1e-7.
    EXPECT_DOUBLE_EQ(PointLength(125000, 0), 1.25);
    EXPECT_NEAR(PointLength(30480, 1), 1.0, 1e-7);
}

TEST(TestPointTest, LengthTextKeepsFiveDecimalsAtMost)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5"}, {2.0, "2"}, {-0.25, "-0.25"}, {0.00001, "0.00001"}, {0.000004, "0"},
                 {-0.000004, "0"}, {1234.56789, "1234.56789"}, {3.2808399, "3.28084"}};
    // Values are rounded to five decimals, then trailing zeros and a bare point are dropped. So
    // 3.2808399 gives 3.28084, 0.000004 gives 0, and -0.000004 gives 0 with no minus sign.
    for (const auto& c : cases) EXPECT_EQ(Text::ToUtf8(LengthText(c.value)), c.text) << c.value;
}

// What a typed cell does to the point of an object with none (at 0, 0 once
// it is set), of an object with one, and of an imperial object.
TEST(TestPointTest, TypedCellsSetMoveOrClearThePoint)
{
    using F = NObjectField;
    // One object without a point, one named C3 at (1 m, 2 m), and an imperial one without a point.
    TObject none;
    TObject has;
    StoreTestPoint(has, STestPoint{u"C3", 100000, 200000});
    TObject feet;
    feet.unitSystem = 1;
    const struct {
        const char* what;
        const TObject& object;
        F field;
        std::u16string text;
        STypedPoint::NProblem problem;
        std::optional<STestPoint> point;
    } cases[] = {
        {"element on none", none, F::element, u"  Wall W2  ", STypedPoint::none, STestPoint{u"Wall W2", 0, 0}},
        {"empty element on none", none, F::element, u"", STypedPoint::none, std::nullopt},
        {"empty element keeps the point", has, F::element, u"", STypedPoint::none, STestPoint{u"", 100000, 200000}},
        {"x on none", none, F::pointX, u"1.5", STypedPoint::none, STestPoint{u"", 150000, 0}},
        {"y with its unit", has, F::pointY, u"0.25 m", STypedPoint::none, STestPoint{u"C3", 100000, 25000}},
        {"y with the unit close", has, F::pointY, u"-2m", STypedPoint::none, STestPoint{u"C3", 100000, -200000}},
        {"x in feet", feet, F::pointX, u"1 ft", STypedPoint::none, STestPoint{u"", 30480, 0}},
        {"empty x clears", has, F::pointX, u"  ", STypedPoint::none, std::nullopt},
        {"the shown -- clears", has, F::pointY, u"--", STypedPoint::none, std::nullopt},
        {"no number", has, F::pointX, u"abc", STypedPoint::notANumber, STestPoint{u"C3", 100000, 200000}},
        {"another unit", has, F::pointX, u"1 ft", STypedPoint::notANumber, STestPoint{u"C3", 100000, 200000}},
        {"a comma", none, F::pointX, u"1,5", STypedPoint::notANumber, std::nullopt},
        {"too far", has, F::pointY, u"30000", STypedPoint::outOfRange, STestPoint{u"C3", 100000, 200000}},
        {"element too long", has, F::element, std::u16string(kMaxElementLength + 1, u'x'),
         STypedPoint::elementTooLong, STestPoint{u"C3", 100000, 200000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // On a problem the result holds the object's current point unchanged, and none stays none.
        // A unit may follow the number only if it is the object's own, with or without a space.
        // Clearing x or y, with blanks or the shown "--", removes the whole point, while an empty
        // element keeps the coordinates.
        const STypedPoint typed = TypedTestPoint(c.object, c.field, c.text);
        EXPECT_EQ(typed.problem, c.problem);
        EXPECT_EQ(typed.point, c.point);
    }
}

TEST(TestPointTest, StoringClearsTheMembersWithThePoint)
{
    TObject o;
    // StoreTestPoint reports whether anything changed, so storing the same point again returns
    // false.
    EXPECT_TRUE(StoreTestPoint(o, STestPoint{u"E", 5, 6}));
    EXPECT_FALSE(StoreTestPoint(o, STestPoint{u"E", 5, 6}));
    EXPECT_EQ(o.hasPoint, 1);
    // Clearing resets hasPoint, element and both coordinates; a second clear changes nothing.
    EXPECT_TRUE(StoreTestPoint(o, std::nullopt));
    EXPECT_EQ(o.hasPoint, 0);
    EXPECT_EQ(o.element, u"");
    EXPECT_EQ(o.pointX, 0);
    EXPECT_EQ(o.pointY, 0);
    EXPECT_FALSE(StoreTestPoint(o, std::nullopt));
}

}  // namespace
