#pragma once
// The layout helper: a rectangular grid of test points laid over objects in
// their order, as a survey is measured on site (rows × columns, a spacing
// in x and in y, the corner of the first point, row by row or serpentine,
// one element name). Pure: the dialog and the command line show its
// verdict and hand its points to CSonarkDoc::SetTestPoints.
//
// The grid's bottom-left point lies at 0, 0; x grows to the right, y upward
// (TestPoint.h). Rows are horizontal: the points of a row share y and follow
// each other in x away from the start corner's side; the next row lies one
// spacing further from the start corner. Serpentine: every other row runs
// back, so the probe never jumps across the face.

#include <cstdint>
#include <string>
#include <vector>

#include "data/TestPoint.h"

class CSonarkData;

enum class NLayoutStart : std::uint8_t { topLeft, topRight, bottomLeft, bottomRight };

struct SLayoutGrid {
    int rows = 1;
    int columns = 1;
    double spacingX = 1.0;  // in the length unit of the first object laid out (m, or ft)
    double spacingY = 1.0;
    NLayoutStart start = NLayoutStart::topLeft;
    bool serpentine = false;
    std::u16string element{};
};

/// At most this many rows and as many columns.
inline constexpr int kMaxLayoutSide = 1000;

/// A grid position: column 0 is the left one, row 0 the bottom one.
struct SGridCell {
    int column = 0;
    int row = 0;

    friend bool operator==(const SGridCell&, const SGridCell&) = default;
};

/// The grid's cells in measuring order (rows × columns of them); empty for
/// a side below 1 or beyond kMaxLayoutSide.
std::vector<SGridCell> LayoutOrder(int rows, int columns, NLayoutStart start, bool serpentine);

enum class NLayoutProblem : std::uint8_t {
    none,
    badGrid,         // a side below 1 or too large, a spacing that is needed not above 0
    elementTooLong,  // beyond kMaxElementLength
    tooFewObjects,   // fewer objects than rows × columns
    tooManyObjects,  // more
    outOfReach,      // a point would lie beyond kMaxPointMetres
};

struct SLayoutResult {
    NLayoutProblem problem = NLayoutProblem::none;
    std::vector<STestPointEdit> edits;  // one per object, in the objects' order; empty on a problem
};

/// The test points of `grid` for `objects` (indexes of `list`, in measuring
/// order). The spacing is in the first object's length unit; every point is
/// stored in metres, so objects of either unit lie on one face.
SLayoutResult LayTestPoints(const CSonarkData& list, const std::vector<int>& objects, const SLayoutGrid& grid);

/// The sentence that says why a layout cannot be made (string table), for
/// `objectCount` objects whose first has `unitSystem`; empty for none.
std::u16string LayoutProblemText(NLayoutProblem problem, const SLayoutGrid& grid, int objectCount,
                                 std::uint8_t unitSystem);

struct SGridSize {
    int rows = 1;
    int columns = 1;

    friend bool operator==(const SGridSize&, const SGridSize&) = default;
};

/// The rows × columns that take `count` objects most nearly as a square,
/// the longer side across (48: 6 × 8), for a first suggestion; 1 × 1 for none.
SGridSize SquarestGrid(int count);
