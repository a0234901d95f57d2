/*
 * Implements the grid as a QAbstractScrollArea. Row data (text, state, merges, special cells,
 * heights) live in rows_, column widths in widths_, and lefts_ is derived from widths_. Every size
 * change goes through UpdateLayout, which recomputes lefts_ and, while redraw is on, the scroll
 * ranges and a repaint. Structural changes also call StructureChanged, which bumps generation_ so
 * that height requests queued under the old count are dropped. Row edits end any edit and keep
 * focus_, anchorRow_ and the selected-row count aligned with the moved rows.
 */
#include "gui/grid/GridCtrl.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>

#include "gui/grid/GridAccessible.h"

namespace {

// The grid's default text and cell colours until the owner sets its own.
constexpr QRgb kDefaultText = qRgb(0, 0, 0);
constexpr QRgb kDefaultBack = qRgb(255, 255, 255);

}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent)
    : QAbstractScrollArea(parent), defaultText_(kDefaultText), defaultBack_(kDefaultBack)
{
    CGridAccessible::Install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Mouse tracking lets moves without a button reach the viewport, which hover and CursorFor
    // need.
    viewport()->setMouseTracking(true);
    // Qt does not clear an opaque viewport before painting, so each paint must cover the whole
    // area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Sets the scroll ranges for the empty grid.
    UpdateLayout();
}

CGridCtrl::~CGridCtrl() = default;

// --- set-up --------------------------------------------------------------------------

void CGridCtrl::DeleteAllItems()
{
    // Any edit ends before the cells it refers to are removed.
    EndEdit(false);
    rows_.Reset(0);
    widths_.clear();
    focus_ = {};
    // Cached cell ids are cleared so that none of them points into the removed rows.
    pressed_ = rightCell_ = hovered_ = {};
    anchorRow_ = -1;
    selectedRows_ = 0;
    sortColumn_ = -1;
    UpdateLayout();
    StructureChanged();
}

void CGridCtrl::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int count = GetRowCount();
    if (rows > count) {
        // New rows take the default row height.
        rows_.InsertRows(count, rows - count, defaultSize_.height());
    } else if (rows < count) {
        // Shrinking goes through DeleteRows so that focus, anchor and selection count are
        // adjusted; DeleteRows does its own layout and notification, hence the early return.
        std::vector<bool> erase(static_cast<std::size_t>(count), false);
        std::fill(erase.begin() + rows, erase.end(), true);
        DeleteRows(erase);
        return;
    }
    UpdateLayout();
    StructureChanged();
}

void CGridCtrl::SetColumnCount(int columns)
{
    columns = std::max(columns, 0);
    rows_.SetColumnCount(columns);
    widths_.resize(static_cast<std::size_t>(columns), defaultSize_.width());
    // A focus in a column that no longer exists is cleared entirely.
    if (focus_.col >= columns) focus_ = {};
    if (sortColumn_ >= columns) sortColumn_ = -1;
    UpdateLayout();
    StructureChanged();
}

void CGridCtrl::SetFixedRowCount(int rows)
{
    // Fixed rows change only the layout, so the structure generation stays the same.
    fixedRows_ = std::max(rows, 0);
    UpdateLayout();
}

void CGridCtrl::SetDefaultTextColour(QRgb colour)
{
    defaultText_ = colour;
    Repaint();
}

void CGridCtrl::SetDefaultBackColour(QRgb colour)
{
    defaultBack_ = colour;
    Repaint();
}

int CGridCtrl::ColumnWidth(int col) const
{
    // A column out of range reads as 0 wide.
    return col >= 0 && col < GetColumnCount() ? widths_[static_cast<std::size_t>(col)] : 0;
}

void CGridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= GetColumnCount()) return;
    widths_[static_cast<std::size_t>(col)] = std::max(width, 0);
    UpdateLayout();
}

int CGridCtrl::RowHeight(int row) const
{
    return row >= 0 && row < GetRowCount() ? rows_.Offsets().Height(row) : 0;
}

void CGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount()) return;
    // A height of 0 hides the row, and an edit open in it is ended.
    rows_.Offsets().Set(row, height);
    if (editCell_.row == row && height == 0) EndEdit(true);
    UpdateLayout();
}

void CGridCtrl::SetRowSkippedByKeys(int row, bool skip)
{
    if (row >= 0 && row < GetRowCount()) rows_.SetSkippedByKeys(row, skip);
}

void CGridCtrl::AutoSizeColumn(int col)
{
    if (col < 0 || col >= GetColumnCount()) return;
    const QFontMetrics metrics(font());
    int width = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        // A row is skipped when col lies inside a range merged from further left, or when the
        // row's merge ends right of col, so a multi-column range does not widen one column alone.
        if (MergeAnchor(row, col) != col || rows_.MergeLast(row) > col) continue;
        SCellPaint cell;
        cell.row = row;
        cell.col = col;
        cell.text = ItemText(row, col);
        // The extent is asked with only row, col and text filled in; colours, format and state
        // keep their defaults.
        width = std::max(width, GetCell(row, col)->Extent(metrics, cell).width());
    }
    // With no counted rows the width becomes 0.
    SetColumnWidth(col, width);
}

