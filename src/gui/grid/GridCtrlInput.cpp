// Mouse and keyboard: clicks select rows (Ctrl toggles, Shift extends),
// a drag extends the selection unless the pressed cell takes it, a click
// into the focused editable cell starts editing; the arrows, Page Up and
// Down, Home and End move the focus cell with the same modifiers.
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "gui/grid/GridCtrl.h"

namespace {

bool IsReportedKey(int key)
{
    // Enter and Return on both keypads, Delete and Space: the keys reported with code 1.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete || key == Qt::Key_Space;
}

}  // namespace

// The point is made relative to the top-left of the cell's rectangle, which is the whole range for
// a merged cell. The column is the merge anchor, so a merged range always answers through its
// first cell.
SCellMouse CGridCtrl::CellMouse(const SCellId& cell, QPoint viewportPoint, Qt::KeyboardModifiers modifiers)
{
    const QRect rect = CellRect(cell.row, cell.col);
    SCellMouse mouse;
    mouse.point = viewportPoint - rect.topLeft();
    mouse.size = rect.size();
    mouse.modifiers = modifiers;
    mouse.row = cell.row;
    mouse.col = MergeAnchor(cell.row, cell.col);
    mouse.grid = this;
    return mouse;
}

// The start row itself counts, and the walk stops at the fixed rows or the row count. Example:
// with one fixed row and row 2 hidden, ShownRow(2, +1) gives 3, and ShownRow(2, -1) gives 1.
int CGridCtrl::ShownRow(int row, int step) const
{
    for (int r = row; r >= fixedRows_ && r < GetRowCount(); r += step)
        if (RowHeight(r) > 0 && !rows_.IsSkippedByKeys(r)) return r;
    return -1;
}

int CGridCtrl::KeyRow(int row, int step) const
{
    const int towards = ShownRow(row, step);
    return towards >= 0 ? towards : ShownRow(row, -step);
}

// The parent hears selectionChanging before anything moves and selectionChanged once both
// selection and focus are set. Its handlers may rebuild the rows.
void CGridCtrl::PressCell(const SCellId& cell, Qt::KeyboardModifiers modifiers)
{
    Q_EMIT selectionChanging(cell.row, cell.col);
    ApplyUserSelection(cell.row, modifiers);
    SetFocusCell(cell.row, cell.col);
    Q_EMIT selectionChanged(cell.row, cell.col);
}

