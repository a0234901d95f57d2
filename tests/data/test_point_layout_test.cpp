// The layout helper against hand-drawn grids: the measuring order from each
// start corner, row by row and serpentine; the points it gives the objects
// (in the first object's unit); and what it says when the objects do not
// fit the grid.
#include "data/TestPointLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Text.h"
#include "data/SonarkData.h"

namespace {

using S = NLayoutStart;

// Column (0 = left), row (0 = bottom), in measuring order.
using Cells = std::vector<SGridCell>;

// Rows count from the bottom, so a top start begins on row rows − 1. The corner also sets the
// first direction, and serpentine turns the direction at each new row. In the 2 × 3 top-left
// serpentine case row 1 runs 0, 1, 2 and row 0 comes back 2, 1, 0.
TEST(TestPointLayoutTest, OrderFromEachCornerRowByRowAndSerpentine)
{
    const struct {
        int rows;
        int columns;
        S start;
        bool serpentine;
        Cells cells;
    } cases[] = {
        {2, 3, S::topLeft, false, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {2, 3, S::topLeft, true, {{0, 1}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {2, 3, S::topRight, false, {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {2, 3, S::topRight, true, {{2, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {2, 3, S::bottomLeft, false, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {2, 3, S::bottomLeft, true, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {2, 3, S::bottomRight, false, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {2, 3, S::bottomRight, true, {{2, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {3, 2, S::topLeft, true, {{0, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}},
        {3, 1, S::bottomRight, true, {{0, 0}, {0, 1}, {0, 2}}},
        {1, 1, S::topRight, false, {{0, 0}}},
        {0, 3, S::topLeft, false, {}},
        {2, kMaxLayoutSide + 1, S::topLeft, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " start " +
                     std::to_string(static_cast<int>(c.start)) + (c.serpentine ? " serpentine" : ""));
        // A grid with no rows, or with more columns than kMaxLayoutSide, yields no cells at all; a
        // single column simply climbs or descends.
        EXPECT_EQ(LayoutOrder(c.rows, c.columns, c.start, c.serpentine), c.cells);
    }
}

class TestPointLayout : public ::testing::Test {
protected:
    /// `count` objects, the first `feet` of them imperial.
    void Objects(int count, int feet = 0)
    {
        for (int k = 0; k < count; ++k) {
            auto o = std::make_unique<TObject>();
            o->objectId = static_cast<std::uint32_t>(k + 1);
            o->unitSystem = k < feet ? 1 : 0;
            list.Append(std::move(o));
        }
    }
    CSonarkData list;
};

// Each object takes its cell's place, x = column × spacing, y = row × spacing.
TEST_F(TestPointLayout, PointsFollowTheObjectsInTheirOrder)
{
    Objects(8);
    SLayoutGrid grid{.rows = 2, .columns = 3, .spacingX = 0.5, .spacingY = 0.25, .start = S::topLeft,
                     .serpentine = true, .element = u"Wall W2"};
    // Eight objects exist but six are chosen, and the order of the choice decides. Index 7 takes
    // the first cell, (0, 1), so x = 0 and y = 1 × 0.25 m = 25000. Index 3, fourth in the choice,
    // takes (2, 0), so x = 2 × 0.5 m = 100000.
    const SLayoutResult result = LayTestPoints(list, {7, 1, 2, 3, 4, 5}, grid);
    ASSERT_EQ(result.problem, NLayoutProblem::none);
    const std::vector<STestPointEdit> expected = {
        {7, STestPoint{u"Wall W2", 0, 25000}},      {1, STestPoint{u"Wall W2", 50000, 25000}},
        {2, STestPoint{u"Wall W2", 100000, 25000}}, {3, STestPoint{u"Wall W2", 100000, 0}},
        {4, STestPoint{u"Wall W2", 50000, 0}},      {5, STestPoint{u"Wall W2", 0, 0}},
    };
    EXPECT_EQ(result.edits, expected);
}

// The spacing is in the first object's unit; the points are stored in
// metres for every object.
TEST_F(TestPointLayout, TheSpacingTakesTheFirstObjectsUnit)
{
    Objects(2, 1);
    const SLayoutGrid grid{.rows = 1, .columns = 2, .spacingX = 1.0, .spacingY = 0.0, .start = S::bottomLeft};
    // Object 0, the imperial one, comes first in the choice, so metric object 1 also lands 1 ft
    // away.
    const SLayoutResult result = LayTestPoints(list, {0, 1}, grid);
    ASSERT_EQ(result.problem, NLayoutProblem::none) << "one row needs no y spacing";
    ASSERT_EQ(result.edits.size(), 2u);
    EXPECT_EQ(result.edits[1].point, (STestPoint{u"", 30480, 0}));  // 1 ft
}

TEST_F(TestPointLayout, ObjectsThatDoNotFitTheGridAreSaidSo)
{
    Objects(50);
    // Indices 0 to n − 1, the first n of the 50 objects.
    const auto first = [](int n) {
        std::vector<int> v;
        for (int k = 0; k < n; ++k) v.push_back(k);
        return v;
    };
    // 6 × 8 needs exactly 48 objects; the texts give the difference, 48 − 45 = 3 and 50 − 48 = 2.
    const SLayoutGrid sixByEight{.rows = 6, .columns = 8, .spacingX = 0.5, .spacingY = 0.5};
    const struct {
        const char* what;
        SLayoutGrid grid;
        int objects;
        NLayoutProblem problem;
        const char* text;
    } cases[] = {
        {"too few", sixByEight, 45, NLayoutProblem::tooFewObjects,
         "6 rows × 8 columns need 48 objects; 45 chosen. Add 3 to the choice, or make the grid smaller."},
        {"too many", sixByEight, 50, NLayoutProblem::tooManyObjects,
         "6 rows × 8 columns take 48 objects; 50 chosen. Take 2 out of the choice, or make the grid larger."},
        {"none chosen", sixByEight, 0, NLayoutProblem::tooFewObjects,
         "6 rows × 8 columns need 48 objects; 0 chosen. Add 48 to the choice, or make the grid smaller."},
        {"no rows", {.rows = 0, .columns = 8}, 0, NLayoutProblem::badGrid,
         "Rows and columns take whole numbers from 1 to 1000, the spacing a length above 0."},
        {"a spacing of 0 where it matters", {.rows = 2, .columns = 2, .spacingX = 1, .spacingY = 0}, 4,
         NLayoutProblem::badGrid, nullptr},
        {"beyond reach", {.rows = 1, .columns = 3, .spacingX = 15000}, 3, NLayoutProblem::outOfReach,
         "The grid reaches beyond 20000 m: make the spacing smaller."},
        {"a long element", {.element = std::u16string(kMaxElementLength + 1, u'E')}, 1, NLayoutProblem::elementTooLong,
         "An element name has at most 255 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two rows need a y spacing, so 0 there is a bad grid. A 1 × 3 grid with a spacing of
        // 15000 m puts its last column at 2 × 15000 = 30000 m.
        const SLayoutResult result = LayTestPoints(list, first(c.objects), c.grid);
        EXPECT_EQ(result.problem, c.problem);
        // No case with a problem yields any edit.
        EXPECT_TRUE(result.edits.empty());
        if (c.text) {
            // The last argument picks the unit of the text: 0 gives the reach in metres here, and
            // 1 below gives it as 65617 ft.
            EXPECT_EQ(Text::ToUtf8(LayoutProblemText(result.problem, c.grid, c.objects, 0)), c.text);
        }
    }
    EXPECT_EQ(Text::ToUtf8(LayoutProblemText(NLayoutProblem::outOfReach, {}, 3, 1)),
              "The grid reaches beyond 65617 ft: make the spacing smaller.");
    // No problem gives no text.
    EXPECT_TRUE(LayoutProblemText(NLayoutProblem::none, sixByEight, 48, 0).empty());
}

TEST(TestPointLayoutTest, TheFirstSuggestionIsTheSquarestGrid)
{
    const struct {
        int count;
        SGridSize size;
    } cases[] = {{48, {6, 8}}, {36, {6, 6}}, {12, {3, 4}}, {7, {1, 7}}, {1, {1, 1}}, {0, {1, 1}}, {-3, {1, 1}}};
    // The pair of factors closest to square, with the smaller as rows: 48 gives 6 × 8, prime 7
    // only 1 × 7, and a count of 0 or less falls back to 1 × 1.
    for (const auto& c : cases) EXPECT_EQ(SquarestGrid(c.count), c.size) << c.count;
}

}  // namespace
