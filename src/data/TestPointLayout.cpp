/*
 * Builds rectangular grids of test points. LayoutOrder lists the grid's cells in measuring order.
 * LayTestPoints checks the grid and pairs the k-th object with the k-th cell. It turns each cell's
 * column and row, times the spacings, into point units of the first object's unit system.
 * LayoutProblemText turns a refused layout into a sentence, and SquarestGrid only proposes a first
 * size.
 */
#include "data/TestPointLayout.h"

#include <cmath>

#include "base/Text.h"
#include "data/SonarkData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

bool SideFits(int side)
{
    return side >= 1 && side <= kMaxLayoutSide;
}

// A spacing matters only where the grid has more than one point that way.
bool SpacingFits(int points, double spacing)
{
    return points == 1 || (std::isfinite(spacing) && spacing > 0);
}

}  // namespace

// Row 0 is the bottom one, so a top start counts rows down from rows - 1. Example: 2 × 3 from
// topLeft, serpentine, gives (0,1) (1,1) (2,1), then the second row runs back: (2,0) (1,0) (0,0).
std::vector<SGridCell> LayoutOrder(int rows, int columns, NLayoutStart start, bool serpentine)
{
    std::vector<SGridCell> cells;
    if (!SideFits(rows) || !SideFits(columns)) return cells;
    const bool fromTop = start == NLayoutStart::topLeft || start == NLayoutStart::topRight;
    const bool fromLeft = start == NLayoutStart::topLeft || start == NLayoutStart::bottomLeft;
    cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r) {
        const int row = fromTop ? rows - 1 - r : r;
        const bool rightward = serpentine && r % 2 == 1 ? !fromLeft : fromLeft;
        for (int c = 0; c < columns; ++c) cells.push_back({rightward ? c : columns - 1 - c, row});
    }
    return cells;
}

SLayoutResult LayTestPoints(const CSonarkData& list, const std::vector<int>& objects, const SLayoutGrid& grid)
{
    SLayoutResult result;
    // The checks run in this order, so a grid that is both malformed and the wrong size for the
    // objects reports badGrid.
    if (!SideFits(grid.rows) || !SideFits(grid.columns) || !SpacingFits(grid.columns, grid.spacingX) ||
        !SpacingFits(grid.rows, grid.spacingY)) {
        result.problem = NLayoutProblem::badGrid;
        return result;
    }
    if (grid.element.size() > kMaxElementLength) {
        result.problem = NLayoutProblem::elementTooLong;
        return result;
    }
    const std::vector<SGridCell> order = LayoutOrder(grid.rows, grid.columns, grid.start, grid.serpentine);
    if (objects.size() != order.size()) {
        result.problem = objects.size() < order.size() ? NLayoutProblem::tooFewObjects : NLayoutProblem::tooManyObjects;
        return result;
    }
    // Both sides are at least 1 and the object count equals the cell count, so objects is not
    // empty here. Every spacing is read in this first object's unit.
    const std::uint8_t unit = list.At(objects.front()).unitSystem;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // A single column or row puts every point at 0, so its spacing is never used; SpacingFits
        // left that spacing unchecked.
        const double x = grid.columns == 1 ? 0.0 : order[k].column * grid.spacingX;
        const double y = grid.rows == 1 ? 0.0 : order[k].row * grid.spacingY;
        const std::optional<std::int32_t> px = PointUnits(x, unit);
        const std::optional<std::int32_t> py = PointUnits(y, unit);
        if (!px || !py) {
            // The whole result is replaced, so edits already made for earlier cells are dropped.
            result = {NLayoutProblem::outOfReach, {}};
            return result;
        }
        result.edits.push_back({objects[k], STestPoint{grid.element, *px, *py}});
    }
    return result;
}

std::u16string LayoutProblemText(NLayoutProblem problem, const SLayoutGrid& grid, int objectCount,
                                 std::uint8_t unitSystem)
{
    const int points = grid.rows * grid.columns;
    switch (problem) {
    case NLayoutProblem::none: break;
    case NLayoutProblem::badGrid:
        return Text::Format(Strings::Load(StringId::layoutBadGrid), {kMaxLayoutSide});
    case NLayoutProblem::elementTooLong:
        return Text::Format(Strings::Load(StringId::elementTooLong), {static_cast<int>(kMaxElementLength)});
    case NLayoutProblem::tooFewObjects:
        return Text::Format(Strings::Load(StringId::layoutTooFew),
                            {grid.rows, grid.columns, points, objectCount, points - objectCount});
    case NLayoutProblem::tooManyObjects:
        return Text::Format(Strings::Load(StringId::layoutTooMany),
                            {grid.rows, grid.columns, points, objectCount, objectCount - points});
    case NLayoutProblem::outOfReach:
        return Text::Format(Strings::Load(StringId::layoutOutOfReach), {PointReachText(unitSystem)});
    }
    return {};
}

SGridSize SquarestGrid(int count)
{
    SGridSize best;
    if (count < 1) return best;
    // Keeps the last divisor whose square does not exceed count, giving the squarest split with
    // rows ≤ columns. For 48 the divisors tried are 1, 2, 3, 4 and 6, ending at 6 × 8; a prime
    // such as 7 gives 1 × 7.
    for (int rows = 1; rows * rows <= count; ++rows)
        if (count % rows == 0) best = {rows, count / rows};
    return best;
}
