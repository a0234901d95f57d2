#pragma once
// CGridCell: the plain cell: background, text and, on screen, the focus
// border. Its drawing steps are shared with the other cell classes.

#include "gui/grid/GridCellBase.h"

class CGridCell : public CGridCellBase {
public:
    void Draw(QPainter& painter, const SCellPaint& cell) override;

    /// The background: the highlight when selected (and selections show),
    /// otherwise the cell's colour.
    static void DrawBackground(QPainter& painter, const SCellPaint& cell);
    /// The text in `colour` inside the cell's margins, cut at the cell.
    static void DrawText(QPainter& painter, const SCellPaint& cell, const QColor& colour);
    /// The text colour of a plain cell: the highlight's when selected.
    static QColor TextColour(const SCellPaint& cell);
    /// The focus border, on screen only.
    static void DrawFocusBorder(QPainter& painter, const SCellPaint& cell);
    /// Whether the cell shows as selected.
    static bool ShowsSelected(const SCellPaint& cell);
};
