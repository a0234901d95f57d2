#pragma once
// CGridCellBase: the behaviour of one cell of the grid control. The grid
// keeps every cell's text, format, colours and state itself (CGridRows);
// a cell class adds how the cell draws, how big it wants to be and what
// it does with the mouse, plus data of its own. Plain cells share one
// CGridCell; a cell of another class is an object of its own, created by
// the grid from its class (CGridCtrl::SetCellType).

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class CGridCtrl;
class QFontMetrics;
class QPainter;

/// What a cell is told when it draws.
struct SCellPaint {
    QRect rect;  // the cell (a merged cell: its whole range), painter coordinates
    int row = 0;
    int col = 0;
    QString text;
    unsigned format = 0;  // Qt::Alignment bits; 0: left, vertically centred
    QColor back;          // the cell's colours with the grid's defaults applied
    QColor fore;
    unsigned state = 0;          // NGridState bits, selection and focus included
    bool printing = false;       // printed or rendered for export: no focus, no hover
    bool drawSelection = true;   // selected cells show as selected
    QColor highlight;            // a selected plain cell's background
    QColor highlightText;        // and its text
    CGridCtrl* grid = nullptr;   // the grid that paints (null when none)
};

/// A mouse event in a cell; `point` is relative to the cell's top-left corner.
struct SCellMouse {
    QPoint point;
    QSize size;  // the cell's size
    Qt::KeyboardModifiers modifiers;
    int row = 0;
    int col = 0;
    CGridCtrl* grid = nullptr;
};

class CGridCellBase {
public:
    virtual ~CGridCellBase() = default;

    /// Paints the cell into `cell.rect`.
    virtual void Draw(QPainter& painter, const SCellPaint& cell) = 0;
    /// The size the cell needs for its content (auto-size).
    virtual QSize Extent(const QFontMetrics& metrics, const SCellPaint& cell) const;

    /// The left button went down in the cell; true when the cell takes the
    /// drag that may follow (the grid then passes it the moves and does not
    /// extend the selection).
    virtual bool OnMouseDown(const SCellMouse& /*mouse*/) { return false; }
    /// The mouse moved with the left button held, after a button-down in this cell.
    virtual void OnMouseMove(const SCellMouse& /*mouse*/) {}
    /// The left button came up after a button-down in this cell.
    virtual void OnMouseUp(const SCellMouse& /*mouse*/) {}
    /// A click (button down and up in the cell); called before the grid tells its parent.
    virtual void OnClick(const SCellMouse& /*mouse*/) {}
    /// The mouse moved over the cell without a button: the cursor to show.
    /// A cell that highlights what is under the mouse repaints itself here
    /// (CGridCtrl::UpdateCell).
    virtual Qt::CursorShape CursorFor(const SCellMouse& /*mouse*/) { return Qt::ArrowCursor; }
    /// The mouse left the cell.
    virtual void OnMouseLeave(CGridCtrl* /*grid*/, int /*row*/, int /*col*/) {}

    /// Room left and right of a cell's text.
    static constexpr int kTextMargin = 4;
};
