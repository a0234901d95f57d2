#pragma once
// The Delaunay triangulation of scattered test points, computed by Qhull
// (its reentrant library): the map interpolates linearly on its triangles.

#include <span>
#include <vector>

#include "map/MapGeometry.h"

namespace Map {

struct STriangle {
    int a = 0, b = 0, c = 0;  // indexes into the points given
};

/// The triangles of the points' Delaunay triangulation. Empty for fewer
/// than three points, for points on one line, and when Qhull fails; a
/// point given twice is used once. Qhull's messages stay inside (the core
/// never prints). Any thread.
std::vector<STriangle> DelaunayTriangles(std::span<const SPoint> points);

}  // namespace Map
