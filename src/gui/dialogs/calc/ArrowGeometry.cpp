/*
 * Computes an arrow head by stepping back from the tip along the unit direction and spreading
 * sideways along its perpendicular.
 */
#include "gui/dialogs/calc/ArrowGeometry.h"

#include <cmath>

SArrowHead ArrowHead(const SArrow& arrow, double length, double halfWidth)
{
    const QPointF d = arrow.to - arrow.from;
    const double n = std::hypot(d.x(), d.y());
    // Zero length or NaN coordinates fail n > 0, so the division below never sees zero.
    if (!(n > 0.0)) return {arrow.to, arrow.to, arrow.to};
    const QPointF unit = d / n;
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = arrow.to - unit * length;
    return {base, base + normal * halfWidth, base - normal * halfWidth};
}
