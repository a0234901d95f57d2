#include "gui/paint/PolylineClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Narrows [t0, t1] of a segment to where p·t + q stays >= 0 (one edge of the box).
bool ClipEdge(double p, double q, double& t0, double& t1)
{
    if (p == 0) return q >= 0;
    const double t = -q / p;
    if (p > 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    return t0 <= t1;
}

// The part [t0, t1] of segment a→b inside `box`; false when none.
bool ClipSegment(QPointF a, QPointF b, const QRectF& box, double& t0, double& t1)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    t0 = 0;
    t1 = 1;
    return ClipEdge(dx, a.x() - box.left(), t0, t1) && ClipEdge(-dx, box.right() - a.x(), t0, t1) &&
           ClipEdge(dy, a.y() - box.top(), t0, t1) && ClipEdge(-dy, box.bottom() - a.y(), t0, t1);
}

// The point at `t` of a→b, on the sub-pixel grid and inside the box.
QPointF CutPoint(QPointF a, QPointF b, double t, const QRectF& box)
{
    const QPointF p = a + (b - a) * t;
    return {std::clamp(OnSubpixelGrid(p.x()), box.left(), box.right()),
            std::clamp(OnSubpixelGrid(p.y()), box.top(), box.bottom())};
}

}  // namespace

std::vector<std::vector<QPointF>> ClipPolyline(const std::vector<QPointF>& points, const QRectF& box)
{
    std::vector<std::vector<QPointF>> runs;
    if (points.size() == 1 && box.contains(points.front())) runs.push_back(points);
    bool open = false;  // the last run ends where the next segment starts
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = points[i];
        const QPointF b = points[i + 1];
        double t0 = 0;
        double t1 = 1;
        if (!ClipSegment(a, b, box, t0, t1) || t0 >= t1) {  // outside, or touching an edge only
            open = false;
            continue;
        }
        if (!open || t0 > 0) runs.push_back({t0 > 0 ? CutPoint(a, b, t0, box) : a});
        runs.back().push_back(t1 < 1 ? CutPoint(a, b, t1, box) : b);
        open = t1 >= 1;
    }
    return runs;
}