void CGridCtrl::AutoSizeColumns()
{
    for (int col = 0; col < GetColumnCount(); ++col) AutoSizeColumn(col);
}

int CGridCtrl::InsertRows(int before, int count)
{
    before = std::clamp(before, 0, GetRowCount());
    // A count of 0 or less inserts nothing and returns the clamped position.
    if (count <= 0) return before;
    EndEdit(true);
    rows_.InsertRows(before, count, defaultSize_.height());
    // Focus and anchor at or below the insertion point move down with their rows.
    if (focus_.row >= before) focus_.row += count;
    if (anchorRow_ >= before) anchorRow_ += count;
    UpdateLayout();
    StructureChanged();
    return before;
}

void CGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= GetRowCount()) return;
    std::vector<bool> erase(static_cast<std::size_t>(GetRowCount()), false);
    erase[static_cast<std::size_t>(row)] = true;
    DeleteRows(erase);
}

void CGridCtrl::DeleteRows(const std::vector<bool>& erase)
{
    EndEdit(true);
    // Focus and anchor move up by the rows that go above them.
    const auto below = [&erase](int row) {
        int gone = 0;
        // Counts the erased rows above row: with rows 1 and 3 erased, a focus on row 4 becomes row
        // 2.
        for (int r = 0; r < row && r < static_cast<int>(erase.size()); ++r) gone += erase[static_cast<std::size_t>(r)];
        return row - gone;
    };
    const auto erased = [&erase](int row) { return row >= 0 && row < static_cast<int>(erase.size()) && erase[static_cast<std::size_t>(row)]; };
    // A focus on an erased row is cleared rather than moved to a neighbour.
    focus_ = erased(focus_.row) ? SCellId{} : SCellId{focus_.row < 0 ? -1 : below(focus_.row), focus_.col};
    anchorRow_ = erased(anchorRow_) || anchorRow_ < 0 ? -1 : below(anchorRow_);
    pressed_ = rightCell_ = hovered_ = {};
    rows_.EraseRows(erase);
    selectedRows_ = 0;
    // The selected-row count is recounted from the rows that remain.
    for (int r = 0; r < GetRowCount(); ++r) selectedRows_ += rows_.IsSelected(r);
    UpdateLayout();
    StructureChanged();
}

void CGridCtrl::PermuteRows(std::span<const int> order)
{
    // order[i] is the old row that lands at position i; it must hold one entry per row and is read
    // as a permutation of 0 to rows-1.
    if (static_cast<int>(order.size()) != GetRowCount()) return;
    EndEdit(true);
    std::vector<int> whereNow(order.size());
    // whereNow inverts order: for {2,0,1}, old row 0 goes to 1, so a focus on row 0 follows to row
    // 1.
    for (std::size_t i = 0; i < order.size(); ++i) whereNow[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    const auto moved = [&whereNow](int row) { return row < 0 ? row : whereNow[static_cast<std::size_t>(row)]; };
    focus_.row = moved(focus_.row);
    anchorRow_ = moved(anchorRow_);
    pressed_ = rightCell_ = hovered_ = {};
    rows_.Permute(order);
    UpdateLayout();
    StructureChanged();
}

// --- cells ------------------------------------------------------------------------------

void CGridCtrl::SetCell(int row, int col, std::unique_ptr<CGridCellBase> cell)
{
    // The grid takes ownership of the cell object.
    rows_.SetSpecial(row, col, std::move(cell));
}

CGridCellBase* CGridCtrl::GetCell(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return nullptr;
    if (CGridCellBase* own = rows_.Special(row, col)) return own;
    // Cells without a special object all share plainCell_, so anything set on it shows in every
    // plain cell; the const_cast only hands back that member.
    return const_cast<CGridCell*>(&plainCell_);
}

void CGridCtrl::SetItemText(int row, int col, QStringView text)
{
    rows_.SetText(row, col, text);
}

unsigned CGridCtrl::ItemState(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return 0;
    // A merged range answers with its first cell.
    col = MergeAnchor(row, col);
    unsigned state = rows_.State(row, col);
    // Fixed rows never report selected; focus is added for either kind of row.
    if (row < fixedRows_) state |= gsFixed;
    else if (rows_.IsSelected(row)) state |= gsSelected;
    if (IsCellFocused(row, col)) state |= gsFocused;
    return state;
}

void CGridCtrl::SetItemState(int row, int col, unsigned state)
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return;
    // Focus, selection and fixed are not stored per cell: selection goes to the row, and the other
    // two are derived.
    rows_.SetState(row, col, state & ~(gsFocused | gsSelected | gsFixed));
    // The selection bit is ignored for fixed rows.
    if (row >= fixedRows_) SetRowSelected(row, (state & gsSelected) != 0);
}

