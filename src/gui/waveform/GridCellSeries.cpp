/*
 * Draws one object's waveform figure inside a grid cell and turns mouse input on it into document
 * edits. The figure is built on first use and holds the areas that hit tests consult. The pointer
 * state records, between press, move and release, which marker or whether the scroll thumb is
 * being dragged. Marker drags become Time 1 and Time 2 through ApplyDrags, and arrow and track
 * presses move the thumb and repeat while the button is held. Clicks on the figure's areas edit
 * comments, zoom, units and links through the hooks.
 */
#include "gui/waveform/GridCellSeries.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/grid/SvgIcons.h"

// A null hooks pointer is replaced by default hooks, so hooks_ is never null and each hook only
// needs checking for being set.
CGridCellSeries::CGridCellSeries(CSonarkDoc& doc, std::shared_ptr<const SSeriesHooks> hooks)
    : doc_(doc), hooks_(hooks ? std::move(hooks) : std::make_shared<const SSeriesHooks>())
{
}

CGridCellSeries::CGridCellSeries(CSonarkDoc& doc, SSeriesHooks hooks)
    : CGridCellSeries(doc, std::make_shared<const SSeriesHooks>(std::move(hooks)))
{
}

CGridCellSeries::SLive& CGridCellSeries::Live() const
{
    if (!live_) {
        // Built on first use, even from const methods. The switches are read from the hooks once,
        // at that moment.
        live_ = std::make_unique<SLive>(
            SLive{CWaveformFigure(doc_, SWaveformSwitches{hooks_->autoScale, hooks_->suggestFirstArrival}), {}});
        // On the screen the pictures are rendered from their SVG files at the screen's pixel ratio.
        live_->figure.SetIconPainter(DrawSvgIcon);
    }
    return *live_;
}

bool CGridCellSeries::Drawable() const
{
    // Only a cell bound to this very document, with an index still inside its object list, is
    // drawn. If the object list has shrunk, the cell stays blank.
    return &doc_ == Document() && ObjectIndex() < doc_.Objects().GetCount();
}

int CGridCellSeries::MeasureContent(int width) const
{
    if (!IsBound() || ObjectIndex() >= doc_.Objects().GetCount()) return kEmptyContentHeight;
    return Figure().MeasureContent(ObjectIndex(), width);
}

QSize CGridCellSeries::Extent(const QFontMetrics& metrics, const SCellPaint& cell) const
{
    constexpr int kScrollBar = 16;
    QSize size = CGridCellBase::Extent(metrics, cell);
    // Room for the scroll bar: a base extent of 40 by 12 becomes 56 by 16.
    size.rwidth() += kScrollBar;
    size.rheight() = std::max(size.height(), kScrollBar);
    return size;
}

void CGridCellSeries::DrawContent(QPainter& painter, const SCellPaint& cell)
{
    if (!Drawable()) return;
    CWaveformFigure& figure = Figure();
    const SPointer& p = Pointer();
    if (!figure.HasFont()) figure.SetFont(cell.grid ? cell.grid->font() : painter.font());
    // A marker counts as dragged only after a move has recorded a point, because the press clears
    // it.
    figure.SetDrags({p.dragging1 && p.drag1.has_value(), p.dragging2 && p.drag2.has_value(), p.thumbDragging});
    figure.Draw(painter, ObjectIndex(), {cell.rect, cell.back, cell.fore, cell.printing});
    if (figure.ViewMovedByDrag()) FollowDragAfterPaint(cell);
}

bool CGridCellSeries::CoversBackground(const QPainter&, const SCellPaint&) const
{
    // The figure paints its own background.
    return Drawable();
}

void CGridCellSeries::FollowDragAfterPaint(const SCellPaint& cell)
{
    if (!cell.grid) return;
    QPointer<CGridCtrl> grid(cell.grid);
    const int row = cell.row;
    const int col = cell.col;
    const int generation = grid->StructureGeneration();
    // Deferred until the paint is over. By then the grid may be gone, rebuilt or holding another
    // cell, and each of these ends the call. Otherwise the drags are applied again against the
    // view the paint moved, and the cell is updated only when a value changed.
    grid->CallAfterPaint([this, grid, row, col, generation] {
        if (!grid || grid->StructureGeneration() != generation || grid->GetCell(row, col) != this) return;
        if (ApplyDrags()) grid->UpdateCell(row, col);
    });
}

std::optional<QPoint> CGridCellSeries::AreaCentre(int id) const
{
    const auto rect = Figure().Areas().RectOf(id);
    if (!rect) return std::nullopt;
    return rect->center();
}

void CGridCellSeries::Repaint(CGridCtrl* grid, int row, int col) const
{
    if (grid) grid->UpdateCell(row, col);
}

