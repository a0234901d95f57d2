// Regular grids against scattered points, the Delaunay triangles from
// Qhull, the values between the points and the contour lines through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "map/Contours.h"
#include "map/RegularGrid.h"
#include "map/Triangulation.h"
#include "map/ValueField.h"

using namespace Map;

namespace {

// Points come out row by row with the column index running fastest, so the point at column c and
// row r sits at index r * columns + c; Lattice(3, 2, 0.5, 0.3) starts (0, 0), (0.5, 0), (1, 0),
// (0, 0.3).
std::vector<SPoint> Lattice(int columns, int rows, double dx, double dy)
{
    std::vector<SPoint> points;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) points.push_back({c * dx, r * dy});
    return points;
}

TEST(RegularGrid, LatticesAreFoundAndEverythingElseIsNot)
{
    std::vector<SPoint> shuffled = Lattice(3, 2, 0.5, 0.3);
    // Reversing the order puts (0, 0) last, so detection cannot rely on the input arriving in row
    // order.
    std::reverse(shuffled.begin(), shuffled.end());
    // The 4e-6 nudge below stays inside the 1e-5 tolerance that the crossing check at the end of
    // the loop applies.
    std::vector<SPoint> slack = Lattice(4, 3, 0.25, 0.25);
    slack[5].x += 4e-6;  // a hundredth of a millimetre: laid out by hand
    // Columns at 0, 0.2 and 0.7 are unevenly spaced, yet the case still expects a 3 x 2 grid, so
    // equal spacing is not required.
    std::vector<SPoint> uneven{{0, 0}, {0.2, 0}, {0.7, 0}, {0, 1}, {0.2, 1}, {0.7, 1}};
    std::vector<SPoint> hole = Lattice(3, 3, 1, 1);
    // Index 4 of a 3 x 3 lattice is the centre (1, 1), which leaves that crossing without a point.
    hole.erase(hole.begin() + 4);
    std::vector<SPoint> twice = Lattice(2, 2, 1, 1);
    // The repeated (0, 0) shares a crossing with the first point, and (5, 5) adds a column and a
    // row whose other crossings stay empty.
    twice.push_back({0, 0});
    twice.push_back({5, 5});
    std::vector<SPoint> shifted = Lattice(3, 3, 1, 1);
    shifted[4].x += 0.1;  // one point off its column: scattered
    const struct {
        const char* name;
        std::vector<SPoint> points;
        int columns;  // 0: no grid
        int rows;
    } cases[] = {
        {"3x2 in reverse order", shuffled, 3, 2},
        {"within the slack", slack, 4, 3},
        {"uneven spacing", uneven, 3, 2},
        {"a crossing without point", hole, 0, 0},
        {"a crossing with two points", twice, 0, 0},
        {"a point off its column", shifted, 0, 0},
        {"one row", Lattice(5, 1, 1, 1), 0, 0},
        {"three points", {{0, 0}, {1, 0}, {0, 1}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = DetectRegularGrid(c.points);
        // ASSERT rather than EXPECT, so a wrong verdict ends the case before grid->at is indexed.
        ASSERT_EQ(grid.has_value(), c.columns > 0);
        if (!grid) continue;
        EXPECT_EQ(static_cast<int>(grid->xs.size()), c.columns);
        EXPECT_EQ(static_cast<int>(grid->ys.size()), c.rows);
        // Every point at its crossing.
        for (std::size_t j = 0; j < grid->ys.size(); ++j)
            for (std::size_t i = 0; i < grid->xs.size(); ++i) {
                // grid->at is stored row-major over xs and ys and holds indices into the input; in
                // the reversed 3 x 2 case the crossing (0, 0) maps to index 5.
                const SPoint& p = c.points[static_cast<std::size_t>(grid->at[j * grid->xs.size() + i])];
                EXPECT_NEAR(p.x, grid->xs[i], 1e-5);
                EXPECT_NEAR(p.y, grid->ys[j], 1e-5);
            }
    }
}

double Area(const std::vector<SPoint>& p, const STriangle& t)
{
    const SPoint& a = p[static_cast<std::size_t>(t.a)];
    const SPoint& b = p[static_cast<std::size_t>(t.b)];
    const SPoint& c = p[static_cast<std::size_t>(t.c)];
    // Half the absolute cross product of two edges; for (0, 0), (3, 0), (0, 1) this gives |3 * 1 -
    // 0 * 0| / 2 = 1.5, the expected hull area of the single-triangle case.
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

TEST(Triangulation, QhullTrianglesCoverTheHullOnce)
{
    const struct {
        const char* name;
        std::vector<SPoint> points;
        std::size_t triangles;
        double hullArea;
    } cases[] = {
        {"a square and its centre", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}}, 4, 4.0},
        {"a triangle", {{0, 0}, {3, 0}, {0, 1}}, 1, 1.5},
        {"a 3x3 grid (points on common circles)", Lattice(3, 3, 1, 1), 8, 4.0},
        {"a point twice", {{0, 0}, {1, 0}, {0, 1}, {1, 0}}, 1, 0.5},
        {"points on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0, 0.0},
        {"two points", {{0, 0}, {1, 0}}, 0, 0.0},
        {"none", {}, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 3 x 3 lattice has cocircular points, so either diagonal of each unit square is
        // valid, but either way the count is 8 triangles. The duplicated (1, 0) must yield one
        // triangle, not a second degenerate one.
        const std::vector<STriangle> triangles = DelaunayTriangles(c.points);
        EXPECT_EQ(triangles.size(), c.triangles);
        double area = 0.0;
        for (const STriangle& t : triangles) {
            // Every triangle must have a positive area, so flat triangles built from collinear or
            // duplicate points fail here.
            EXPECT_GT(Area(c.points, t), 1e-12);
            area += Area(c.points, t);
        }
        // An overlap would push the sum above the hull area and a gap would pull it below, so
        // matching the hull shows that the triangles cover it once.
        EXPECT_NEAR(area, c.hullArea, 1e-9);
    }
    // Delaunay: no point inside the square's triangles but as a corner; the
    // centre is a corner of all four.
    const std::vector<SPoint> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}};
    // Index 4 is the centre (1, 1) of the square.
    for (const STriangle& t : DelaunayTriangles(square)) EXPECT_TRUE(t.a == 4 || t.b == 4 || t.c == 4);
}

TEST(ValueField, BilinearOnAGridLinearOnTrianglesNothingOutside)
{
    // On a grid: bilinear through corner values 0, 10 (x) and 20, 40 (y = 1).
    const std::vector<SPoint> grid{{0, 0}, {2, 0}, {0, 1}, {2, 1}};
    // The corners in point order are (0, 0) = 0, (2, 0) = 10, (0, 1) = 20 and (2, 1) = 40.
    const std::vector<double> gridValues{0, 10, 20, 40};
    const CValueField bilinear = CValueField::Build(grid, gridValues);
    EXPECT_EQ(bilinear.Kind(), NInterpolation::bilinear);
    // Scattered points of a plane 2x + 3y + 1: linear interpolation gives it back exactly.
    const std::vector<SPoint> scattered{{0, 0}, {3, 0.5}, {1.2, 2.5}, {2.9, 3.1}, {0.2, 3.4}, {1.7, 1.1}};
    std::vector<double> plane;
    for (const SPoint& p : scattered) plane.push_back(2 * p.x + 3 * p.y + 1);
    const CValueField linear = CValueField::Build(scattered, plane);
    EXPECT_EQ(linear.Kind(), NInterpolation::triangles);

    const struct {
        const CValueField* field;
        SPoint at;
        std::optional<double> value;
    } cases[] = {
        {&bilinear, {0, 0}, 0.0},
        {&bilinear, {2, 1}, 40.0},
        {&bilinear, {1, 0}, 5.0},
        {&bilinear, {1, 0.5}, 17.5},  // the mean of the four corners
        {&bilinear, {0.5, 0.25}, 0.75 * 0.75 * 0 + 0.25 * 0.75 * 10 + 0.75 * 0.25 * 20 + 0.25 * 0.25 * 40},
        {&bilinear, {2.01, 0.5}, std::nullopt},
        {&bilinear, {1, -0.01}, std::nullopt},
        {&linear, {1.7, 1.1}, 2 * 1.7 + 3 * 1.1 + 1},
        {&linear, {1.5, 2.0}, 2 * 1.5 + 3 * 2.0 + 1},
        {&linear, {2.0, 1.0}, 2 * 2.0 + 3 * 1.0 + 1},
        {&linear, {3.0, 3.4}, std::nullopt},  // outside the hull
    };
    // At (0.5, 0.25) the fractions are u = 0.25 and v = 0.25, giving 0 + 1.875 + 3.75 + 2.5 =
    // 8.125. The points (2.01, 0.5) and (1, -0.01) lie just past the grid's edges, so they must
    // give no value.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        const auto v = c.field->ValueAt(c.at);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_NEAR(*v, *c.value, 1e-9);
        }
    }

    // Too few points, or points on a line: no field.
    EXPECT_EQ(CValueField::Build(std::vector<SPoint>{{0, 0}, {1, 1}}, std::vector<double>{1, 2}).Kind(),
              NInterpolation::none);
    // Three points are enough in number, but being collinear they leave no triangle and so no
    // field.
    EXPECT_EQ(CValueField::Build(std::vector<SPoint>{{0, 0}, {1, 1}, {2, 2}}, std::vector<double>{1, 2, 3}).Kind(),
              NInterpolation::none);
}