const void* CGridCtrl::ItemData(int row) const
{
    return row >= 0 && row < GetRowCount() ? rows_.Data(row) : nullptr;
}

void CGridCtrl::SetItemData(int row, const void* data)
{
    if (row >= 0 && row < GetRowCount()) rows_.SetData(row, data);
}

void CGridCtrl::MergeCells(int row, int first, int last)
{
    rows_.SetMerge(row, first, last);
}

int CGridCtrl::MergeAnchor(int row, int col) const
{
    if (row < 0 || row >= GetRowCount()) return col;
    const int first = rows_.MergeFirst(row);
    const int last = rows_.MergeLast(row);
    // Without a merge of two or more columns, col comes back unchanged.
    return last > first && col >= first && col <= last ? first : col;
}

QRect CGridCtrl::CellRect(int row, int col) const
{
    if (row < 0 || row >= GetRowCount()) return {};
    const int first = rows_.MergeFirst(row);
    const int last = rows_.MergeLast(row);
    // A column inside a merge gets the rectangle of the whole merged range.
    if (last > first && col >= first && col <= last) return RangeRect(Geometry(), row, first, last);
    return RangeRect(Geometry(), row, col, col);
}

void CGridCtrl::EnsureVisible(int row, int col)
{
    const SGridGeometry g = Geometry();
    // Scrolls both axes so that row and col come into view.
    verticalScrollBar()->setValue(ScrollToShowRow(g, row, PageHeight()));
    horizontalScrollBar()->setValue(ScrollToShowColumn(g, col, viewport()->width()));
}

void CGridCtrl::UpdateCell(int row, int col)
{
    // Only this cell's rectangle is invalidated, and nothing happens while redraw is off.
    if (redraw_) viewport()->update(CellRect(row, col));
}

// --- sorting ----------------------------------------------------------------------------

void CGridCtrl::SetSortColumn(int col, bool ascending)
{
    // An out-of-range column means no sort column; this only records the column and repaints, it
    // does not reorder rows.
    sortColumn_ = col >= 0 && col < GetColumnCount() ? col : -1;
    sortAscending_ = ascending;
    Repaint();
}

void CGridCtrl::SortRows(const std::function<bool(int, int)>& less)
{
    std::vector<int> order(static_cast<std::size_t>(GetRowCount()));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Fixed rows keep their places at the top; stable_sort keeps equal rows in their present
    // order, and less receives old row indexes.
    const auto from = order.begin() + std::min(fixedRows_, GetRowCount());
    std::stable_sort(from, order.end(), less);
    // PermuteRows moves focus and anchor and ends any edit.
    PermuteRows(order);
}

// --- layout -----------------------------------------------------------------------------

SGridGeometry CGridCtrl::Geometry() const
{
    SGridGeometry g;
    g.rows = &rows_.Offsets();
    g.columnLefts = lefts_;
    g.fixedRows = fixedRows_;
    g.scroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    return g;
}

int CGridCtrl::PageHeight() const
{
    // The page is the viewport minus the fixed rows, and never negative.
    return std::max(viewport()->height() - Geometry().FixedHeight(), 0);
}

void CGridCtrl::UpdateLayout()
{
    // lefts_ is updated even while redraw is off, so geometry queries stay right; scroll bars and
    // repaint wait until SetRedraw(true).
    lefts_ = ColumnLefts(widths_);
    if (!redraw_) return;
    UpdateScrollBars();
    viewport()->update();
}

void CGridCtrl::UpdateScrollBars()
{
    const SGridGeometry g = Geometry();
    const int page = PageHeight();
    // For example, a scroll height of 1000 with a page of 300 gives a range from 0 to 700.
    verticalScrollBar()->setRange(0, std::max(g.ScrollHeight() - page, 0));
    verticalScrollBar()->setPageStep(std::max(page, 1));
    verticalScrollBar()->setSingleStep(std::max(defaultSize_.height(), 1));
    horizontalScrollBar()->setRange(0, std::max(g.TotalWidth() - viewport()->width(), 0));
    horizontalScrollBar()->setPageStep(std::max(viewport()->width(), 1));
    horizontalScrollBar()->setSingleStep(std::max(defaultSize_.width() / 4, 1));
}

void CGridCtrl::Repaint()
{
    if (redraw_) viewport()->update();
}

void CGridCtrl::SetRedraw(bool on)
{
    redraw_ = on;
    // Turning redraw back on applies every layout change made in the meantime.
    if (on) UpdateLayout();
}

void CGridCtrl::StructureChanged()
{
    // Height requests queued by CGridCellDetail compare this counter and are dropped once it has
    // changed.
    ++generation_;
    CGridAccessible::TableReset(this);
}

void CGridCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes the page sizes and so the scroll ranges.
    UpdateScrollBars();
}

void CGridCtrl::scrollContentsBy(int, int)
{
    // The header stays; everything is painted anew.
    if (editor_ && IsEditing()) EndEdit(true);
    viewport()->update();
}