bool CGridCellSeries::OnMouseDown(const SCellMouse& mouse)
{
    const auto hit = Figure().Areas().HitTest(mouse.point);
    if (!hit) return false;
    SPointer& p = Pointer();
    switch (hit->id) {
    case saMarker1:
        p.dragging1 = true;
        p.drag1.reset();
        p.ctrlDrag = false;
        return true;
    case saMarker2:
        p.dragging2 = true;
        p.drag2.reset();
        p.ctrlDrag = (mouse.modifiers & Qt::ControlModifier) != 0;
        return true;
    case saThumb:
        p.thumbDragging = true;
        // Keeps where on the thumb it was grabbed. Pressing at x 130 on a thumb that starts at 120
        // gives 10, so the thumb does not jump under the pointer.
        p.grabOffset = mouse.point.x() - hit->rect.left();
        return true;
    case saArrowLeft:
    case saArrowRight:
    case saTrackLeft:
    case saTrackRight: {
        const int step = hit->id == saArrowLeft    ? -kArrowStep
                         : hit->id == saArrowRight ? kArrowStep
                         : hit->id == saTrackLeft  ? -kTrackStep
                                                   : kTrackStep;
        // The arrows move the thumb by kArrowStep and the track beside it by kTrackStep, with left
        // steps negative.
        Figure().SetThumb(Figure().View().thumb + step);
        p.held = true;
        Repaint(mouse.grid, mouse.row, mouse.col);
        Repeat(mouse);
        return true;
    }
    default: return false;
    }
}

void CGridCellSeries::Repeat(const SCellMouse& mouse)
{
    if (!mouse.grid) return;
    // Again while the button is held: the press is posted anew, with a
    // paint in between.
    QPointer<CGridCtrl> grid(mouse.grid);
    // Each repeat hit-tests the same point again, so it acts on whatever area is there now. It
    // stops and clears held when the grid is gone, held was cleared or the left button is up. It
    // does nothing when the cell was replaced.
    QTimer::singleShot(kRepeatMs, mouse.grid, [this, grid, mouse] {
        if (!grid || !Pointer().held || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            Pointer().held = false;
            return;
        }
        if (grid->GetCell(mouse.row, mouse.col) != this) return;
        OnMouseDown(mouse);
    });
}

void CGridCellSeries::OnMouseMove(const SCellMouse& mouse)
{
    SPointer& p = Pointer();
    if (p.dragging1) p.drag1 = mouse.point;
    else if (p.dragging2) {
        p.drag2 = mouse.point;
        // Ctrl held at any moment of a Marker 2 drag counts, not only at the press.
        p.ctrlDrag = p.ctrlDrag || (mouse.modifiers & Qt::ControlModifier) != 0;
    } else if (const auto& bar = Figure().ScrollBar(); p.thumbDragging && bar) {
        // The thumb's new position in the track: x 130, grab offset 10 and track start 20 give
        // 100.
        Figure().SetThumb(mouse.point.x() - p.grabOffset - bar->trackStart);
    } else {
        return;
    }
    ApplyDrags();
    Repaint(mouse.grid, mouse.row, mouse.col);
}

void CGridCellSeries::OnMouseUp(const SCellMouse& mouse)
{
    SPointer& p = Pointer();
    const bool any = p.dragging1 || p.dragging2 || p.thumbDragging;
    // The release ends every drag and clears the held flag, which also stops the repeat timer's
    // next round.
    p = SPointer{};
    if (any) Repaint(mouse.grid, mouse.row, mouse.col);
}

void CGridCellSeries::AfterEdit(bool) const
{
    if (hooks_->afterClick) hooks_->afterClick();
}