TEST(ValueField, ARasterHoldsTheValuesAtItsPixelCentres)
{
    const std::vector<SPoint> scattered{{0, 0}, {3, 0.5}, {1.2, 2.5}, {2.9, 3.1}, {0.2, 3.4}, {1.7, 1.1}};
    const std::vector<double> values{1, 5, 2, 8, 3, 4};
    const std::vector<SPoint> grid = Lattice(4, 3, 1.0, 1.5);
    const std::vector<double> gridValues{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const SFaceTransform t{20.0, 10.0, 90.0};  // 20 pixels per metre, y upwards
    for (const CValueField& field :
         {CValueField::Build(scattered, values), CValueField::Build(grid, gridValues)}) {
        // The window covers pixel columns 3 to 72 and rows 2 to 86, stored row-major with stride
        // width.
        const int left = 3, top = 2, width = 70, height = 85;
        std::vector<float> raster(static_cast<std::size_t>(width * height));
        field.Rasterize(t, left, top, width, height, raster);
        int filled = 0;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                // Raster cell (c, r) is absolute pixel (left + c, top + r), and its centre at +0.5
                // is mapped back through ToFace to field coordinates.
                const auto expected = field.ValueAt(t.ToFace({left + c + 0.5, top + r + 0.5}));
                const float got = raster[static_cast<std::size_t>(r * width + c)];
                // A pixel without a value must be NaN, and a pixel with a value must not be.
                ASSERT_EQ(expected.has_value(), !std::isnan(got)) << c << ", " << r;
                if (expected) {
                    // The raster holds floats, so the tolerance is looser than the 1e-9 used for
                    // doubles.
                    EXPECT_NEAR(got, *expected, 1e-4);
                    ++filled;
                }
            }
        // Requiring more than a quarter of the pixels to be filled keeps the test from passing on
        // an all-NaN raster.
        EXPECT_GT(filled, width * height / 4);
    }
}

