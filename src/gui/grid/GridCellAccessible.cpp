/*
 * Represents one grid cell to accessibility. It keeps only a guarded pointer to the grid plus the
 * row and column, and reads text, geometry and state from the grid on each call. Cells in header
 * rows report as column headers. The table side is reached through the grid's own accessible
 * interface.
 */
#include "gui/grid/GridCellAccessible.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "gui/grid/GridAccessible.h"
#include "gui/grid/GridCtrl.h"

CGridCellAccessible::CGridCellAccessible(CGridCtrl* grid, int row, int col) : grid_(grid), row_(row), col_(col) {}

bool CGridCellAccessible::isValid() const
{
    // The QPointer becomes null when the grid is destroyed, so every later query sees an invalid
    // cell.
    return grid_ && row_ >= 0 && row_ < grid_->GetRowCount() && col_ >= 0 && col_ < grid_->GetColumnCount();
}

QWindow* CGridCellAccessible::window() const
{
    return grid_ && grid_->window() ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CGridCellAccessible::parent() const
{
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QString CGridCellAccessible::text(QAccessible::Text type) const
{
    if (!isValid()) return {};
    switch (type) {
    case QAccessible::Name:
    case QAccessible::Value: return grid_->ItemText(row_, col_);
    case QAccessible::Description:
        // The description is the column's header text, taken from the last header row; header
        // cells have none. Example: with one header row, cell (3, 2) is described by the text at
        // (0, 2).
        return row_ < grid_->GetFixedRowCount() ? QString() : grid_->ItemText(grid_->GetFixedRowCount() - 1, col_);
    default: return {};
    }
}

QRect CGridCellAccessible::rect() const
{
    // Hidden rows and cells scrolled out of the viewport have no rectangle. The visible part is
    // clipped to the viewport and given in screen coordinates.
    if (!isValid() || grid_->RowHeight(row_) == 0) return {};
    const QRect cell = grid_->CellRect(row_, col_) & grid_->viewport()->rect();
    if (cell.isEmpty()) return {};
    return {grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

QAccessible::Role CGridCellAccessible::role() const
{
    return grid_ && row_ < grid_->GetFixedRowCount() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State CGridCellAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const bool header = row_ < grid_->GetFixedRowCount();
    s.selectable = !header;
    s.multiSelectable = !header;
    s.extSelectable = !header;
    s.selected = grid_->IsRowSelected(row_);
    s.focusable = !header;
    // A cell counts as focused only while the grid itself has keyboard focus.
    s.focused = grid_->IsCellFocused(row_, col_) && grid_->hasFocus();
    s.editable = !header && !(grid_->ItemState(row_, col_) & gsReadOnly);
    s.readOnly = !s.editable;
    const QRect visible = rect();
    // Invisible marks a hidden row. Offscreen means nothing of the cell shows in the viewport,
    // which also holds for hidden rows.
    s.invisible = grid_->RowHeight(row_) == 0;
    s.offscreen = visible.isEmpty();
    return s;
}

void* CGridCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool CGridCellAccessible::isSelected() const
{
    return isValid() && grid_->IsRowSelected(row_);
}

QList<QAccessibleInterface*> CGridCellAccessible::columnHeaderCells() const
{
    if (!isValid() || grid_->GetFixedRowCount() == 0 || row_ < grid_->GetFixedRowCount()) return {};
    auto* table = static_cast<CGridAccessible*>(QAccessible::queryAccessibleInterface(grid_.data()));
    // The header cell comes through the table's cache, so the same interface is returned each
    // time.
    QAccessibleInterface* header = table ? table->GridCell(grid_->GetFixedRowCount() - 1, col_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

int CGridCellAccessible::rowIndex() const
{
    if (!grid_ || row_ < grid_->GetFixedRowCount()) return -1;
    return row_ - grid_->GetFixedRowCount();
}

int CGridCellAccessible::columnExtent() const
{
    if (!isValid()) return 1;
    const int anchor = grid_->MergeAnchor(row_, col_);
    int extent = 0;
    // Counts the run of columns that share this cell's merge anchor, starting at the anchor.
    // Example: anchor 1 spanning columns 1-3 gives 3; the result is never below 1.
    for (int c = anchor; c < grid_->GetColumnCount() && grid_->MergeAnchor(row_, c) == anchor; ++c) ++extent;
    return std::max(extent, 1);
}

QAccessibleInterface* CGridCellAccessible::table() const
{
    return parent();
}