void CGridCtrl::mousePressEvent(QMouseEvent* event)
{
    // A right press only remembers its cell; cellRightClicked comes on release, and only over the
    // same cell.
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    SCellId cell = CellAt(Geometry(), pos);
    if (cell.IsValid()) cell.col = MergeAnchor(cell.row, cell.col);
    if (event->button() == Qt::RightButton) {
        rightPressed_ = true;
        rightCell_ = cell;
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    EndEdit(true);
    pressed_ = cell;
    cellDrag_ = selectionDrag_ = editOnRelease_ = false;
    // A press on the header records pressed_ but leaves the selection alone; the release still
    // reports cellClicked.
    if (!cell.IsValid() || cell.row < fixedRows_) return;
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    // Taken before PressCell moves focus and selection: a plain second click on the focused,
    // selected cell edits on release.
    const bool wasFocus = plain && IsCellFocused(cell.row, cell.col) && IsRowSelected(cell.row);
    PressCell(cell, event->modifiers());
    if (cell.row >= GetRowCount()) return;  // the parent rebuilt the rows
    // A cell whose OnMouseDown returns true takes the following moves and the release; otherwise
    // moves extend the selection.
    cellDrag_ = GetCell(cell.row, cell.col)->OnMouseDown(CellMouse(cell, pos, event->modifiers()));
    selectionDrag_ = !cellDrag_;
    editOnRelease_ = wasFocus && !cellDrag_ && !(ItemState(cell.row, cell.col) & gsReadOnly);
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Without the left button a move only tracks the hovered cell and its cursor.
    if (!(event->buttons() & Qt::LeftButton)) {
        HoverAt(pos);
        return;
    }
    if (!pressed_.IsValid() || pressed_.row >= GetRowCount()) return;
    if (cellDrag_) {
        GetCell(pressed_.row, pressed_.col)->OnMouseMove(CellMouse(pressed_, pos, event->modifiers()));
        return;
    }
    if (!selectionDrag_ || pressed_.row < fixedRows_) return;
    // Beyond the top or bottom the view scrolls a step and the selection follows.
    const int fixedHeight = Geometry().FixedHeight();
    if (pos.y() < fixedHeight) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (pos.y() >= viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The point is clamped into the viewport below the header, so a pointer dragged outside still
    // picks an edge row. The max keeps the range valid when the viewport is lower than the header.
    const QPoint inside(std::clamp(pos.x(), 0, std::max(viewport()->width() - 1, 0)),
                        std::clamp(pos.y(), fixedHeight, std::max(viewport()->height() - 1, fixedHeight)));
    const SCellId cell = CellAt(Geometry(), inside);
    // KeyRow with -1 takes the nearest row above that the keys reach, else the nearest below, so a
    // hidden or skipped row never gets the focus.
    const int row = cell.IsValid() ? KeyRow(cell.row, -1) : -1;
    // Staying on the focus row changes nothing and sends no signals.
    if (row < 0 || row == focus_.row) return;
    editOnRelease_ = false;
    Q_EMIT selectionChanging(row, focus_.col);
    // Rows from the anchor to this row are selected; without an anchor only this row is. Ctrl
    // keeps the rows that were selected before.
    SelectRows(anchorRow_ < 0 ? row : anchorRow_, row, (event->modifiers() & Qt::ControlModifier) != 0);
    SetFocusCell(row, focus_.col < 0 ? 0 : focus_.col);
    Q_EMIT selectionChanged(row, focus_.col);
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    SCellId cell = CellAt(Geometry(), pos);
    if (cell.IsValid()) cell.col = MergeAnchor(cell.row, cell.col);
    if (event->button() == Qt::RightButton) {
        const bool click = rightPressed_ && cell.IsValid() && cell == rightCell_;
        rightPressed_ = false;
        if (click) Q_EMIT cellRightClicked(cell.row, cell.col, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // The press state is copied and cleared first, so whatever the handlers below do, the next
    // press starts fresh.
    const SCellId pressed = pressed_;
    const bool edit = editOnRelease_;
    const bool drag = cellDrag_;
    pressed_ = {};
    cellDrag_ = selectionDrag_ = editOnRelease_ = false;
    if (!pressed.IsValid() || pressed.row >= GetRowCount()) return;
    // A cell that took the drag hears the release wherever it happens. A click needs the release
    // over the pressed cell, both taken at their merge anchors.
    if (drag) GetCell(pressed.row, pressed.col)->OnMouseUp(CellMouse(pressed, pos, event->modifiers()));
    if (cell != pressed) return;
    // Header cells get no OnClick but still report cellClicked. The edit starts last, after the
    // parent has heard the click.
    if (pressed.row >= fixedRows_) GetCell(pressed.row, pressed.col)->OnClick(CellMouse(pressed, pos, event->modifiers()));
    Q_EMIT cellClicked(pressed.row, pressed.col);
    if (edit) EditCell(pressed.row, pressed.col);
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const SCellId cell = CellAt(Geometry(), event->position().toPoint());
    const bool editable = cell.IsValid() && cell.row >= fixedRows_ && !(ItemState(cell.row, cell.col) & gsReadOnly);
    // Clearing pressed_ makes the release that follows the double click report no click. Any other
    // double click counts as one more press.
    if (event->button() == Qt::LeftButton && editable) {
        pressed_ = {};
        EditCell(cell.row, cell.col);
        return;
    }
    mousePressEvent(event);
}

void CGridCtrl::HoverAt(QPoint pos)
{
    SCellId cell = CellAt(Geometry(), pos);
    if (cell.IsValid()) cell.col = MergeAnchor(cell.row, cell.col);
    // The cell left behind hears OnMouseLeave when the pointer enters another cell or leaves the
    // viewport. The row check skips cells whose rows are gone.
    if (cell != hovered_ && hovered_.IsValid() && hovered_.row < GetRowCount())
        GetCell(hovered_.row, hovered_.col)->OnMouseLeave(this, hovered_.row, hovered_.col);
    hovered_ = cell;
    if (!cell.IsValid()) {
        viewport()->unsetCursor();
        return;
    }
    viewport()->setCursor(GetCell(cell.row, cell.col)->CursorFor(CellMouse(cell, pos, Qt::NoModifier)));
}

bool CGridCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) HoverAt({-1, -1});
    // With a provider, every tool-tip event is consumed here: an empty tip hides any shown tip and
    // ignores the event.
    if (event->type() == QEvent::ToolTip && toolTip_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const SCellId cell = CellAt(Geometry(), help->pos());
        const QString tip = cell.IsValid() ? toolTip_(cell.row, cell.col) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CGridCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's right click is reported on release; this is the menu key.
    if (event->reason() != QContextMenuEvent::Keyboard || !focus_.IsValid()) return;
    // The menu goes to the centre of the focus cell, after it has been scrolled into view.
    EnsureVisible(focus_.row, focus_.col);
    const QRect rect = CellRect(focus_.row, focus_.col);
    Q_EMIT cellRightClicked(focus_.row, focus_.col, viewport()->mapToGlobal(rect.center()));
}

void CGridCtrl::keyPressEvent(QKeyEvent* event)
{
    // Navigation comes first, so Ctrl+Space toggles a row; plain Space then reaches the reported
    // keys.
    if (HandleNavigationKey(event) || HandleReportedKey(event)) return;
    // Keys typed with Ctrl, Alt or Meta never start an edit.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        Q_EMIT selectionChanging(focus_.row, focus_.col);
        SelectAll();
        Q_EMIT selectionChanged(focus_.row, focus_.col);
        return;
    }
    if (event->key() == Qt::Key_F2 && focus_.IsValid()) {
        EditCell(focus_.row, focus_.col);
        return;
    }
    // Typing into an editable focus cell starts editing with what was typed.
    if (!command && !event->text().isEmpty() && event->text().at(0).isPrint() && focus_.IsValid() &&
        EditCell(focus_.row, focus_.col, event->text()))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

bool CGridCtrl::HandleReportedKey(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+S is code 2. The code 1 keys report with any modifiers except Ctrl+Space, which is left
    // unhandled here.
    if (event->key() == Qt::Key_S && ctrl) {
        Q_EMIT keyReported(Qt::Key_S, gkCtrlS);
        return true;
    }
    if (!IsReportedKey(event->key()) || (ctrl && event->key() == Qt::Key_Space)) return false;
    Q_EMIT keyReported(event->key(), gkPlainKey);
    return true;
}

bool CGridCtrl::HandleNavigationKey(QKeyEvent* event)
{
    // Without a row the keys can reach, no key is handled here and all go on. row is -1 when the
    // focus is in the header or nowhere, and col falls back to column 0.
    const int first = ShownRow(fixedRows_, +1);
    if (first < 0) return false;
    const int last = ShownRow(GetRowCount() - 1, -1);
    const int row = focus_.row >= fixedRows_ ? focus_.row : -1;
    const int col = std::max(focus_.col, 0);
    const SGridGeometry g = Geometry();
    // One shown row up or down; the first row when nothing has the focus.
    const auto step = [&](int direction) {
        if (row < 0) return first;
        const int next = ShownRow(row + direction, direction);
        return next < 0 ? row : next;
    };
    switch (event->key()) {
    case Qt::Key_Up: MoveFocusTo(step(-1), col, event->modifiers()); return true;
    case Qt::Key_Down: MoveFocusTo(step(+1), col, event->modifiers()); return true;
    case Qt::Key_PageUp:
        // The page target comes from the geometry and the page height; KeyRow then moves it off
        // hidden or skipped rows in the direction of the key.
        MoveFocusTo(row < 0 ? first : KeyRow(PageUpRow(g, row, PageHeight()), -1), col, event->modifiers());
        return true;
    case Qt::Key_PageDown:
        MoveFocusTo(row < 0 ? first : KeyRow(PageDownRow(g, row, PageHeight()), +1), col, event->modifiers());
        return true;
    case Qt::Key_Home: MoveFocusTo(first, col, event->modifiers()); return true;
    case Qt::Key_End: MoveFocusTo(last, col, event->modifiers()); return true;
    // Left and Right move only the focus, never the selection. From the first column of a merged
    // range, Right jumps past the range: with columns 2..4 merged and focus on 2, it lands on 5.
    // At the first or last column the key is consumed without a move.
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (row < 0) return false;
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        int next = MergeAnchor(row, col) + step;
        if (step > 0 && rows_.MergeLast(row) > rows_.MergeFirst(row) && MergeAnchor(row, col) == rows_.MergeFirst(row))
            next = rows_.MergeLast(row) + 1;
        if (next < 0 || next >= GetColumnCount()) return true;
        SetFocusCell(row, next);
        EnsureVisible(row, next);
        return true;
    }
    case Qt::Key_Space:
        if (!(event->modifiers() & Qt::ControlModifier) || row < 0) return false;
        Q_EMIT selectionChanging(row, col);
        SetRowSelected(row, !IsRowSelected(row));
        // The toggled row becomes the anchor, so a following Shift move extends from it.
        anchorRow_ = row;
        Q_EMIT selectionChanged(row, col);
        return true;
    default: return false;
    }
}

// Ctrl alone moves the focus without touching the selection. Otherwise only the Shift bit reaches
// ApplyUserSelection, so Ctrl+Shift extends like Shift. The column is clamped to the last one and
// taken at its merge anchor.
void CGridCtrl::MoveFocusTo(int row, int col, Qt::KeyboardModifiers modifiers)
{
    if (row < fixedRows_ || row >= GetRowCount()) return;
    col = MergeAnchor(row, std::min(col, GetColumnCount() - 1));
    const bool focusOnly = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier);
    if (focusOnly) {
        SetFocusCell(row, col);
    } else {
        Q_EMIT selectionChanging(row, col);
        ApplyUserSelection(row, modifiers & Qt::ShiftModifier);
        SetFocusCell(row, col);
        Q_EMIT selectionChanged(row, col);
    }
    // The selection handlers may have removed rows, so the row is checked again before scrolling
    // to it.
    if (row < GetRowCount()) EnsureVisible(row, col);
}

void CGridCtrl::focusInEvent(QFocusEvent* event)
{
    // Gaining focus also calls NotifyAccessibleFocus; both gaining and losing focus repaint the
    // whole viewport.
    QAbstractScrollArea::focusInEvent(event);
    NotifyAccessibleFocus();
    viewport()->update();
}

void CGridCtrl::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