TEST(Contours, ALowSpotIsRingedAndARampIsCutAcross)
{
    // A 7 x 7 raster, 100 everywhere but 0 at its centre: the level 50 rings it.
    std::vector<float> spot(49, 100.0f);
    // Index 24 is row 3, column 3, the centre of the 7 x 7 raster.
    spot[24] = 0.0f;
    const std::vector<TPolyline> ring = ContourLines(spot, 7, 7, 50.0);
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0].front(), ring[0].back());  // closed
    // The pixel centres sit at index + 0.5, so the centre pixel lies at (3.5, 3.5). Level 50 falls
    // halfway between 0 and 100, at distance 0.5 from it toward each neighbour, which makes the
    // ring a square in the max-distance sense.
    for (const SPoint& p : ring[0]) EXPECT_NEAR(std::max(std::abs(p.x - 3.5), std::abs(p.y - 3.5)), 0.5, 1e-9);

    // A ramp rising to the right, a hole (no value) in its middle row: two lines down the level.
    std::vector<float> ramp;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) ramp.push_back(static_cast<float>(c * 10));
    // The NaN at row 2, column 2 removes the cells around it, splitting the crossing into a piece
    // above and a piece below.
    ramp[2 * 6 + 2] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<TPolyline> cut = ContourLines(ramp, 6, 5, 25.0);
    ASSERT_EQ(cut.size(), 2u);
    for (const TPolyline& line : cut)
        for (const SPoint& p : line) EXPECT_NEAR(p.x, 3.0, 1e-9);  // between columns 2 and 3, centres at 2.5, 3.5

    // No crossing, no line; too small a raster, none either.
    EXPECT_TRUE(ContourLines(spot, 7, 7, 150.0).empty());
    // A raster one column wide has no pair of neighbouring columns to cross between.
    EXPECT_TRUE(ContourLines(spot, 1, 49, 50.0).empty());
}

}  // namespace
