// Selection of whole rows and the focus cell.
#include <QAccessible>
#include <algorithm>

#include "gui/grid/GridAccessible.h"
#include "gui/grid/GridCtrl.h"

// Scans the scrolling rows for the first and last selected row. The range spans every row between
// them and all columns, even unselected rows in between. A zero count returns empty at once,
// without a scan.
SCellRange CGridCtrl::SelectedRange() const
{
    if (selectedRows_ == 0 || GetColumnCount() == 0) return {};
    int first = -1;
    int last = -1;
    for (int row = fixedRows_; row < GetRowCount(); ++row) {
        if (!rows_.IsSelected(row)) continue;
        if (first < 0) first = row;
        last = row;
    }
    if (first < 0) return {};
    return {first, 0, last, GetColumnCount() - 1};
}

bool CGridCtrl::IsRowSelected(int row) const
{
    return row >= fixedRows_ && row < GetRowCount() && rows_.IsSelected(row);
}

bool CGridCtrl::IsCellSelected(int row, int col) const
{
    return col >= 0 && col < GetColumnCount() && IsRowSelected(row);
}

void CGridCtrl::SetRowSelected(int row, bool selected)
{
    // selectedRows_ matches the number of selected scrolling rows because it changes only when a
    // row's state really flips. Header rows and rows out of range are ignored.
    if (row < fixedRows_ || row >= GetRowCount() || rows_.IsSelected(row) == selected) return;
    rows_.SetSelected(row, selected);
    selectedRows_ += selected ? 1 : -1;
    Repaint();
}

void CGridCtrl::SelectRowAsUser(int row, bool selected)
{
    if (row < fixedRows_ || row >= GetRowCount()) return;
    // The signals carry the focus column, or 0 when there is no focus cell.
    const int col = std::max(focus_.col, 0);
    Q_EMIT selectionChanging(row, col);
    SetRowSelected(row, selected);
    Q_EMIT selectionChanged(row, col);
}

void CGridCtrl::SelectRows(int from, int to, bool keep)
{
    if (!keep) ClearSelection();
    // The bounds may come in either order and are clamped to the scrolling rows. Example: with
    // fixedRows_ 1 and 10 rows, SelectRows(12, 0) selects rows 1 to 9.
    if (from > to) std::swap(from, to);
    from = std::max(from, fixedRows_);
    to = std::min(to, GetRowCount() - 1);
    for (int row = from; row <= to; ++row) SetRowSelected(row, true);
}

void CGridCtrl::SelectRange(const SCellRange& range, bool keep)
{
    if (!range.IsValid()) {
        if (!keep) ClearSelection();
        return;
    }
    SelectRows(range.minRow, range.maxRow, keep);
}

void CGridCtrl::SelectAll()
{
    SelectRows(fixedRows_, GetRowCount() - 1, true);
}

void CGridCtrl::ClearSelection()
{
    if (selectedRows_ == 0) return;
    // Clears through rows_ directly, with a single repaint at the end, then zeroes the count to
    // match.
    for (int row = fixedRows_; row < GetRowCount(); ++row) rows_.SetSelected(row, false);
    selectedRows_ = 0;
    Repaint();
}

void CGridCtrl::SetFocusCell(int row, int col)
{
    const SCellId next = row >= 0 && row < GetRowCount() && col >= 0 && col < GetColumnCount() ? SCellId{row, col}
                                                                                               : SCellId{};
    if (next == focus_) return;
    focus_ = next;
    Repaint();
    NotifyAccessibleFocus();
}

void CGridCtrl::ApplyUserSelection(int row, Qt::KeyboardModifiers modifiers)
{
    // Shift extends from the anchor, and adds to the selection when Ctrl is held too. Ctrl alone
    // toggles the row, and a plain click selects only that row. Shift with no anchor among the
    // scrolling rows falls through to the Ctrl or plain case and sets the anchor.
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (shift && anchorRow_ >= fixedRows_) {
        SelectRows(anchorRow_, row, ctrl);
        return;
    }
    anchorRow_ = row;
    if (ctrl) {
        SetRowSelected(row, !IsRowSelected(row));
        return;
    }
    SelectRows(row, row, false);
}

void CGridCtrl::NotifyAccessibleFocus()
{
    // The focus is reported only while accessibility is active, a focus cell exists and the grid
    // has keyboard focus.
    if (!QAccessible::isActive() || !focus_.IsValid() || !hasFocus()) return;
    CGridAccessible::CellFocused(this, focus_.row, focus_.col);
}
