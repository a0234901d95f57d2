/*
 * Implements the grid's geometry functions. Columns come from a running-sum table of left edges,
 * and rows from the CRowOffsets store through Top, Height and RowAt. A scrolling row appears at
 * its top minus scroll y, while header rows keep their tops. Hit tests, visible-row spans, page
 * steps and scroll targets all build on these. The print pager works on a plain list of heights.
 */
#include "gui/grid/GridGeometry.h"

#include <algorithm>

namespace {

constexpr int kIndicatorHalfWidth = 4;
constexpr int kIndicatorHeight = 5;
constexpr int kIndicatorRightGap = 10;

// Content y (below the header) of the top of scrolling row `row`.
int ContentTop(const SGridGeometry& g, int row)
{
    return g.rows->Top(row) - g.FixedHeight();
}

}  // namespace

int SGridGeometry::FixedHeight() const
{
    return rows ? rows->Top(std::min(fixedRows, rows->Count())) : 0;
}

int SGridGeometry::ScrollHeight() const
{
    return rows ? rows->Total() - FixedHeight() : 0;
}

std::vector<int> ColumnLefts(std::span<const int> widths)
{
    std::vector<int> lefts(widths.size() + 1, 0);
    // Negative widths count as 0. Example: widths {50,-5,70} give lefts {0,50,50,120}.
    for (std::size_t i = 0; i < widths.size(); ++i) lefts[i + 1] = lefts[i] + std::max(widths[i], 0);
    return lefts;
}

int ColumnAt(std::span<const int> lefts, int x)
{
    if (lefts.size() < 2 || x < lefts.front() || x >= lefts.back()) return -1;
    // The last left edge not beyond x; columns of width 0 are passed over.
    const auto it = std::upper_bound(lefts.begin(), lefts.end(), x);
    // Example: with lefts {0,50,50,120} and x 50, upper_bound gives index 3, so the result is
    // column 2; the zero-width column 1 is never returned.
    return static_cast<int>(it - lefts.begin()) - 1;
}

SRowSpan VisibleRows(const SGridGeometry& g, int viewportHeight)
{
    // top is the content y at the header's lower edge. RowAt of it and of the last pixel of the
    // room give the span, clamped to the scrolling rows. Example: header 20, viewport 100, scroll
    // 30 gives room 80 and rows at y 50 through 129.
    const int fixed = std::min(g.fixedRows, g.RowCount());
    const int room = viewportHeight - g.FixedHeight();
    if (room <= 0 || fixed >= g.RowCount()) return {};
    const int top = g.FixedHeight() + std::max(g.scroll.y(), 0);
    const int first = std::max(g.rows->RowAt(top), fixed);
    if (first >= g.RowCount()) return {};
    const int last = std::min(g.rows->RowAt(top + room - 1), g.RowCount() - 1);
    return {first, last};
}

QRect RangeRect(const SGridGeometry& g, int row, int first, int last)
{
    if (row < 0 || row >= g.RowCount() || first < 0 || last >= g.ColumnCount() || last < first) return {};
    const int x = g.columnLefts[static_cast<std::size_t>(first)] - g.scroll.x();
    const int width = g.columnLefts[static_cast<std::size_t>(last) + 1] - g.columnLefts[static_cast<std::size_t>(first)];
    // FixedHeight plus ContentTop is just Top(row), so a scrolling row lands at its top minus
    // scroll y.
    const int y = row < g.fixedRows ? g.rows->Top(row) : g.FixedHeight() + ContentTop(g, row) - g.scroll.y();
    return {x, y, width, g.rows->Height(row)};
}

QRect CellRect(const SGridGeometry& g, int row, int col)
{
    return RangeRect(g, row, col, col);
}

SCellId CellAt(const SGridGeometry& g, QPoint point)
{
    const int col = ColumnAt(g.columnLefts, point.x() + g.scroll.x());
    if (col < 0 || point.y() < 0) return {};
    // Points in the header band are not shifted by scroll y.
    if (point.y() < g.FixedHeight()) return {g.rows->RowAt(point.y()), col};
    const int row = g.rows->RowAt(point.y() + g.scroll.y());
    if (row < g.fixedRows || row >= g.RowCount()) return {};
    return {row, col};
}

