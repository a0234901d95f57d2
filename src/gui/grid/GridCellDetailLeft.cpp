/*
 * Draws only the gradient background on screen and nothing when printing, and asks for one
 * scroll-bar extent more width than a plain cell.
 */
#include "gui/grid/GridCellDetailLeft.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

void CGridCellDetailLeft::Draw(QPainter& painter, const SCellPaint& cell)
{
    if (cell.printing) return;
    DrawGradient(painter, cell);
}

QSize CGridCellDetailLeft::Extent(const QFontMetrics& metrics, const SCellPaint& cell) const
{
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize plain = CGridCellBase::Extent(metrics, cell);
    // For example, a plain 40x18 and an extent of 16 give 56x18.
    return {plain.width() + bar, std::max(plain.height(), bar)};
}
