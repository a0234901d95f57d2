#pragma once
// Contour lines of a raster of values at one level (marching squares):
// polylines through the raster's pixel centres, each as long as it runs,
// closed where it comes back to its start (first point repeated). Pixels
// without a value (NaN) end a line. Pure functions.

#include <span>
#include <vector>

#include "map/MapGeometry.h"

namespace Map {

using TPolyline = std::vector<SPoint>;

/// The lines where `values` (width × height, row by row) cross `level`, in
/// raster coordinates: pixel (c, r) has its centre at (c + 0.5, r + 0.5).
std::vector<TPolyline> ContourLines(std::span<const float> values, int width, int height, double level);

}  // namespace Map