void CGridCellSeries::OnClick(const SCellMouse& mouse)
{
    if (const SPointer& p = Pointer(); p.dragging1 || p.dragging2 || p.thumbDragging || !IsBound()) return;
    const auto hit = Figure().Areas().HitTest(mouse.point);
    if (!hit) return;
    const int k = ObjectIndex();
    const TObject& o = doc_.Objects().At(k);
    switch (hit->id) {
    case saComment:
        if (hooks_->editComment) {
            const QString current = QString::fromStdU16String(o.comment);
            // The comment is written only when the hook returned a text that differs from the
            // current one.
            if (const auto edited = hooks_->editComment(current); edited && *edited != current)
                doc_.SetComment(k, edited->toStdU16String());
        }
        break;
    case saZoomX: Figure().SetZoom(NextSeriesZoom(Figure().ZoomX()), Figure().ZoomY()); break;
    case saZoomY: Figure().SetZoom(Figure().ZoomX(), NextSeriesZoom(Figure().ZoomY())); break;
    case saResetTime1:
        doc_.ResetTime1(k);
        Figure().ResetView();
        break;
    case saArrowLeft: break;   // moved at the press already
    case saArrowRight: break;
    case saEModulusUnit:
        if (hooks_->chooseEModulusUnit && mouse.grid) {
            // The unit menu opens at the area's bottom-left corner, mapped from cell to screen
            // coordinates. The chosen unit is stored as one byte.
            const QPoint at = mouse.grid->viewport()->mapToGlobal(
                mouse.grid->CellRect(mouse.row, mouse.col).topLeft() + hit->rect.bottomLeft());
            if (const auto unit = hooks_->chooseEModulusUnit(at)) doc_.SetEModulusUnit(k, static_cast<std::uint8_t>(*unit));
        }
        break;
    case saDensity:
        if (hooks_->densityClicked) hooks_->densityClicked(k);
        break;
    case saLinked:
        if (hooks_->selectObjects) hooks_->selectObjects(k, LinkedObjectIndex(doc_, k));
        break;
    // Any other area, including the markers, the thumb and the track, is no command here: no hook
    // is called and nothing is repainted.
    default: return;
    }
    // Every handled area, the arrows included, calls the afterClick hook and repaints.
    AfterEdit(true);
    Repaint(mouse.grid, mouse.row, mouse.col);
}

Qt::CursorShape CGridCellSeries::CursorFor(const SCellMouse& mouse)
{
    const auto hit = Figure().Areas().HitTest(mouse.point);
    const int id = hit ? hit->id : saNone;
    if (id != Figure().HoveredArea()) {
        Figure().SetHoveredArea(id);
        Repaint(mouse.grid, mouse.row, mouse.col);
    }
    if (id == saMarker1 || id == saMarker2) return Qt::SizeHorCursor;
    // Ids from saArrowLeft to saTrackRight, in enum order, keep the plain arrow; every other area
    // shows the hand.
    if (id == saNone || (id >= saArrowLeft && id <= saTrackRight)) return Qt::ArrowCursor;
    return Qt::PointingHandCursor;
}

void CGridCellSeries::OnMouseLeave(CGridCtrl* grid, int row, int col)
{
    if (Figure().HoveredArea() == saNone) return;
    Figure().SetHoveredArea(saNone);
    Repaint(grid, row, col);
}

bool CGridCellSeries::ApplyDrags()
{
    const SSeriesMapping& mapping = Figure().Mapping();
    // Nothing is applied without a bound object in range, or with an empty mapping (end not after
    // start).
    if (!IsBound() || ObjectIndex() >= doc_.Objects().GetCount() || mapping.end <= mapping.start) return false;
    const int k = ObjectIndex();
    const TObject& o = doc_.Objects().At(k);
    const SSeriesTimeBase base = SeriesTimeBase(o.samplingRate, o.sampleCount, o.calibrationOffset);
    const std::uint32_t t1Before = o.time1;
    const std::uint32_t t2Before = o.time2;
    const std::uint8_t offBefore = o.time2Off;
    const SPointer& p = Pointer();
    if (p.dragging1 && p.drag1) {
        // Times are stored as integers, 100 per unit of SeriesMarkerTime, so 12.346 becomes
        // lround(1234.6) = 1235.
        const auto t1 = static_cast<std::uint32_t>(std::lround(SeriesMarkerTime(mapping.Time(p.drag1->x()), base) * 100));
        if (t1 != o.time1) SetTime1Following(k, t1);
    }
    // o reads through a reference into the document. After SetTime2Off, the time2Off test below
    // therefore sees the new value, and the same call sets Time 2.
    if (p.dragging2 && p.drag2) {
        const auto t2 = static_cast<std::uint32_t>(std::lround(SeriesMarkerTime(mapping.Time(p.drag2->x()), base) * 100));
        if (o.time2Off && p.ctrlDrag) doc_.SetTime2Off(k, false);  // also unlinks both objects
        // Velocity 2 and what follows from it are the document's to recompute.
        if (!o.time2Off && t2 != o.time2) doc_.SetTime2(k, t2);
    }
    // Compared with the copies taken before the edits; true tells the callers that a repaint is
    // needed.
    return o.time1 != t1Before || o.time2 != t2Before || o.time2Off != offBefore;
}

void CGridCellSeries::SetTime1Following(int k, std::uint32_t time1)
{
    // A linked index below 0 means there is no link, and a link to the object itself is skipped
    // too.
    doc_.SetTime1(k, time1);
    // The linked object measured the same path: its Time 2 follows.
    if (const int linked = LinkedObjectIndex(doc_, k); linked >= 0 && linked != k) doc_.SetTime2(linked, time1);
}