namespace {

// The nearest row from `row` in direction `step` that has a height; `row` itself when none.
int ShownRow(const SGridGeometry& g, int row, int step)
{
    for (int r = row; r >= g.fixedRows && r < g.RowCount(); r += step)
        if (g.rows->Height(r) > 0) return r;
    return row;
}

}  // namespace

int PageDownRow(const SGridGeometry& g, int row, int pageHeight)
{
    if (g.RowCount() <= g.fixedRows) return row;
    const int from = std::clamp(row, g.fixedRows, g.RowCount() - 1);
    // The target is a page below the start row's top; a page height under 1 counts as 1. Example:
    // rows 20 high with Top(r) = 20r, page 100, from row 5: target 200 is row 10.
    const int target = g.rows->Top(from) + std::max(pageHeight, 1);
    int next = std::min(g.rows->RowAt(target), g.RowCount() - 1);
    // Moves at least one row forward. The result then steps back over rows of height 0 so it lands
    // on a row that shows.
    if (next <= from) next = ShownRow(g, std::min(from + 1, g.RowCount() - 1), +1);
    return ShownRow(g, next, -1);
}

int PageUpRow(const SGridGeometry& g, int row, int pageHeight)
{
    if (g.RowCount() <= g.fixedRows) return row;
    const int from = std::clamp(row, g.fixedRows, g.RowCount() - 1);
    // The mirror of a page down: from the row's last pixel a page up.
    const int target = g.rows->Top(from) + g.rows->Height(from) - 1 - std::max(pageHeight, 1);
    // Clamping the target to the header height keeps RowAt off the header rows.
    int next = std::max(g.rows->RowAt(std::max(target, g.FixedHeight())), g.fixedRows);
    if (next >= from) next = ShownRow(g, std::max(from - 1, g.fixedRows), -1);
    return ShownRow(g, next, +1);
}

// A row above the view puts its top at the top. A row below scrolls just enough to bring its
// bottom in, and a row taller than the page keeps its top in view. Example: top 300, height 20,
// scroll 0, page 200: bottom 320 passes 200, so the result is min(300, 120) = 120.
int ScrollToShowRow(const SGridGeometry& g, int row, int pageHeight)
{
    if (row < g.fixedRows || row >= g.RowCount()) return g.scroll.y();
    const int top = ContentTop(g, row);
    const int bottom = top + g.rows->Height(row);
    if (top < g.scroll.y()) return top;
    if (bottom > g.scroll.y() + pageHeight) return std::max(0, std::min(top, bottom - pageHeight));
    return g.scroll.y();
}

int ScrollToShowColumn(const SGridGeometry& g, int col, int pageWidth)
{
    if (col < 0 || col >= g.ColumnCount()) return g.scroll.x();
    const int left = g.columnLefts[static_cast<std::size_t>(col)];
    const int right = g.columnLefts[static_cast<std::size_t>(col) + 1];
    if (left < g.scroll.x()) return left;
    if (right > g.scroll.x() + pageWidth) return std::max(0, std::min(left, right - pageWidth));
    return g.scroll.x();
}

std::vector<QPoint> SortIndicator(const QRect& header, bool ascending)
{
    // The triangle is centred 10 pixels left of the cell's right edge, vertically centred, 8 wide
    // and 5 high.
    const int cx = header.right() - kIndicatorRightGap;
    const int cy = header.center().y();
    const int top = cy - kIndicatorHeight / 2;
    const int bottom = top + kIndicatorHeight;
    if (ascending) return {{cx - kIndicatorHalfWidth, bottom}, {cx + kIndicatorHalfWidth, bottom}, {cx, top}};
    return {{cx - kIndicatorHalfWidth, top}, {cx + kIndicatorHalfWidth, top}, {cx, bottom}};
}

std::vector<int> PrintPages(std::span<const int> heights, int room)
{
    std::vector<int> pages;
    pages.reserve(heights.size());
    int page = 1;
    int sum = 0;
    for (const int h : heights) {
        sum += std::max(h, 0);
        // The sum != h test keeps a page's first row from starting another page, even when it is
        // taller than the room. Example: heights {40,40,40}, room 100: sums 40, 80, 120, so the
        // third row starts page 2 with sum 40.
        if (sum > room && sum != h) {
            ++page;
            sum = std::max(h, 0);
        }
        pages.push_back(page);
    }
    return pages;
}
