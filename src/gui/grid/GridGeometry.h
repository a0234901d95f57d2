#pragma once
// The grid's drawing arithmetic as pure functions: where columns and rows
// lie, which rows meet the viewport, which cell is under a point, the
// rectangle of a (merged) cell, and the sort indicator. The fixed header
// rows stay at the top and scroll only sideways; the other rows scroll
// both ways. Coordinates are the viewport's unless a name says "content".

#include <QPoint>
#include <QRect>
#include <span>
#include <vector>

#include "gui/grid/GridTypes.h"
#include "gui/grid/RowOffsets.h"

/// The grid's shape as drawing sees it.
struct SGridGeometry {
    const CRowOffsets* rows = nullptr;
    std::span<const int> columnLefts;  // column count + 1 entries, the last one is the total width
    int fixedRows = 0;
    QPoint scroll;  // how far the scrolling part is moved: x in pixels of columns, y below the header

    int ColumnCount() const { return columnLefts.empty() ? 0 : static_cast<int>(columnLefts.size()) - 1; }
    int RowCount() const { return rows ? rows->Count() : 0; }
    /// Height of the fixed rows together.
    int FixedHeight() const;
    /// Height of the rows below the fixed ones together.
    int ScrollHeight() const;
    int TotalWidth() const { return columnLefts.empty() ? 0 : columnLefts.back(); }
};

/// Rows from `first` to `last`, both included; empty when last < first.
struct SRowSpan {
    int first = 0;
    int last = -1;
    bool IsEmpty() const { return last < first; }
};

/// The left edge of every column and, last, the total width.
std::vector<int> ColumnLefts(std::span<const int> widths);
/// The column at content x; -1 left of the first and at or right of the end.
int ColumnAt(std::span<const int> columnLefts, int x);

/// The scrolling rows that meet a viewport of height `viewportHeight`
/// (the header included); rows of height 0 are inside the span but take
/// no room.
SRowSpan VisibleRows(const SGridGeometry& g, int viewportHeight);
/// The cell's rectangle (one cell, merges not applied).
QRect CellRect(const SGridGeometry& g, int row, int col);
/// The rectangle of columns first..last of `row`.
QRect RangeRect(const SGridGeometry& g, int row, int first, int last);
/// The cell under a viewport point (header rows first); invalid when none.
SCellId CellAt(const SGridGeometry& g, QPoint point);

/// The first row a page scroll up / down from `row` reaches, for a viewport
/// whose scrolling part is `pageHeight` high: a whole page of rows, at
/// least one row, never beyond the first or last scrolling row.
int PageUpRow(const SGridGeometry& g, int row, int pageHeight);
int PageDownRow(const SGridGeometry& g, int row, int pageHeight);

/// The scroll offset (y, below the header) that shows `row` whole in a
/// scrolling part `pageHeight` high, moving as little as possible.
int ScrollToShowRow(const SGridGeometry& g, int row, int pageHeight);
/// The same for columns: the x offset that shows column `col` in `pageWidth`.
int ScrollToShowColumn(const SGridGeometry& g, int col, int pageWidth);

/// The triangle of the sort indicator in a header cell: three points, at
/// the right, pointing up for ascending.
std::vector<QPoint> SortIndicator(const QRect& header, bool ascending);

/// Printing: the page (counted from 1) of each printed row, given the rows'
/// heights in print order and the room for rows on a page. A row that would
/// pass the room starts the next page (a row taller than the room gets a
/// page of its own); rows of height 0 take no room.
std::vector<int> PrintPages(std::span<const int> heights, int room);
