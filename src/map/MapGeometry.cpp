/*
 * Computes the area two rectangles share from the overlap of their spans; touching or disjoint
 * rectangles give 0.
 */
#include "map/MapGeometry.h"

#include <algorithm>

namespace Map {

double SRect::OverlapArea(const SRect& other) const
{
    const double w = std::min(Right(), other.Right()) - std::max(left, other.left);
    const double h = std::min(Bottom(), other.Bottom()) - std::max(top, other.top);
    return w > 0.0 && h > 0.0 ? w * h : 0.0;
}

}  // namespace Map
