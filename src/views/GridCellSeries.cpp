/*
 * Implements the waveform detail cell: a zoomable curve with two draggable markers and a scroll
 * bar, plus side panels with clickable texts. Every paint rebuilds the hit areas in cell
 * coordinates from a fresh SContext, and the mouse handlers hit-test the areas of the last paint,
 * so input always reflects what was drawn last. On screen, the parts that do not move come from
 * CSeriesPaintCache under a key built by PaintKey, and the markers are drawn on top on each paint.
 * Marker drags and clicks change the object only through the document's setters and then ask the
 * grid to repaint the cell.
 */
#include "views/GridCellSeries.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/QtText.h"
#include "data/SonarkDoc.h"
#include "views/GridCellSeriesContext.h"
#include "views/GridCtrl.h"

CGridCellSeries::CGridCellSeries(CSonarkDoc& doc, SSeriesHooks hooks) : doc_(doc), hooks_(std::move(hooks)) {}

void CGridCellSeries::SetZoom(int x, int y)
{
    // Out-of-range zoom levels are pinned to 0..3, so SetZoom(5, -1) gives zoomX_ 3 and zoomY_ 0.
    zoomX_ = std::clamp(x, 0, 3);
    zoomY_ = std::clamp(y, 0, 3);
}

CGridCellSeries::SContext CGridCellSeries::Context(const QFont& base) const
{
    const CSonarkData& list = doc_.Objects();
    const int k = ObjectIndex();
    const TObject& o = list.At(k);
    // Four copies of the base font are made, then the underline and weight are changed on each
    // copy.
    SFonts fonts{base, base, base, base};
    fonts.underlined.setUnderline(true);
    fonts.bold.setWeight(QFont::ExtraBold);
    fonts.boldUnderlined = fonts.bold;
    fonts.boldUnderlined.setUnderline(true);
    const SSeriesAnalysis& a = Analysis();
    SContext c{fonts, list, k, o, SeriesTimeBase(o.samplingRate, o.sampleCount, o.calibrationOffset),
               a.levels, a.falling, false, 100, saNone, QColor(), a.pick};
    // A curve is drawn only when there are samples and a positive sample interval; without one the
    // curve width is 0 and the panels start at the left edge.
    c.hasWave = !o.waveform.empty() && c.base.dt > 0;
    // If the page gave no autoScale hook, auto scaling is off.
    const bool autoScale = hooks_.autoScale && hooks_.autoScale();
    c.amplitudeRange =
        SeriesAmplitudeRange(zoomY_, autoScale, c.levels.zeroLevel, c.levels.minimum, c.levels.maximum);
    c.hovered = hovered_;
    return c;
}

int CGridCellSeries::MeasureContent(int width) const
{
    // An unbound cell, or an index past the end of the list, measures as the fixed empty height.
    if (!IsBound() || ObjectIndex() >= doc_.Objects().GetCount()) return kEmptyContentHeight;
    const SContext c = Context(font_.value_or(QGuiApplication::font()));
    const int w = std::max(width, kMinWidth);
    // This uses the same layout as painting, but with no painter and no hit areas. The curve takes
    // two thirds of the clamped width, with integer division first: width 1000 gives 333 * 2 =
    // 666, and width 500 is raised to 800 and gives 532.
    return LayoutPanels(nullptr, nullptr, c, w, c.hasWave ? w / 3 * 2 : 0);
}

QSize CGridCellSeries::Extent(const QFontMetrics& metrics, const SCellPaint& cell) const
{
    constexpr int kScrollBar = 16;
    // Room is added for a 16-pixel scroll bar, and the height is never less than that bar.
    QSize size = CGridCellBase::Extent(metrics, cell);
    size.rwidth() += kScrollBar;
    size.rheight() = std::max(size.height(), kScrollBar);
    return size;
}

