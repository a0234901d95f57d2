#pragma once
// A polyline cut to a rectangle by geometry, before a painter sees it. The
// raster engine clips lines that leave its clip in device coordinates, where
// the arithmetic depends on where the cell lies on the target; lines that
// stay inside rasterise alike wherever the cell is. Cut points lie on a grid
// of 1/256 pixel, which keeps every bit through a whole-pixel translation.

#include <QPointF>
#include <QRectF>
#include <vector>

/// The runs of `points` inside `box` (its edges included), in order: each
/// segment that leaves the box ends on its edge, and the next run begins
/// where the line comes back in. A single point inside makes a run of one.
std::vector<std::vector<QPointF>> ClipPolyline(const std::vector<QPointF>& points, const QRectF& box);

/// `v` rounded to the nearest 1/256.
double OnSubpixelGrid(double v);
