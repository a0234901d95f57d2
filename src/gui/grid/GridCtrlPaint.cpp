// Painting: background, then the scrolling rows that meet the area (cells
// and grid lines), then the fixed header rows on top. The same walk serves
// the screen, the whole-grid picture and printed pages.
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "gui/grid/GridCtrl.h"

namespace {

// A picture of the whole grid larger than this is refused rather than risked.
constexpr qint64 kMaxRenderBytes = qint64(512) * 1024 * 1024;

// The columns of a row that meet [left, right] (content x), merged ranges widened.
struct SColumnSpan {
    // The defaults first 0 and last -1 form the empty span, so a loop from first to last runs no
    // times.
    int first = 0;
    int last = -1;
};

// The first column comes from the left edge clamped to 0. The last comes from the right edge; when
// that edge is at or past the total width, ColumnAt gives -1 and the span runs to the last column.
// Example: lefts {0,50,120}, left 40, right 200 gives columns 0 to 1. With no columns, a range
// wholly left of 0, or one that starts at or past the end, the span is empty.
SColumnSpan ColumnsIn(std::span<const int> lefts, int left, int right)
{
    const int count = static_cast<int>(lefts.size()) - 1;
    if (count <= 0 || right < 0 || left >= lefts.back()) return {};
    const int first = std::max(ColumnAt(lefts, std::max(left, 0)), 0);
    const int lastHit = ColumnAt(lefts, right);
    return {first, lastHit < 0 ? count - 1 : lastHit};
}

}  // namespace

// Builds parameters from the live geometry, the rectangle Qt asks to repaint and the viewport
// height, then hands off to the walk shared with rendering and printing.
void CGridCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    SGridPaintParams params;
    params.geometry = Geometry();
    params.area = event->rect();
    params.viewportHeight = viewport()->height();
    PaintGrid(painter, params);
}

void CGridCtrl::PaintGrid(QPainter& painter, const SGridPaintParams& params)
{
    painter.fillRect(params.area, palette().color(QPalette::Base));
    const SGridGeometry& g = params.geometry;
    // When the header is not drawn, the clip starts at y 0 and no band is kept for it.
    const int fixedHeight = params.fixedRows ? g.FixedHeight() : 0;
    SRowSpan span = VisibleRows(g, params.viewportHeight);
    // Only the rows that meet the area: a tall picture is drawn a slice at a time.
    if (!span.IsEmpty()) {
        // Viewport y plus scroll y is the y that RowAt expects, since a scrolling row is drawn at
        // its top minus scroll y. RowAt of the area's edges narrows the visible span to the rows
        // that meet the area.
        span.first = std::max(span.first, g.rows->RowAt(params.area.top() + g.scroll.y()));
        span.last = std::min(span.last, g.rows->RowAt(params.area.bottom() + g.scroll.y()));
    }
    // The clip keeps scrolling rows out of the header band, so a row partly under the header is
    // cut at the header's bottom. The header is painted after restore, outside this clip, so it
    // lies on top.
    painter.save();
    painter.setClipRect(QRect(0, fixedHeight, params.area.right() + 1, params.viewportHeight - fixedHeight) &
                        params.area);
    for (int row = span.first; row <= span.last; ++row) {
        // The band spans all columns only to get the row's vertical extent for the area test. With
        // no columns RangeRect gives an empty rect, so no row is painted.
        const QRect band = RangeRect(g, row, 0, std::max(g.ColumnCount() - 1, 0));
        if (band.height() > 0 && band.bottom() >= params.area.top() && band.top() <= params.area.bottom())
            PaintRow(painter, params, row, band.top());
    }
    painter.restore();
    if (params.fixedRows) PaintHeader(painter, params);
}

// Draws each cell of the row that meets the area at vertical position top, then its right and
// bottom grid lines. A merged range is drawn once, as one cell from mergeFirst to mergeLast.
// Example: merge 1..3 with visible columns 2..5: first moves back to 1, column 1 is drawn across
// lefts[1]..lefts[4], columns 2 and 3 are skipped, and 4 and 5 are drawn alone.
void CGridCtrl::PaintRow(QPainter& painter, const SGridPaintParams& params, int row, int top)
{
    const int height = RowHeight(row);
    if (height <= 0) return;
    const int scrollX = params.geometry.scroll.x();
    SColumnSpan cols = ColumnsIn(lefts_, params.area.left() + scrollX, params.area.right() + scrollX);
    const int mergeFirst = rows_.MergeFirst(row);
    const int mergeLast = rows_.MergeLast(row);
    const bool merged = mergeLast > mergeFirst;
    // A merged cell whose start is scrolled away still draws from its start.
    if (merged && cols.first > mergeFirst && cols.first <= mergeLast) cols.first = mergeFirst;
    const QColor line = palette().color(QPalette::Mid);
    for (int col = cols.first; col <= cols.last; ++col) {
        if (merged && col > mergeFirst && col <= mergeLast) continue;
        const int last = merged && col == mergeFirst ? mergeLast : col;
        const QRect rect(lefts_[static_cast<std::size_t>(col)] - scrollX, top,
                         lefts_[static_cast<std::size_t>(last) + 1] - lefts_[static_cast<std::size_t>(col)], height);
        // Columns of width 0 give an empty rect and are skipped, grid lines included.
        if (rect.width() <= 0) continue;
        const SCellPaint cell = CellPaint(params, row, col, rect);
        GetCell(row, col)->Draw(painter, cell);
        painter.setPen(line);
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
}

// Fixed rows are drawn at their tops from the row offsets, unaffected by scroll y, while PaintRow
// still shifts them sideways by scroll x. The sort triangle is then laid over them.
void CGridCtrl::PaintHeader(QPainter& painter, const SGridPaintParams& params)
{
    const SGridGeometry& g = params.geometry;
    const int fixed = std::min(g.fixedRows, GetRowCount());
    for (int row = 0; row < fixed; ++row) PaintRow(painter, params, row, rows_.Offsets().Top(row));
    // A negative sortColumn_ means no sort column, so no indicator is drawn.
    if (fixed == 0 || sortColumn_ < 0) return;
    // The indicator sits in the last fixed row's cell of the sort column.
    const QRect header = RangeRect(g, fixed - 1, sortColumn_, sortColumn_);
    if (header.isEmpty()) return;
    const std::vector<QPoint> corners = SortIndicator(header, sortAscending_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::ButtonText));
    painter.drawPolygon(corners.data(), static_cast<int>(corners.size()));
    painter.restore();
}

