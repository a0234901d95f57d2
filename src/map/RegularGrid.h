#pragma once
// Whether test points form a regular grid: every point at a crossing of a
// set of columns (x) and rows (y), every crossing taken by exactly one
// point, at least two of each. The spacing may differ between columns or
// rows (a rectilinear grid): bilinear interpolation needs no more. Points
// laid out on site are measured with some slack, so positions within a
// tolerance of a column or row belong to it.

#include <optional>
#include <span>
#include <vector>

#include "map/MapGeometry.h"

namespace Map {

struct SRegularGrid {
    std::vector<double> xs;  // the columns, ascending
    std::vector<double> ys;  // the rows, ascending
    std::vector<int> at;     // the point at column i, row j: at[j × xs.size() + i]
};

/// The positions closer than this belong to one column or row: a millionth
/// of the points' extent, at least 0.01 mm.
double GridTolerance(std::span<const SPoint> points);

/// The grid the points form, or nullopt when they form none.
std::optional<SRegularGrid> DetectRegularGrid(std::span<const SPoint> points);

}  // namespace Map
