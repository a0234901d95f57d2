#pragma once
// CGridCellDetail: the merged cell of an object's detail row (columns 1 to
// the last). It is bound to (document, object index) and opens and closes
// with the detail row's height rules: collapsed its row is 0 high;
// expanding grows the row by 15 pixels at every paint up to 1.07 times the
// content's height (at once when immediate), collapsing shrinks it by 15
// pixels a paint and a height of 2 or less becomes 0. The cell asks for
// each new height while it paints, and the grid applies it after the
// paint (CGridCtrl::CallAfterPaint), which brings the next paint.
//
// What the row shows is drawn by a derived class (the waveform cell);
// this class draws the background and measures no content of its own
// beyond a minimal height.

#include "gui/grid/GridCell.h"

class CSonarkDoc;

/// The row height of an expanded detail row whose content is `content` high.
int ExpandedHeight(int content);
/// One step of the expansion towards `target`.
int ExpandStep(int current, int target);
/// One step of the collapse.
int CollapseStep(int current);

class CGridCellDetail : public CGridCell {
public:
    /// Pixels per step of the animation.
    static constexpr int kStep = 15;
    /// The content height of a detail row with nothing to show.
    static constexpr int kEmptyContentHeight = 44;

    void Bind(const CSonarkDoc* doc, int objectIndex);
    const CSonarkDoc* Document() const { return doc_; }
    int ObjectIndex() const { return index_; }
    bool IsBound() const { return doc_ && index_ >= 0; }

    /// Opens the detail row `row` of `grid` (whose merged cell starts at `col`).
    void Expand(CGridCtrl& grid, int row, int col, bool immediate);
    /// Closes it.
    void Collapse(CGridCtrl& grid, int row, bool immediate);
    /// Open or opening.
    bool IsExpanded() const { return expanded_; }
    bool IsAnimating() const { return expanding_ || collapsing_; }

    void Draw(QPainter& painter, const SCellPaint& cell) override;

    /// Whether the main row above detail row `row` is selected.
    static bool RowAboveSelected(const CGridCtrl& grid, int row);

protected:
    /// The height the content needs at `width` (measuring, no painting).
    virtual int MeasureContent(int width) const;
    /// Paints the content into `cell.rect`.
    virtual void DrawContent(QPainter& painter, const SCellPaint& cell);
    /// Whether this paint's content covers `cell.rect` with the background
    /// itself (the background is then not filled first).
    virtual bool CoversBackground(const QPainter&, const SCellPaint&) const { return false; }

private:
    /// Moves the animation one step and asks the grid for the new height.
    void Step(const SCellPaint& cell);

    const CSonarkDoc* doc_ = nullptr;
    int index_ = -1;
    int height_ = 0;
    int target_ = -1;  // -1 = not measured yet
    int lastWidth_ = -1;
    bool expanded_ = false;
    bool expanding_ = false;
    bool collapsing_ = false;
};
