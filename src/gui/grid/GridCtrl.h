#pragma once
// CGridCtrl: the grid control of the object page. Rows and columns count
// from 0; the first rows may be fixed (the header: it stays at the top and
// scrolls only sideways). Selection is by whole rows (list mode) with a
// focus cell; Ctrl and Shift extend it as in any list.
//
// Built for many rows: painting walks only the rows that meet the
// viewport, the row under a y is found through kept row offsets
// (CRowOffsets, O(log n)), and a row holds no widgets and little memory
// (CGridRows). Cells draw through their class (CGridCellBase); plain cells
// share one object.
//
// What the parent hears: cellClicked (left click, also on the header),
// cellRightClicked, selectionChanging / selectionChanged, editEnded (read
// the cell's text then), keyReported (Enter, Delete and Space with code 1,
// Ctrl+S with code 2). Cells may ask during a paint to be called once the
// paint has ended (CallAfterPaint), for instance to change a row height.
//
// User-interface thread only.

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gui/grid/GridCell.h"
#include "gui/grid/GridGeometry.h"
#include "gui/grid/GridRows.h"
#include "gui/grid/GridTypes.h"

class CGridImageList;
class QLineEdit;

/// How one paint of the grid is done: which area, and for what.
struct SGridPaintParams {
    SGridGeometry geometry;
    QRect area;              // the part to paint, viewport coordinates
    int viewportHeight = 0;  // header included
    bool printing = false;   // printed or rendered whole: no focus border
    bool drawSelection = true;
    bool fixedRows = true;   // paint the fixed rows (not when printing a page's body)
};

class CGridCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CGridCtrl(QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // --- set-up ------------------------------------------------------------------
    /// Every row and column goes, with selection, focus, merges and sort column.
    void DeleteAllItems();
    /// Rows added at the end get the default height; rows taken away go from the end.
    void SetRowCount(int rows);
    int GetRowCount() const { return rows_.RowCount(); }
    /// Columns added at the end get the default width.
    void SetColumnCount(int columns);
    int GetColumnCount() const { return rows_.ColumnCount(); }
    void SetFixedRowCount(int rows);
    int GetFixedRowCount() const { return fixedRows_; }
    /// Width of new columns and height of new rows.
    void SetDefaultCellSize(QSize size) { defaultSize_ = size; }
    QSize DefaultCellSize() const { return defaultSize_; }
    void SetDefaultTextColour(QRgb colour);
    QRgb DefaultTextColour() const { return defaultText_; }
    /// Background of cells without a colour of their own.
    void SetDefaultBackColour(QRgb colour);
    QRgb DefaultBackColour() const { return defaultBack_; }

    int ColumnWidth(int col) const;
    void SetColumnWidth(int col, int width);
    int RowHeight(int row) const;
    /// Height 0 hides the row.
    void SetRowHeight(int row, int height);
    /// The arrow, page and Home/End keys pass over the row (the mouse still reaches it).
    void SetRowSkippedByKeys(int row, bool skip);
    /// The column as wide as its widest cell (header included).
    void AutoSizeColumn(int col);
    void AutoSizeColumns();
    /// `count` rows of the default height before row `before` (at the end
    /// when `before` is the row count); returns the first new row.
    int InsertRows(int before, int count = 1);
    void DeleteRow(int row);
    /// Removes every row whose flag is set, in one pass.
    void DeleteRows(const std::vector<bool>& erase);
    /// Row i takes the contents of row order[i] (a permutation of all rows
    /// below the fixed ones, given for all rows); focus and anchor follow.
    void PermuteRows(std::span<const int> order);

    // --- cells -------------------------------------------------------------------
    /// Gives the cell an object of class TCell and returns it.
    template <class TCell>
    TCell* SetCellType(int row, int col)
    {
        auto cell = std::make_unique<TCell>();
        TCell* made = cell.get();
        SetCell(row, col, std::move(cell));
        return made;
    }
    /// Gives the cell `cell` (null: a plain cell again).
    void SetCell(int row, int col, std::unique_ptr<CGridCellBase> cell);
    /// The cell's object: its own, or the shared plain cell; null outside the grid.
    CGridCellBase* GetCell(int row, int col) const;
    QString ItemText(int row, int col) const { return rows_.Text(row, col); }
    void SetItemText(int row, int col, QStringView text);
    /// Qt::Alignment bits.
    unsigned ItemFormat(int row, int col) const { return rows_.Format(row, col); }
    void SetItemFormat(int row, int col, unsigned format) { rows_.SetFormat(row, col, format); }
    /// The kept bits plus selection, focus and fixed.
    unsigned ItemState(int row, int col) const;
    /// Keeps the bits other than focus and fixed; the selected bit selects
    /// or unselects the cell's row.
    void SetItemState(int row, int col, unsigned state);
    /// Item data belongs to the row: every cell of the row carries it.
    const void* ItemData(int row) const;
    void SetItemData(int row, const void* data);
    QRgb ItemBackColour(int row, int col) const { return rows_.Back(row, col, defaultBack_); }
    void SetItemBackColour(int row, int col, QRgb colour) { rows_.SetBack(row, col, colour); }
    QRgb ItemTextColour(int row, int col) const { return rows_.Fore(row, col, defaultText_); }
    void SetItemTextColour(int row, int col, QRgb colour) { rows_.SetFore(row, col, colour); }
    /// Pictures for cells that show images (not owned; must outlive the grid's use).
    void SetImageList(const CGridImageList* images) { images_ = images; }
    const CGridImageList* ImageList() const { return images_; }
    /// Columns first..last of `row` draw as one cell (the first one's); one range per row.
    void MergeCells(int row, int first, int last);
    /// The first column of the merged range that holds (row, col), or col.
    int MergeAnchor(int row, int col) const;
    /// The cell's rectangle in viewport coordinates (a merged cell: the whole range).
    QRect CellRect(int row, int col) const;
    /// Scrolls so that the cell shows.
    void EnsureVisible(int row, int col);
    /// Repaints one cell.
    void UpdateCell(int row, int col);

    // --- selection ---------------------------------------------------------------
    /// The smallest range holding every selected cell; invalid when none.
    SCellRange SelectedRange() const;
    bool IsCellSelected(int row, int col) const;
    bool IsCellFocused(int row, int col) const { return focus_ == SCellId{row, col}; }
    bool IsRowSelected(int row) const;
    int SelectedRowCount() const { return selectedRows_; }
    /// Selects the rows of `range` (the columns follow the list mode);
    /// `keep`: the rows selected before stay.
    void SelectRange(const SCellRange& range, bool keep = false);
    void SetRowSelected(int row, bool selected);
    /// As the user would: the parent hears selectionChanging and selectionChanged.
    void SelectRowAsUser(int row, bool selected);
    void SelectAll();
    void ClearSelection();
    SCellId FocusCell() const { return focus_; }
    /// Focus on a cell (invalid: none); no selection change.
    void SetFocusCell(int row, int col);

    // --- sorting -----------------------------------------------------------------
    /// The header's sort indicator; -1: none.
    void SetSortColumn(int col, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }
    /// Sorts the rows below the fixed ones with `less` (row indexes of the
    /// order before sorting); stable.
    void SortRows(const std::function<bool(int rowA, int rowB)>& less);

    // --- drawing -----------------------------------------------------------------
    /// Off: changes are not painted; on again: the grid repaints.
    void SetRedraw(bool on);
    bool IsRedrawOn() const { return redraw_; }
    int TotalWidth() const { return lefts_.empty() ? 0 : lefts_.back(); }
    int TotalHeight() const { return rows_.Offsets().Total(); }
    /// Every row and column drawn into one picture of TotalWidth × TotalHeight;
    /// nullopt when the picture could not be made (empty or too big).
    std::optional<QImage> RenderWhole(bool printing = false);
    /// The rows [top, top + height) of RenderWhole's picture drawn at the
    /// painter's origin and clipped to them, one slice at a time. Where the
    /// painter's device cuts a line of a cell, the line may round a little
    /// differently near that edge: a device that holds the cells it draws
    /// gets the very pixels of RenderWhole.
    void RenderSlice(QPainter& painter, int top, int height, bool printing = false);
    /// Draws `rows` one under another with their full width, the first one's
    /// top-left corner at `origin` (printing draws pages with this).
    void DrawRows(QPainter& painter, QPoint origin, std::span<const int> rows, bool printing);
    /// The tool tip of a cell under the mouse (empty: none); without a
    /// provider the grid shows no tool tips.
    using FToolTip = std::function<QString(int row, int col)>;
    void SetToolTipProvider(FToolTip provider) { toolTip_ = std::move(provider); }
    /// Runs `call` once after the current paint has ended.
    void CallAfterPaint(std::function<void()> call);
    /// The geometry as the viewport shows it now.
    SGridGeometry Geometry() const;

    // --- in-place editing ----------------------------------------------------------
    /// Starts editing a cell without the read-only state; false otherwise.
    bool EditCell(int row, int col, const QString& typed = {});
    bool IsEditing() const;
    /// Ends a running edit: `keep` takes the text and tells editEnded.
    void EndEdit(bool keep);
    /// The editor while editing (tests type into it), else null.
    QLineEdit* Editor() const;

    /// Grows whenever rows or columns are added, removed or reordered
    /// (accessibility drops what it kept about cells then).
    int StructureGeneration() const { return generation_; }

Q_SIGNALS:
    void cellClicked(int row, int col);
    void cellRightClicked(int row, int col, QPoint globalPos);
    void selectionChanging(int row, int col);
    void selectionChanged(int row, int col);
    void editEnded(int row, int col);
    /// `key` is the Qt key; `code` 1 for Enter, Delete and Space, 2 for Ctrl+S.
    void keyReported(int key, int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Painting (GridCtrlPaint.cpp).
    void PaintGrid(QPainter& painter, const SGridPaintParams& params);
    /// One row whose top is at `top` (painter coordinates).
    void PaintRow(QPainter& painter, const SGridPaintParams& params, int row, int top);
    void PaintHeader(QPainter& painter, const SGridPaintParams& params);
    SCellPaint CellPaint(const SGridPaintParams& params, int row, int col, const QRect& rect) const;
    void RunAfterPaint();

    // Input (GridCtrlInput.cpp).
    void PressCell(const SCellId& cell, Qt::KeyboardModifiers modifiers);
    void MoveFocusTo(int row, int col, Qt::KeyboardModifiers modifiers);
    bool HandleNavigationKey(QKeyEvent* event);
    bool HandleReportedKey(QKeyEvent* event);
    SCellMouse CellMouse(const SCellId& cell, QPoint viewportPoint, Qt::KeyboardModifiers modifiers);
    void HoverAt(QPoint viewportPoint);
    /// The nearest row from `row` on in direction `step` that the keys
    /// reach (shown, not skipped); -1 when none.
    int ShownRow(int row, int step) const;
    /// `row` when the keys reach it, else the nearest such row towards
    /// `step`, else towards the other side.
    int KeyRow(int row, int step) const;

    // Selection (GridCtrlSelection.cpp).
    void SelectRows(int from, int to, bool keep);
    void ApplyUserSelection(int row, Qt::KeyboardModifiers modifiers);
    void NotifyAccessibleFocus();

    void UpdateLayout();
    void UpdateScrollBars();
    void Repaint();
    int PageHeight() const;
    void StructureChanged();

    CGridRows rows_;
    std::vector<int> widths_;
    std::vector<int> lefts_;
    int fixedRows_ = 0;
    QSize defaultSize_{100, 22};
    QRgb defaultText_;
    QRgb defaultBack_;
    SCellId focus_;
    int anchorRow_ = -1;
    int selectedRows_ = 0;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool redraw_ = true;
    const CGridImageList* images_ = nullptr;
    CGridCell plainCell_;
    std::vector<std::function<void()>> afterPaint_;
    FToolTip toolTip_;
    bool afterPaintQueued_ = false;

    // The mouse: the cell the left button went down in, and what it does.
    SCellId pressed_;
    bool cellDrag_ = false;        // the pressed cell takes the moves
    bool selectionDrag_ = false;   // moves extend the selection
    bool editOnRelease_ = false;   // a click into the focused editable cell
    bool rightPressed_ = false;
    SCellId rightCell_;
    SCellId hovered_;

    QLineEdit* editor_ = nullptr;
    SCellId editCell_;
    int generation_ = 0;
};
