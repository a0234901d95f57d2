#pragma once
// CGridCellBar: a cell that draws a horizontal bar from its left edge in
// proportion to a value, with optional lower and upper marker lines, behind
// its text. On screen the part of the text over the bar takes black or
// white, whichever stands out more from the bar, and the rest the plain
// cell's text colour, so that the value reads on any bar length.

#include <QRect>
#include <QRgb>
#include <optional>

#include "gui/grid/GridCell.h"

/// What the bar shows.
struct SBarValues {
    double maximum = 100;
    double minimum = 0;
    double value = 50;
    double lower = 10;
    double upper = 90;
    bool lowerHidden = true;
    bool upperHidden = true;
};

/// Where the bar and its markers go in a cell rectangle.
struct SBarGeometry {
    QRect bar;                   // empty when there is no bar
    std::optional<QRect> lower;  // marker lines, 3 pixels wide
    std::optional<QRect> upper;
};

/// The bar of `values` in `cell`; `focusInset`: the cell has the focus on
/// screen, so the bar keeps 1 pixel off the top, bottom and left. Nothing
/// when the cell has no width or height or the range is empty.
SBarGeometry BarGeometry(const SBarValues& values, const QRect& cell, bool focusInset);

/// Black or white, whichever contrasts more with `fill` (relative luminance).
QRgb TextOnFill(QRgb fill);

class CGridCellBar : public CGridCell {
public:
    void Draw(QPainter& painter, const SCellPaint& cell) override;

    // Each setter returns the value before.
    double SetMaximum(double maximum);
    double SetMinimum(double minimum);
    double SetValue(double value);
    double SetLowerMarker(double value);
    double SetUpperMarker(double value);
    void SetMarkersHidden(bool lowerHidden, bool upperHidden);
    QRgb SetBarColour(QRgb colour);
    QRgb SetSelectedBarColour(QRgb colour);

    const SBarValues& Values() const { return values_; }
    QRgb BarColour() const { return barColour_; }
    QRgb SelectedBarColour() const { return selectedBarColour_; }

private:
    SBarValues values_;
    QRgb barColour_ = qRgb(70, 70, 255);
    QRgb selectedBarColour_ = qRgb(30, 30, 100);
};
