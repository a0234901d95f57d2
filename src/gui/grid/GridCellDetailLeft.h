#pragma once
// CGridCellDetailLeft: the first cell of an object's detail row: on screen
// its gradient background alone, on paper nothing.

#include "gui/grid/GridCellGradient.h"

class CGridCellDetailLeft : public CGridCellGradient {
public:
    void Draw(QPainter& painter, const SCellPaint& cell) override;
    QSize Extent(const QFontMetrics& metrics, const SCellPaint& cell) const override;
};
