/*
 * Animates a detail row's height. Expand and Collapse set the flags and the first height. Each
 * on-screen Draw then calls Step, which moves height_ one step and queues SetRowHeight through
 * CallAfterPaint. SetRowHeight relays out and repaints, so the next Draw takes the next step,
 * until the target or 0 is reached. Derived cells supply MeasureContent and DrawContent; the base
 * measures kEmptyContentHeight and draws nothing.
 */
#include "gui/grid/GridCellDetail.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "gui/grid/GridCtrl.h"

namespace {

constexpr double kContentMargin = 1.07;
constexpr int kSmallest = 2;

}  // namespace

int ExpandedHeight(int content)
{
    // Negative content counts as 0, and the result is truncated: content 44 gives int(47.08) = 47.
    return static_cast<int>(kContentMargin * std::max(content, 0));
}

int ExpandStep(int current, int target)
{
    // The last step never overshoots: current 40 and target 47 give 47, not 55.
    return std::min(current + CGridCellDetail::kStep, target);
}

int CollapseStep(int current)
{
    const int next = current - CGridCellDetail::kStep;
    // A remainder of 2 or less closes the row outright: from 47 the steps are 32, 17, then 2,
    // which becomes 0.
    return next <= kSmallest ? 0 : next;
}

void CGridCellDetail::Bind(const CSonarkDoc* doc, int objectIndex)
{
    // IsBound needs both a document and an index of 0 or more; until then Draw paints nothing and
    // the animation does not move.
    doc_ = doc;
    index_ = objectIndex;
}

void CGridCellDetail::Expand(CGridCtrl& grid, int row, int col, bool immediate)
{
    expanded_ = true;
    collapsing_ = false;
    // The width is kept so that Step can notice a later resize and measure the content again.
    lastWidth_ = grid.CellRect(row, col).width();
    target_ = ExpandedHeight(MeasureContent(lastWidth_));
    if (immediate) {
        expanding_ = false;
        height_ = target_;
    } else {
        expanding_ = true;
        // An animated opening starts from the row's present height, at least 2, and each paint
        // adds kStep from there.
        height_ = std::max(grid.RowHeight(row), kSmallest);
    }
    grid.SetRowHeight(row, height_);
}

void CGridCellDetail::Collapse(CGridCtrl& grid, int row, bool immediate)
{
    expanding_ = false;
    // Starting from the row's real height lets a collapse that interrupts an expansion shrink from
    // where the row stands.
    height_ = grid.RowHeight(row);
    // A row already 0 high never paints, so Step could not run; it is closed here instead.
    if (immediate || height_ == 0) {
        collapsing_ = false;
        expanded_ = false;
        height_ = 0;
        grid.SetRowHeight(row, 0);
        return;
    }
    // expanded_ stays true until Step brings the height to 0.
    collapsing_ = true;
}

void CGridCellDetail::Draw(QPainter& painter, const SCellPaint& cell)
{
    if (!IsBound() || cell.rect.height() <= 0) return;
    if (!CoversBackground(painter, cell)) painter.fillRect(cell.rect, cell.back);
    DrawContent(painter, cell);
    // Printing and painting without a grid leave the animation where it is.
    if (!cell.printing && cell.grid) Step(cell);
}

void CGridCellDetail::Step(const SCellPaint& cell)
{
    int next = height_;
    if (expanding_) {
        next = ExpandStep(height_, target_);
        expanding_ = next < target_;
    } else if (collapsing_) {
        next = CollapseStep(height_);
        collapsing_ = next > 0;
        expanded_ = next > 0;
    } else if (expanded_ && cell.rect.width() != lastWidth_) {
        // The width changed: the content is measured again.
        lastWidth_ = cell.rect.width();
        target_ = ExpandedHeight(MeasureContent(lastWidth_));
        next = target_;
    }
    // Nothing is queued when the row already has this height; this ends the repaint loop once the
    // animation settles.
    if (next == cell.rect.height()) {
        height_ = next;
        return;
    }
    height_ = next;
    // The QPointer lets the deferred call tell when the grid has been destroyed before it runs.
    QPointer<CGridCtrl> grid(cell.grid);
    const int row = cell.row;
    const int generation = cell.grid->StructureGeneration();
    cell.grid->CallAfterPaint([grid, row, generation, next] {
        // Rows rebuilt or moved since the paint: the request is stale.
        if (grid && grid->StructureGeneration() == generation) grid->SetRowHeight(row, next);
    });
}

bool CGridCellDetail::RowAboveSelected(const CGridCtrl& grid, int row)
{
    // Row 0 has no row above it, so it is never reported as selected.
    return row >= 1 && grid.IsRowSelected(row - 1);
}

int CGridCellDetail::MeasureContent(int) const
{
    return kEmptyContentHeight;
}

void CGridCellDetail::DrawContent(QPainter&, const SCellPaint&) {}
