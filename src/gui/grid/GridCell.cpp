/*
 * Paints a plain grid cell in three layers from one SCellPaint: background, text, then the focus
 * border. The static steps can be reused by other cell classes, which may pass their own text
 * colour.
 */
#include "gui/grid/GridCell.h"

#include <QFontMetrics>
#include <QPainter>

#include "gui/grid/GridTypes.h"

QSize CGridCellBase::Extent(const QFontMetrics& metrics, const SCellPaint& cell) const
{
    const QSize text = metrics.size(Qt::TextSingleLine, cell.text);
    // The single-line text size plus kTextMargin on each side and 2 pixels above and below.
    return {text.width() + 2 * kTextMargin, text.height() + 2 * 2};
}

bool CGridCell::ShowsSelected(const SCellPaint& cell)
{
    // Header cells and printed output never show the highlight, and nothing does when
    // drawSelection is off.
    return (cell.state & gsSelected) && cell.drawSelection && !cell.printing && !(cell.state & gsFixed);
}

void CGridCell::Draw(QPainter& painter, const SCellPaint& cell)
{
    DrawBackground(painter, cell);
    DrawText(painter, cell, TextColour(cell));
    DrawFocusBorder(painter, cell);
}

void CGridCell::DrawBackground(QPainter& painter, const SCellPaint& cell)
{
    painter.fillRect(cell.rect, ShowsSelected(cell) ? cell.highlight : cell.back);
}

QColor CGridCell::TextColour(const SCellPaint& cell)
{
    return ShowsSelected(cell) ? cell.highlightText : cell.fore;
}

void CGridCell::DrawText(QPainter& painter, const SCellPaint& cell, const QColor& colour)
{
    if (cell.text.isEmpty()) return;
    const QRect inner = cell.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    if (inner.width() <= 0) return;
    // The cell's format flags are read as a Qt alignment. A missing horizontal part defaults to
    // left, and a missing vertical part to centred.
    Qt::Alignment align = Qt::Alignment::fromInt(static_cast<int>(cell.format));
    if (!(align & Qt::AlignHorizontal_Mask)) align |= Qt::AlignLeft;
    if (!(align & Qt::AlignVertical_Mask)) align |= Qt::AlignVCenter;
    painter.setPen(colour);
    painter.drawText(inner, static_cast<int>(align | Qt::TextSingleLine), cell.text);
}

void CGridCell::DrawFocusBorder(QPainter& painter, const SCellPaint& cell)
{
    if (!(cell.state & gsFocused) || cell.printing) return;
    painter.save();
    QPen pen(cell.fore, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroked rectangle covers the pen width beyond its QRect's size, so adjusting by -2 on the
    // right and bottom gives a 1-pixel inset on every side.
    painter.drawRect(cell.rect.adjusted(1, 1, -2, -2));
    // restore puts back the caller's pen and brush.
    painter.restore();
}
