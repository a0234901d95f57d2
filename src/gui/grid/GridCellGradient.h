#pragma once
// CGridCellGradient: a cell whose background is a colour gradient between
// its four corners: one colour fills it, equal left and right edges make a
// horizontal gradient, equal top and bottom edges a vertical one, anything
// else a four-corner gradient of two triangles. Text and border as a plain
// cell. Defaults: red left corners, green right corners.

#include <QImage>
#include <QRgb>
#include <QSize>

#include "gui/grid/GridCell.h"

enum class NGradientKind { solid, horizontal, vertical, fourCorner };

/// The corner colours: top-left, top-right, bottom-left, bottom-right.
struct SGradientCorners {
    QRgb topLeft = qRgb(255, 0, 0);
    QRgb topRight = qRgb(0, 255, 0);
    QRgb bottomLeft = qRgb(255, 0, 0);
    QRgb bottomRight = qRgb(0, 255, 0);
};

/// Which kind of fill the corners make.
NGradientKind GradientKind(const SGradientCorners& corners);
/// Every channel halved (a selected cell's fill).
QRgb Halved(QRgb colour);
/// The four-corner fill's colour at `point` of a `size` cell: the two
/// triangles meet on the diagonal from top-left to bottom-right, each
/// shaded between its three corners.
QRgb FourCornerColour(const SGradientCorners& corners, QSize size, QPoint point);
/// The four-corner fill as a picture of `size`.
QImage FourCornerImage(const SGradientCorners& corners, QSize size);

class CGridCellGradient : public CGridCell {
public:
    void Draw(QPainter& painter, const SCellPaint& cell) override;

    // Each setter returns the colour before.
    QRgb SetTopLeft(QRgb colour);
    QRgb SetTopRight(QRgb colour);
    QRgb SetBottomLeft(QRgb colour);
    QRgb SetBottomRight(QRgb colour);
    /// All four at once.
    void SetAllCorners(QRgb colour);
    const SGradientCorners& Corners() const { return corners_; }

protected:
    /// The gradient background (halved when selected and selections show).
    void DrawGradient(QPainter& painter, const SCellPaint& cell) const;

private:
    SGradientCorners corners_;
};
