#pragma once
// A polyline cut to a rectangle by geometry, before a painter sees it. The
// raster engine clips lines that leave its clip in device coordinates, where
// the arithmetic depends on where the cell lies on the target; lines that
// stay inside rasterise alike wherever the cell is. Cut points lie on a grid
// of 1/256 pixel, which keeps every bit through a whole-pixel translation.

#include <QPointF>
#include <QRectF>
#include <cmath>
#include <cstdint>
#include <vector>

/// The runs of `points` inside `box` (its edges included), in order: each
/// segment that leaves the box ends on its edge, and the next run begins
/// where the line comes back in. A single point inside makes a run of one.
std::vector<std::vector<QPointF>> ClipPolyline(const std::vector<QPointF>& points, const QRectF& box);

/// `v` rounded to the nearest 1/256, half away from zero as std::round.
inline double OnSubpixelGrid(double v)
{
    // Through an integer: a waveform's every sample passes here, and the
    // library call costs more than the rest of its mapping. Beyond the
    // integer's reach (no picture is that large) std::round takes over.
    const double scaled = v * 256;
    if (!(std::abs(scaled) < 4.0e18)) return std::round(scaled) / 256;
    const auto whole = static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
    return static_cast<double>(whole) / 256;
}
