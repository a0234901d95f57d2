/*
 * Builds one object's per-paint context and draws its waveform figure. MeasureContent runs the
 * panel layout without a painter to get a height. Draw lays out the curve area first, which sets
 * mapping_ and scrollBar_. It then draws the frame, panels and curve, either directly or through
 * the kept picture. The markers come last, on top. PaintKey gathers the view, mapping, hover, link
 * and level values that the picture depends on.
 */
#include "gui/paint/WaveformFigure.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "data/SonarkDoc.h"
#include "gui/paint/FigureIcons.h"
#include "gui/paint/QtText.h"
#include "gui/paint/WaveformFigureContext.h"
#include "resources/StringIds.h"

int LinkedObjectIndex(const CSonarkDoc& doc, int index)
{
    const TObject& o = doc.Objects().At(index);
    // An empty link, or a link to the object itself, counts as none. Otherwise the document's
    // lookup result is returned unchanged.
    if (o.linkedGuid == TGuid{} || o.linkedGuid == o.guid) return -1;
    return doc.FindIndexByGuid(o.linkedGuid);
}

CWaveformFigure::CWaveformFigure(const CSonarkDoc& doc, SWaveformSwitches switches)
    : doc_(doc), switches_(std::move(switches)), icons_(DrawFigureIcon)
{
}

void CWaveformFigure::SetZoom(int x, int y)
{
    // Zoom levels are held to 0..3, whatever the caller passes.
    zoomX_ = std::clamp(x, 0, 3);
    zoomY_ = std::clamp(y, 0, 3);
}

void CWaveformFigure::SetThumb(int offset)
{
    // Until a paint has shown a scroll bar, the track is 0, so the thumb stays at 0.
    const int track = scrollBar_ ? scrollBar_->track : 0;
    view_.thumb = std::clamp(offset, 0, track);
}

CWaveformFigure::SContext CWaveformFigure::Context(int index, const QFont& base) const
{
    const CSonarkData& list = doc_.Objects();
    const TObject& o = list.At(index);
    SFonts fonts{base, base, base, base};
    fonts.underlined.setUnderline(true);
    fonts.bold.setWeight(QFont::ExtraBold);
    fonts.boldUnderlined = fonts.bold;
    fonts.boldUnderlined.setUnderline(true);
    const SSeriesAnalysis& a = Analysis(index);
    SContext c{fonts, list, index, o, SeriesTimeBase(o.samplingRate, o.sampleCount, o.calibrationOffset),
               a.levels, a.falling, false, 100, saNone, QColor(), a.pick};
    // A curve needs samples and a positive sample interval. Without them, the curve width is 0 in
    // both measuring and drawing.
    c.hasWave = !o.waveform.empty() && c.base.dt > 0;
    // An unset switch counts as off.
    const bool autoScale = switches_.autoScale && switches_.autoScale();
    c.amplitudeRange =
        SeriesAmplitudeRange(zoomY_, autoScale, c.levels.zeroLevel, c.levels.minimum, c.levels.maximum);
    c.hovered = hovered_;
    return c;
}

int CWaveformFigure::MeasureContent(int index, int width) const
{
    const SContext c = Context(index, font_.value_or(QGuiApplication::font()));
    // Narrower widths are laid out at 800. The curve takes two thirds after integer division, for
    // example 1000 / 3 · 2 = 666.
    const int w = std::max(width, kMinWidth);
    return LayoutPanels(nullptr, nullptr, c, w, c.hasWave ? w / 3 * 2 : 0);
}

void CWaveformFigure::Draw(QPainter& painter, int index, const SWaveformPaint& paint)
{
    // Printing always draws directly. The screen uses the kept picture only when the cache accepts
    // this painter and background.
    const bool cached = !paint.printing && CSeriesPaintCache::Usable(painter, paint.back);
    // The kept picture brings its background with it.
    if (!cached) painter.fillRect(paint.rect, paint.back);
    // The first paint's font is also used by later measurements.
    if (!font_) font_ = painter.font();
    // The hit areas are rebuilt on every paint, so the owner's mouse handling sees only this
    // paint's.
    areas_.Clear();
    viewMovedByDrag_ = false;
    painter.save();
    // From here on, everything is drawn in figure coordinates, the coordinates in which the hit
    // areas and mapping_ are read.
    painter.translate(paint.rect.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), paint.rect.size()));
    painter.setFont(*font_);
    SContext c = Context(index, *font_);
    c.text = paint.fore;
    painter.setPen(paint.fore);
    const int w = std::max(paint.rect.width(), kMinWidth);
    const int curveWidth = c.hasWave ? w / 3 * 2 : 0;
    curveArea_ = c.hasWave ? QRect(0, 0, curveWidth, kCurveHeight) : QRect();
    std::optional<SCurveLayout> layout;
    // This must come before PaintKey, which reads the mapping_ and scrollBar_ it sets.
    if (c.hasWave) layout = LayOutCurveArea(painter, c, curveWidth, cached);
    // What stays put while the markers move: the frame, the panels and the curve.
    const auto drawStill = [&](QPainter& p) {
        if (layout) DrawCurveFrame(p, c, *layout);
        LayoutPanels(&p, &areas_, c, w, curveWidth);
        if (layout) DrawCurveLine(p, c, *layout);
    };
    if (cached) {
        SSeriesPaintKey key = PaintKey(painter, c, paint);
        // Redrawn only when the key or the object differs from the kept one.
        if (!cache_.Holds(key, c.object)) cache_.Redraw(std::move(key), c.object, painter, areas_, drawStill);
        cache_.Paint(painter, areas_);
    } else {
        drawStill(painter);  // printing and export: vectors, drawn directly
    }
    // The markers stay outside the kept picture, so they can move without the still parts being
    // redrawn.
    if (layout) DrawMarkers(painter, c, *layout);
    painter.restore();
}

SSeriesPaintKey CWaveformFigure::PaintKey(const QPainter& painter, const SContext& c,
                                          const SWaveformPaint& paint) const
{
    SSeriesPaintKey key = CSeriesPaintCache::TargetKey(painter, paint.rect.size(), paint.back, paint.fore);
    key.zoomX = zoomX_;
    key.zoomY = zoomY_;
    key.start = view_.start;
    key.end = view_.end;
    key.thumb = view_.thumb;
    // The plot's edges are truncated to whole pixels for the key.
    key.plot = QRect(QPoint(static_cast<int>(mapping_.left), static_cast<int>(mapping_.top)),
                     QPoint(static_cast<int>(mapping_.right), static_cast<int>(mapping_.bottom)));
    key.scrollBar = scrollBar_ ? scrollBar_->strip : QRect();
    key.hovered = hovered_;
    key.amplitudeRange = c.amplitudeRange;
    const int linked = LinkedObjectIndex(doc_, c.index);
    // The linked object's id, or −1 when there is no link.
    key.linkedId = linked >= 0 ? static_cast<int>(c.list.At(linked).objectId) : -1;
    key.language = LoadString(StringId::signalCurve);
    key.suggest = SuggestsFirstArrival();
    key.zeroLevel = c.levels.zeroLevel;
    key.falling = c.falling;
    return key;
}