// Gathers everything a cell needs for drawing. Header rows take the row store's colours, with the
// palette's button colours as fallback; other rows take the item colours.
SCellPaint CGridCtrl::CellPaint(const SGridPaintParams& params, int row, int col, const QRect& rect) const
{
    SCellPaint cell;
    cell.rect = rect;
    cell.row = row;
    cell.col = col;
    cell.text = ItemText(row, col);
    cell.format = ItemFormat(row, col);
    cell.state = ItemState(row, col);
    if (row < fixedRows_) {
        cell.back = rows_.Back(row, col, palette().color(QPalette::Button).rgb());
        cell.fore = rows_.Fore(row, col, palette().color(QPalette::ButtonText).rgb());
    } else {
        cell.back = ItemBackColour(row, col);
        cell.fore = ItemTextColour(row, col);
    }
    cell.printing = params.printing;
    cell.drawSelection = params.drawSelection;
    cell.highlight = palette().color(QPalette::Active, QPalette::Highlight);
    cell.highlightText = palette().color(QPalette::Active, QPalette::HighlightedText);
    cell.grid = const_cast<CGridCtrl*>(this);
    return cell;
}

std::optional<QImage> CGridCtrl::RenderWhole(bool printing)
{
    const int width = TotalWidth();
    const int height = TotalHeight();
    // The product is taken in 64 bits so it cannot overflow int before the comparison. Example:
    // 2000 x 70000 pixels at 4 bytes is 560,000,000 bytes, above the 536,870,912 limit, so no
    // image is returned. An empty grid also gives none.
    if (width <= 0 || height <= 0 || qint64(width) * height * 4 > kMaxRenderBytes) return std::nullopt;
    QImage image(width, height, QImage::Format_RGB32);
    // This catches an allocation that fails even within the limit.
    if (image.isNull()) return std::nullopt;
    QPainter painter(&image);
    RenderSlice(painter, 0, height, printing);
    return image;
}

// Draws content rows top..top+height of the unscrolled grid at y 0. The translation by -top lifts
// the slice into place, and a viewport height equal to the total height lets every row count as
// visible, so the area test alone picks the slice.
void CGridCtrl::RenderSlice(QPainter& painter, int top, int height, bool printing)
{
    SGridPaintParams params;
    params.geometry = Geometry();
    params.geometry.scroll = {0, 0};
    params.area = QRect(0, top, TotalWidth(), height);
    params.viewportHeight = TotalHeight();
    params.printing = printing;
    // Below the header the header's cells would only be clipped away.
    params.fixedRows = top < params.geometry.FixedHeight();
    painter.save();
    painter.translate(0, -top);
    painter.setClipRect(params.area);
    PaintGrid(painter, params);
    painter.restore();
}

// Stacks the listed rows one under another from origin, whatever their place in the grid, and
// skips indices out of range. The area spans the full width, so PaintRow's column span covers
// every column.
void CGridCtrl::DrawRows(QPainter& painter, QPoint origin, std::span<const int> rows, bool printing)
{
    SGridPaintParams params;
    params.geometry = Geometry();
    params.geometry.scroll = {0, 0};
    params.area = QRect(0, 0, TotalWidth(), 0);
    params.printing = printing;
    painter.save();
    painter.translate(origin);
    int top = 0;
    for (const int row : rows) {
        if (row < 0 || row >= GetRowCount()) continue;
        params.area.setHeight(top + RowHeight(row));
        PaintRow(painter, params, row, top);
        top += RowHeight(row);
    }
    painter.restore();
}

// The call runs once control returns to the event loop. Calls made before then share one queued
// RunAfterPaint, guarded by afterPaintQueued_, and run in the order they arrived.
void CGridCtrl::CallAfterPaint(std::function<void()> call)
{
    afterPaint_.push_back(std::move(call));
    if (afterPaintQueued_) return;
    afterPaintQueued_ = true;
    QMetaObject::invokeMethod(this, &CGridCtrl::RunAfterPaint, Qt::QueuedConnection);
}

void CGridCtrl::RunAfterPaint()
{
    afterPaintQueued_ = false;
    // The flag is reset and the list moved out before any call runs. A call that queues another
    // therefore lands in a fresh list and schedules a new run, instead of changing the list being
    // walked.
    const auto calls = std::move(afterPaint_);
    afterPaint_.clear();
    for (const auto& call : calls) call();
}