void CGridCellSeries::DrawContent(QPainter& painter, const SCellPaint& cell)
{
    // The cell draws nothing when bound to another document or when its object index has run past
    // the list.
    if (&doc_ != Document() || ObjectIndex() >= doc_.Objects().GetCount()) return;
    // The first paint fixes the font: the grid's font, or else the painter's. Measuring later
    // reuses it.
    if (!font_) font_ = cell.grid ? cell.grid->font() : painter.font();
    // The hit areas are cleared here because LayoutPanels registers them again during this paint.
    areas_.Clear();
    painter.save();
    painter.translate(cell.rect.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), cell.rect.size()));
    painter.setFont(*font_);
    SContext c = Context(*font_);
    c.text = cell.fore;
    painter.setPen(cell.fore);
    const int w = std::max(cell.rect.width(), kMinWidth);
    const int curveWidth = c.hasWave ? w / 3 * 2 : 0;
    // The cached picture is used only on screen, and only when the cache accepts this painter and
    // background; printing always draws vectors.
    const bool cached = !cell.printing && CSeriesPaintCache::Usable(painter, cell.back);
    // paint_ points at the caller's cell only while LayOutCurveArea runs, and is reset right
    // after.
    paint_ = &cell;
    curveArea_ = c.hasWave ? QRect(0, 0, curveWidth, kCurveHeight) : QRect();
    std::optional<SCurveLayout> layout;
    if (c.hasWave) layout = LayOutCurveArea(painter, c, curveWidth, cached);
    paint_ = nullptr;
    // What stays put while the markers move: the frame, the panels and the curve.
    const auto drawStill = [&](QPainter& p) {
        if (layout) DrawCurveFrame(p, c, *layout);
        LayoutPanels(&p, &areas_, c, w, curveWidth);
        if (layout) DrawCurveLine(p, c, *layout);
    };
    if (cached) {
        SSeriesPaintKey key = PaintKey(painter, c, cell);
        // When the key matches, drawStill does not run and the stored picture is painted as it is.
        // The marker positions are not part of the key, so dragging a marker alone does not force
        // a redraw.
        if (!cache_.Holds(key, c.object)) cache_.Redraw(std::move(key), c.object, painter, areas_, drawStill);
        cache_.Paint(painter, areas_);
    } else {
        drawStill(painter);  // printing and export: vectors, drawn directly
    }
    // The markers are drawn after the still parts on every paint, so they always lie over the
    // curve.
    if (layout) DrawMarkers(painter, c, *layout);
    painter.restore();
}

// This repeats DrawContent's test for using the cache, so it holds exactly when that paint copies
// the picture and its background.
bool CGridCellSeries::CoversBackground(const QPainter& painter, const SCellPaint& cell) const
{
    // A paint through the kept picture copies the background with it.
    return &doc_ == Document() && ObjectIndex() < doc_.Objects().GetCount() && !cell.printing &&
           CSeriesPaintCache::Usable(painter, cell.back);
}

SSeriesPaintKey CGridCellSeries::PaintKey(const QPainter& painter, const SContext& c, const SCellPaint& cell) const
{
    // Every value that changes the still parts goes into the key: the target, zoom, view window,
    // plot rectangle, scroll strip, hover, amplitude range, linked object, a string-table text,
    // the suggestion switch and the levels.
    SSeriesPaintKey key = CSeriesPaintCache::TargetKey(painter, cell.rect.size(), cell.back, cell.fore);
    key.zoomX = zoomX_;
    key.zoomY = zoomY_;
    key.start = view_.start;
    key.end = view_.end;
    key.thumb = view_.thumb;
    // The plot rectangle is taken from the last paint's mapping, with the fractions cut off.
    key.plot = QRect(QPoint(static_cast<int>(mapping_.left), static_cast<int>(mapping_.top)),
                     QPoint(static_cast<int>(mapping_.right), static_cast<int>(mapping_.bottom)));
    key.scrollBar = scrollBar_ ? scrollBar_->strip : QRect();
    key.hovered = hovered_;
    key.amplitudeRange = c.amplitudeRange;
    const int linked = LinkedIndex();
    // The linked object is keyed by its object id, or -1 when there is none.
    key.linkedId = linked >= 0 ? static_cast<int>(c.list.At(linked).objectId) : -1;
    key.language = LoadString(40113);
    key.suggest = SuggestsFirstArrival();
    key.zeroLevel = c.levels.zeroLevel;
    key.falling = c.falling;
    return key;
}

