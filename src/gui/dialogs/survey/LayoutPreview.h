#pragma once
// A small picture of a test point grid for the layout dialog: the points at
// their places (bottom row at the bottom), the path the probe takes from the
// first point (marked) to the last, and the order numbers while they fit.
// User-interface thread only.

#include <QRectF>
#include <QWidget>
#include <vector>

#include "data/TestPointLayout.h"

/// Where cell `cell` of a rows × columns grid lies in `area`: the grid's
/// corners on the area's corners, column 0 left, row 0 at the bottom; the
/// middle of the area for a single row or column.
QPointF PreviewPoint(const QRectF& area, int rows, int columns, SGridCell cell);

class CLayoutPreview : public QWidget {
    Q_OBJECT
public:
    explicit CLayoutPreview(QWidget* parent = nullptr);

    /// The grid to show, its cells in measuring order; none: an empty picture.
    void SetGrid(int rows, int columns, std::vector<SGridCell> order);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<SGridCell> order_;
};
