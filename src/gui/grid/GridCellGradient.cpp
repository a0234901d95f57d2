/*
 * Fills a cell with the cheapest fill its corner colours allow: a solid fill, a Qt linear
 * gradient, or a per-pixel image when all four corners differ. The image mixes three corners
 * barycentrically in each of the two triangles split by the top-left to bottom-right diagonal.
 * GradientKind is decided again on each paint, so the setters only swap the stored colours.
 */
#include "gui/grid/GridCellGradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

NGradientKind GradientKind(const SGradientCorners& c)
{
    // Solid is tested first, because four equal corners would also pass the horizontal and
    // vertical tests.
    if (c.topLeft == c.topRight && c.topLeft == c.bottomLeft && c.topLeft == c.bottomRight) return NGradientKind::solid;
    if (c.topLeft == c.bottomLeft && c.topRight == c.bottomRight) return NGradientKind::horizontal;
    if (c.topLeft == c.topRight && c.bottomLeft == c.bottomRight) return NGradientKind::vertical;
    return NGradientKind::fourCorner;
}

QRgb Halved(QRgb colour)
{
    // Integer halving rounds down, so 255 becomes 127.
    return qRgb(qRed(colour) / 2, qGreen(colour) / 2, qBlue(colour) / 2);
}

namespace {

// Barycentric mix of three colours.
QRgb Mix(QRgb a, QRgb b, QRgb c, double wa, double wb, double wc)
{
    const auto channel = [&](int (*get)(QRgb)) {
        // Each channel is rounded and then clamped, so floating error in the weights cannot leave
        // the 0 to 255 range.
        return std::clamp(static_cast<int>(std::lround(get(a) * wa + get(b) * wb + get(c) * wc)), 0, 255);
    };
    return qRgb(channel(qRed), channel(qGreen), channel(qBlue));
}

}  // namespace

QRgb FourCornerColour(const SGradientCorners& c, QSize size, QPoint point)
{
    // Dividing by the size minus 1 puts the last pixel at exactly 1, on the corner colour; the
    // minimum of 1 avoids a division by zero for a 1-pixel side.
    const double w = std::max(size.width() - 1, 1);
    const double h = std::max(size.height() - 1, 1);
    const double u = std::clamp(point.x() / w, 0.0, 1.0);
    const double v = std::clamp(point.y() / h, 0.0, 1.0);
    // Above the diagonal: top-left, top-right, bottom-right; below it:
    // top-left, bottom-left, bottom-right.
    if (u >= v) return Mix(c.topLeft, c.topRight, c.bottomRight, 1.0 - u, u - v, v);
    return Mix(c.topLeft, c.bottomLeft, c.bottomRight, 1.0 - v, v - u, u);
}

QImage FourCornerImage(const SGradientCorners& corners, QSize size)
{
    // With Format_RGB32 each scan line can be written as one QRgb per pixel.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = FourCornerColour(corners, size, {x, y});
    }
    return image;
}

void CGridCellGradient::Draw(QPainter& painter, const SCellPaint& cell)
{
    DrawGradient(painter, cell);
    // The order matters: background first, then text, then the focus border on top.
    DrawText(painter, cell, TextColour(cell));
    DrawFocusBorder(painter, cell);
}

void CGridCellGradient::DrawGradient(QPainter& painter, const SCellPaint& cell) const
{
    const QRect& r = cell.rect;
    if (r.isEmpty()) return;
    const bool halve = ShowsSelected(cell);
    const auto shade = [halve](QRgb c) { return QColor(halve ? Halved(c) : c); };
    switch (GradientKind(corners_)) {
    case NGradientKind::solid: painter.fillRect(r, shade(corners_.topLeft)); return;
    case NGradientKind::horizontal: {
        QLinearGradient fill(r.topLeft(), r.topRight());
        fill.setColorAt(0, shade(corners_.topLeft));
        fill.setColorAt(1, shade(corners_.topRight));
        painter.fillRect(r, fill);
        return;
    }
    case NGradientKind::vertical: {
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, shade(corners_.topLeft));
        fill.setColorAt(1, shade(corners_.bottomLeft));
        painter.fillRect(r, fill);
        return;
    }
    // The image is built anew at the rectangle's size on every paint, so its cost grows with the
    // cell's area.
    case NGradientKind::fourCorner: painter.drawImage(r.topLeft(), FourCornerImage(corners_, r.size())); return;
    }
}

QRgb CGridCellGradient::SetTopLeft(QRgb colour)
{
    // std::exchange stores the new colour and returns the one before, as the header promises.
    return std::exchange(corners_.topLeft, colour);
}

QRgb CGridCellGradient::SetTopRight(QRgb colour)
{
    return std::exchange(corners_.topRight, colour);
}

QRgb CGridCellGradient::SetBottomLeft(QRgb colour)
{
    return std::exchange(corners_.bottomLeft, colour);
}

QRgb CGridCellGradient::SetBottomRight(QRgb colour)
{
    return std::exchange(corners_.bottomRight, colour);
}

void CGridCellGradient::SetAllCorners(QRgb colour)
{
    // Four equal corners make the next paint a solid fill.
    corners_ = {colour, colour, colour, colour};
}