std::optional<QPoint> CGridCellSeries::AreaCentre(int id) const
{
    const auto rect = areas_.RectOf(id);
    if (!rect) return std::nullopt;
    return rect->center();
}

void CGridCellSeries::Repaint(CGridCtrl* grid, int row, int col) const
{
    if (grid) grid->UpdateCell(row, col);
}

void CGridCellSeries::MoveThumb(int pixels)
{
    const int track = scrollBar_ ? scrollBar_->track : 0;
    // The thumb stays within 0..track; with no scroll bar the track is 0, so the thumb goes to 0.
    // For example, thumb 5 with a track step of -10 gives 0.
    view_.thumb = std::clamp(view_.thumb + pixels, 0, track);
}

bool CGridCellSeries::OnMouseDown(const SCellMouse& mouse)
{
    const auto hit = areas_.HitTest(mouse.point);
    if (!hit) return false;
    switch (hit->id) {
    // Dragging marker 1 never uses Control. For marker 2 the Control state at the press is
    // recorded, and OnMouseMove can still switch it on.
    case saMarker1: dragging1_ = true; drag1_.reset(); ctrlDrag_ = false; return true;
    case saMarker2:
        dragging2_ = true;
        drag2_.reset();
        ctrlDrag_ = (mouse.modifiers & Qt::ControlModifier) != 0;
        return true;
    case saThumb:
        thumbDragging_ = true;
        // The grab offset keeps the point under the pointer fixed. For a thumb left edge at 120
        // and a press at 130 the offset is 10; moving to x 150 with trackStart 100 then gives a
        // thumb of 40.
        grabOffset_ = mouse.point.x() - hit->rect.left();
        return true;
    case saArrowLeft:
    case saArrowRight:
    case saTrackLeft:
    case saTrackRight: {
        // An arrow moves the thumb 1 pixel and a track press moves it 10, to the left or to the
        // right.
        const int step = hit->id == saArrowLeft    ? -kArrowStep
                         : hit->id == saArrowRight ? kArrowStep
                         : hit->id == saTrackLeft  ? -kTrackStep
                                                   : kTrackStep;
        MoveThumb(step);
        held_ = true;
        Repaint(mouse.grid, mouse.row, mouse.col);
        // The press moves the thumb at once; Repeat then keeps moving it while the button stays
        // down.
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
    QTimer::singleShot(kRepeatMs, mouse.grid, [this, grid, mouse] {
        // The repeat stops when the grid is gone, after OnMouseUp has cleared held_, or once the
        // left button is no longer down.
        if (!grid || !held_ || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            held_ = false;
            return;
        }
        // If the grid now shows another cell at that row and column, the repeat ends silently.
        if (grid->GetCell(mouse.row, mouse.col) != this) return;
        // The same press point is hit-tested again against the latest areas, so each repeat acts
        // on whatever lies under it now, and schedules the next repeat.
        OnMouseDown(mouse);
    });
}

void CGridCellSeries::OnMouseMove(const SCellMouse& mouse)
{
    if (dragging1_) drag1_ = mouse.point;
    else if (dragging2_) {
        drag2_ = mouse.point;
        // Once Control has been seen during a marker 2 drag, it stays on until the button is
        // released.
        ctrlDrag_ = ctrlDrag_ || (mouse.modifiers & Qt::ControlModifier) != 0;
    } else if (thumbDragging_ && scrollBar_) {
        view_.thumb = std::clamp(mouse.point.x() - grabOffset_ - scrollBar_->trackStart, 0, scrollBar_->track);
    } else {
        return;
    }
    // The marker moves through the document here, in the event handler and not during painting.
    ApplyDrags();
    Repaint(mouse.grid, mouse.row, mouse.col);
}

void CGridCellSeries::OnMouseUp(const SCellMouse& mouse)
{
    const bool any = dragging1_ || dragging2_ || thumbDragging_;
    dragging1_ = dragging2_ = thumbDragging_ = ctrlDrag_ = false;
    drag1_.reset();
    drag2_.reset();
    held_ = false;
    // A release that ends no drag causes no repaint.
    if (any) Repaint(mouse.grid, mouse.row, mouse.col);
}

int CGridCellSeries::LinkedIndex() const
{
    const TObject& o = doc_.Objects().At(ObjectIndex());
    // An unset (default) guid or a link to itself means there is no linked object.
    if (o.linkedGuid == TGuid{} || o.linkedGuid == o.guid) return -1;
    return doc_.FindIndexByGuid(o.linkedGuid);
}

void CGridCellSeries::AfterEdit(bool) const
{
    if (hooks_.afterClick) hooks_.afterClick();
}

void CGridCellSeries::OnClick(const SCellMouse& mouse)
{
    // Clicks are ignored while a drag is under way, because they belong to the release of that
    // drag.
    if (dragging1_ || dragging2_ || thumbDragging_ || !IsBound()) return;
    const auto hit = areas_.HitTest(mouse.point);
    if (!hit) return;
    const int k = ObjectIndex();
    const TObject& o = doc_.Objects().At(k);
    switch (hit->id) {
    case saComment:
        if (hooks_.editComment) {
            const QString current = QString::fromStdU16String(o.comment);
            // The document changes only when the dialog returned a text that differs from the
            // current one.
            if (const auto edited = hooks_.editComment(current); edited && *edited != current)
                doc_.SetComment(k, edited->toStdU16String());
        }
        break;
    case saZoomX: zoomX_ = NextSeriesZoom(zoomX_); break;
    case saZoomY: zoomY_ = NextSeriesZoom(zoomY_); break;
    case saResetTime1:
        doc_.ResetTime1(k);
        // view_.reset is left for the next layout, which moves the window by the view's rules.
        view_.reset = true;
        break;
    case saArrowLeft: break;   // moved at the press already
    case saArrowRight: break;
    case saEModulusUnit:
        if (hooks_.chooseEModulusUnit && mouse.grid) {
            const QPoint at = mouse.grid->viewport()->mapToGlobal(
                mouse.grid->CellRect(mouse.row, mouse.col).topLeft() + hit->rect.bottomLeft());
            if (const auto unit = hooks_.chooseEModulusUnit(at)) doc_.SetEModulusUnit(k, static_cast<std::uint8_t>(*unit));
        }
        break;
    case saDensity:
        if (hooks_.densityClicked) hooks_.densityClicked(k);
        break;
    case saLinked:
        if (hooks_.selectObjects) hooks_.selectObjects(k, LinkedIndex());
        break;
    // Hits on the markers, thumb or track return here without AfterEdit or a repaint.
    default: return;
    }
    AfterEdit(true);
    Repaint(mouse.grid, mouse.row, mouse.col);
}

Qt::CursorShape CGridCellSeries::CursorFor(const SCellMouse& mouse)
{
    const auto hit = areas_.HitTest(mouse.point);
    const int id = hit ? hit->id : saNone;
    // The cell is repainted only when the hovered area changes, not on every mouse move.
    if (id != hovered_) {
        hovered_ = id;
        Repaint(mouse.grid, mouse.row, mouse.col);
    }
    if (id == saMarker1 || id == saMarker2) return Qt::SizeHorCursor;
    // Ids 8 to 12 are the scroll bar's arrows, thumb and track halves, and they keep the plain
    // arrow cursor.
    if (id == saNone || (id >= saArrowLeft && id <= saTrackRight)) return Qt::ArrowCursor;
    return Qt::PointingHandCursor;
}

void CGridCellSeries::OnMouseLeave(CGridCtrl* grid, int row, int col)
{
    if (hovered_ == saNone) return;
    hovered_ = saNone;
    Repaint(grid, row, col);
}
