// The curve area of the waveform figure: title, frame, zoom controls, the
// plot frame's axes, the visible window and its scroll bar, the curve and
// the markers.
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/Text.h"
#include "gui/paint/GraphGrid.h"
#include "gui/paint/PolylineClip.h"
#include "gui/paint/PolylineThin.h"
#include "gui/paint/QtText.h"
#include "gui/paint/VectorState.h"
#include "gui/paint/WaveformFigure.h"
#include "gui/paint/WaveformFigureContext.h"
#include "resources/StringIds.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kBarHeight = 14;
constexpr int kArrowWidth = 14;
constexpr int kThumbWidth = 24;
constexpr int kTickOverhang = 4;
constexpr int kDimension1 = 15;
constexpr int kDimension2 = 40;
constexpr int kAmplitude1 = 5;
constexpr int kAmplitude2 = 30;
constexpr int kAmplitudeOffset = 25;

QString ZoomLabel(int index)
{
    switch (index) {
    case 0: return QStringLiteral("100%");
    case 1: return QStringLiteral("400%");
    case 2: return QStringLiteral("800%");
    default: return LoadString(StringId::zoomMaximum);
    }
}

/// Where the zoom controls lie in `frame`, and the room they leave the plot frame.
struct SFrameControls {
    QString xLabel;
    QString yLabel;
    QRect xIcon;
    QPoint xText;  // top-left
    QRect yIcon;
    QRect yText;   // the upward label's column
    QRect outer;   // the plot frame's
};

SFrameControls FrameControls(const QFontMetrics& fm, QRect frame, int zoomX, int zoomY)
{
    SFrameControls f;
    f.xLabel = ZoomLabel(zoomX);
    f.xIcon = QRect(frame.center().x() - kIconSize / 2, frame.top() + 5, kIconSize, kIconSize);
    f.xText = QPoint(f.xIcon.right() + 4, f.xIcon.top() + (kIconSize - fm.height()) / 2);
    f.yLabel = ZoomLabel(zoomY);
    const int yLabelLength = fm.horizontalAdvance(f.yLabel);
    const int columnWidth = std::max(kIconSize, fm.height());
    const int yTop = frame.center().y() - (kIconSize + 4 + yLabelLength) / 2;
    f.yIcon = QRect(frame.right() - 5 - columnWidth + (columnWidth - kIconSize) / 2, yTop, kIconSize, kIconSize);
    f.yText = QRect(frame.right() - 5 - columnWidth, f.yIcon.bottom() + 4, columnWidth, yLabelLength);
    const int plotTop = std::max(f.xIcon.bottom(), f.xText.y() + fm.height()) + 4;
    constexpr int m = CWaveformFigure::kMargin;
    f.outer = QRect(QPoint(frame.left() + m, plotTop), QPoint(f.yText.left() - m, frame.bottom() - m));
    return f;
}

/// Draws `text` with its top-left corner at `at`.
void TextAt(QPainter& p, QPoint at, const QString& text)
{
    p.drawText(QPoint(at.x(), at.y() + p.fontMetrics().ascent()), text);
}

void Arrowhead(QPainter& p, QPointF tip, double direction)
{
    p.drawLine(tip, QPointF(tip.x() - 5 * direction, tip.y() - 3));
    p.drawLine(tip, QPointF(tip.x() - 5 * direction, tip.y() + 3));
}

}  // namespace

// Both layouts, the cache key and `mapping_` are computed here. The painter's state is saved and
// restored, so the font and pen changes stay inside. The frame's bottom sits as far above
// `kCurveHeight` as its top sits below zero. With `reuse` false, each layout is computed again and
// nothing is stored in `cache_`.
CWaveformFigure::SCurveLayout CWaveformFigure::LayOutCurveArea(QPainter& painter, const SContext& c, int width,
                                                               bool reuse)
{
    painter.save();
    painter.setFont(c.fonts.bold);
    const int titleHeight = painter.fontMetrics().height();
    painter.setFont(c.fonts.normal);
    painter.setPen(c.text);
    const int top = kMargin + static_cast<int>(1.2 * titleHeight);
    const QRect frame(QPoint(kMargin, top), QPoint(width - kMargin, kCurveHeight - top));

    QRect outer = FrameControls(painter.fontMetrics(), frame, zoomX_, zoomY_).outer;
    const int range = c.base.range;
    const int window = c.base.Window(zoomX_);
    // The scroll bar is needed only when the zoomed window is shorter than the whole range. In
    // that case the plot frame gives up the bar's height plus a 4-pixel gap at its bottom.
    const bool full = window >= range;
    if (!full) outer.setBottom(outer.bottom() - kBarHeight - 4);

    TPlotSettings s;
    s.rect = {outer.left(), outer.top(), outer.right(), outer.bottom()};
    s.yMin = -c.amplitudeRange;
    s.yMax = c.amplitudeRange;
    s.xTitle = FromQString(LoadString(StringId::timeAxisTitle));
    s.yTitle = FromQString(LoadString(StringId::amplitudeAxisTitle));
    s.topFlags = 0;
    s.rightFlags = 0;
    s.bottomFlags = 0xA7;
    s.leftFlags = 0x1A7;
    s.hZeroFlags = 0x7;
    s.vZeroFlags = 0;
    s.hGrid = 0;
    s.vGrid = 0;
    const QPaintDevice* device = painter.device();
    // `xMax` lies at least one unit past `start`, so a zero window still gives the grid an x range
    // that is not empty. The key holds the font and the device's logical DPI as well as the
    // settings, so a kept layout is reused only when text would measure the same.
    const auto layOut = [&](double start) {
        s.xMin = start;
        s.xMax = start + std::max(window, 1);
        SSeriesLayoutKey key{s.rect, s.xMin, s.xMax, s.yMin, s.yMax, s.xTitle, s.yTitle, painter.font(),
                             device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0};
        if (reuse)
            if (const CGraphGrid* kept = cache_.FindLayout(key)) return *kept;
        CGraphGrid::AutoScale(s, painter, false, false);
        CGraphGrid g;
        g.SetSettings(s, painter);
        if (reuse) cache_.KeepLayout(std::move(key), g);
        return g;
    };
    // The plot's width depends a little on the labels; the first layout
    // gives the scroll bar its track, the second draws the final window.
    scrollBar_.reset();
    if (!full) {
        // A negative `view_.lastZoom` puts this first layout at 0; otherwise it uses the current
        // start. This layout only supplies the plot's left and right edges as the scroll bar's
        // track.
        const CGraphGrid first = layOut(view_.lastZoom < 0 ? 0 : view_.start);
        const SPlotRect& p0 = first.PlotRect();
        scrollBar_ = SeriesScrollBar(p0.left, p0.right, outer.bottom() + 4, kBarHeight, kArrowWidth, kThumbWidth);
    }

    const TObject& o = c.object;
    SSeriesViewInput in;
    in.range = range;
    in.window = window;
    in.zoom = zoomX_;
    // Marker times are stored in hundredths, so a `time1` of 1250 gives 12.5. When `time2Off` is
    // set, marker 2 counts as 0.
    in.t1 = o.time1 / 100.0;
    in.t2 = o.time2Off ? 0.0 : o.time2 / 100.0;
    in.dragging1 = drags_.marker1;
    in.dragging2 = drags_.marker2;
    in.thumbDragged = drags_.thumb;
    // With no scroll bar the track is 0.
    in.track = scrollBar_ ? scrollBar_->track : 0;
    const double startBefore = view_.start;
    // This may move `view_.start` and `view_.end`. It has to come after the track is known and
    // before the final layout, which is taken at the updated start.
    UpdateSeriesView(view_, in);
    // A marker held near an edge scrolled the view: the owner moves it on
    // with the view after this paint, which brings the next paint and step.
    viewMovedByDrag_ = (in.dragging1 || in.dragging2) && view_.start != startBefore;

    // `mapping_` is set from the final plot rectangle. `CurvePoints` and `DrawMarker` read it, so
    // in each paint they must run after this method.
    SCurveLayout l{width, frame, layOut(view_.start), {}};
    const SPlotRect& pr = l.grid.PlotRect();
    l.plot = QRect(QPoint(pr.left, pr.top), QPoint(pr.right, pr.bottom));
    mapping_ = {static_cast<double>(pr.left), static_cast<double>(pr.top), static_cast<double>(pr.right),
                static_cast<double>(pr.bottom), view_.start, view_.end, static_cast<double>(c.amplitudeRange)};
    painter.restore();
    return l;
}

void CWaveformFigure::DrawCurveFrame(QPainter& painter, const SContext& c, const SCurveLayout& l)
{
    // Marker texts near the right edge stay out of the panels.
    painter.save();
    // Clips to the curve area's width.
    painter.setClipRect(QRect(0, 0, l.width, kCurveHeight), Qt::IntersectClip);
    painter.setFont(c.fonts.bold);
    TextAt(painter, {kMargin, kMargin}, LoadString(StringId::signalCurve));
    painter.setFont(c.fonts.normal);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(l.frame);
    painter.setPen(c.text);

    DrawFrameControls(painter, c, l.frame);
    CGraphGrid grid = l.grid;
    grid.Draw(painter);
    if (scrollBar_) DrawScrollBar(painter);

    const TObject& o = c.object;
    // The reset link appears only when the marker's time differs from the measured one. Its text
    // is registered under `saResetTime1`, so hover and click can find it.
    if (o.time1 != o.measuredTime1) {
        painter.setFont(c.hovered == saResetTime1 ? c.fonts.underlined : c.fonts.normal);
        const QString text = LoadString(StringId::resetTime1);
        const QPoint at(l.frame.left(), l.frame.bottom() + 2);
        TextAt(painter, at, text);
        areas_.AddText(painter.fontMetrics(), at.x(), at.y(), text, 0, 0, saResetTime1);
        painter.setFont(c.fonts.normal);
    }
    painter.restore();
}

void CWaveformFigure::DrawCurveLine(QPainter& painter, const SContext& c, const SCurveLayout& l) const
{
    // `QRect`'s right and bottom edges are inclusive. Widening by one lets the float clip box
    // cover the last pixel column and row.
    const QRect box = l.plot.adjusted(0, 0, 1, 1);
    const std::vector<std::vector<QPointF>> runs = ClipPolyline(CurvePoints(c), QRectF(box));
    // When nothing lies inside the box, the method returns before touching the painter's state.
    if (runs.empty()) return;
    painter.save();
    painter.setClipRect(QRect(0, 0, l.width, kCurveHeight), Qt::IntersectClip);
    painter.setClipRect(box, Qt::IntersectClip);  // the lines' anti-aliased edges
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::blue, 1));
    for (const std::vector<QPointF>& run : runs) {
        ClearUpperVectorState();  // the painter's stroker is scalar code too
        painter.drawPolyline(run.data(), static_cast<int>(run.size()));
    }
    painter.restore();
}

void CWaveformFigure::DrawMarkers(QPainter& painter, const SContext& c, const SCurveLayout& l)
{
    painter.save();
    painter.setClipRect(QRect(0, 0, l.width, kCurveHeight), Qt::IntersectClip);
    painter.setFont(c.fonts.normal);
    painter.setPen(c.text);
    const TObject& o = c.object;
    // Marker 1 is drawn first, then marker 2, then the pick marker.
    DrawMarker(painter, c, l.plot, 1, o.time1 / 100.0);
    DrawMarker(painter, c, l.plot, 2, o.time2Off ? 0.0 : o.time2 / 100.0);
    DrawPickMarker(painter, c, l.plot);
    painter.restore();
}

void CWaveformFigure::DrawFrameControls(QPainter& painter, const SContext& c, QRect frame)
{
    const QFontMetrics fm = painter.fontMetrics();
    // This uses the same `FrameControls` call as the layout, so the controls land where the plot
    // frame left room for them.
    const SFrameControls f = FrameControls(fm, frame, zoomX_, zoomY_);
    // Horizontal zoom: icon and label at the frame's horizontal centre.
    icons_(painter, "series-zoom-h", f.xIcon);
    painter.setFont(c.hovered == saZoomX ? c.fonts.underlined : c.fonts.normal);
    TextAt(painter, f.xText, f.xLabel);
    areas_.Add(f.xIcon.united(QRect(f.xText, QSize(fm.horizontalAdvance(f.xLabel), fm.height()))), 0, 0, saZoomX);

    // Vertical zoom: icon at the frame's right edge, the label reading upwards below it.
    icons_(painter, "series-zoom-v", f.yIcon);
    painter.save();
    painter.setFont(c.hovered == saZoomY ? c.fonts.underlined : c.fonts.normal);
    // The origin moves to the bottom of the label column, centring one font height in the column's
    // width. After a -90 degree turn, text runs upwards from there, so the label ends at the
    // column's top.
    painter.translate(f.yText.left() + (f.yText.width() - fm.height()) / 2, f.yText.bottom());
    painter.rotate(-90);
    painter.drawText(QPoint(0, fm.ascent()), f.yLabel);
    painter.restore();
    painter.setFont(c.fonts.normal);
    areas_.Add(f.yIcon.united(f.yText), 0, 0, saZoomY);
}

void CWaveformFigure::DrawScrollBar(QPainter& painter)
{
    // This needs `scrollBar_` to be set; `DrawCurveFrame` calls it only then.
    const SSeriesScrollBar& b = *scrollBar_;
    painter.save();
    painter.setPen(seriescolours::kScrollOutline);
    painter.setBrush(seriescolours::kScrollStrip);
    // With a pen, `drawRect` covers one pixel more than the rectangle, so the strip is shrunk by
    // one to stay inside it.
    painter.drawRect(b.strip.adjusted(0, 0, -1, -1));
    icons_(painter, "scroll-left", b.leftArrow);
    icons_(painter, "scroll-right", b.rightArrow);
    const QRect thumb = b.Thumb(view_.thumb);
    icons_(painter, "scroll-thumb", thumb);
    painter.restore();
    areas_.Add(b.leftArrow, 1, 0, saArrowLeft);
    areas_.Add(b.rightArrow, 1, 0, saArrowRight);
    areas_.Add(thumb, 1, 0, saThumb);
    // The two track parts either side of the thumb are added even when empty. The last argument
    // tells whether each part has any width.
    areas_.Add(b.TrackLeftOf(view_.thumb), 0, 0, saTrackLeft, std::nullopt, b.TrackLeftOf(view_.thumb).width() > 0);
    areas_.Add(b.TrackRightOf(view_.thumb), 0, 0, saTrackRight, std::nullopt, b.TrackRightOf(view_.thumb).width() > 0);
}

std::vector<QPointF> CWaveformFigure::CurvePoints(const SContext& c) const
{
    const TObject& o = c.object;
    const SSeriesTimeBase& b = c.base;
    // Sample indices count from `b.k0`. `first` comes from the window's start and is kept at or
    // above 0. `last` is the smallest of three limits: the window's end, the series count and the
    // waveform's size. For example, with `dt` 0.1 and a window of 2.0 to 5.0, indices 20 to 50 are
    // used if the samples reach that far.
    const int first = std::max(static_cast<int>(view_.start / b.dt), 0);
    const int last = std::min({static_cast<int>(view_.end / b.dt), b.count - b.k0,
                               static_cast<int>(o.waveform.size()) - 1 - b.k0});
    std::vector<QPointF> points;
    // A waveform shorter than `k0`, or a window past the data, gives an empty result.
    if (last < first) return points;
    // Thinned as they are made: a column's points beyond its extremes add
    // nothing a pixel shows, and the whole window is never held at once.
    points.reserve(std::min(static_cast<std::size_t>(last - first + 1), std::size_t{4096}));
    CColumnThinner thin(points);
    ClearUpperVectorState();  // the frame's fills came just before
    // Copies the loop may keep in registers: the thinner could change members for all the compiler knows.
    const SSeriesMapping m = mapping_;
    const SSeriesTimeBase base = b;
    const int zero = c.levels.zeroLevel;
    const bool falling = c.falling;
    const std::uint16_t* samples = o.waveform.data() + b.k0;
    for (int i = first; i <= last; ++i) {
        const double v = SeriesAmplitude(samples[i], zero, falling);
        // Points are snapped to the subpixel grid before thinning.
        thin.Add({OnSubpixelGrid(m.X(base.TimeOf(i))), OnSubpixelGrid(m.Y(v))});
    }
    thin.Finish();
    return points;
}

const CWaveformFigure::SMarkerTexts& CWaveformFigure::MarkerTexts(int marker, double t, double amplitude)
{
    // Formatting through the string table is dearer than drawing the texts.
    SMarkerTexts& kept = markerTexts_[marker == 1 ? 0 : 1];
    const QString format = LoadString(StringId::markerTime);
    if (kept.t != t || kept.amplitude != amplitude || kept.format != format || kept.label.isEmpty()) {
        kept = {t, amplitude, format, ToQString(Text::Format(FromQString(format), {marker, t})),
                ToQString(Text::Format(u"%.1f%%", {amplitude}))};
    }
    return kept;
}

void CWaveformFigure::DrawMarker(QPainter& painter, const SContext& c, QRect plot, int marker, double t)
{
    const double start = view_.start;
    // Clamping keeps the marker line at the plot's edge when its time lies outside the visible
    // window.
    const double x = mapping_.X(std::clamp(t, start, view_.end));
    const int ix = static_cast<int>(x);
    painter.setPen(c.text);
    painter.drawLine(ix, plot.top(), ix, plot.bottom() + kTickOverhang);
    // The two markers' dimension lines sit at different heights below the plot's top, so they
    // never overlap.
    const int dimY = plot.top() + (marker == 1 ? kDimension1 : kDimension2);
    painter.drawLine(plot.left(), dimY, ix, dimY);
    Arrowhead(painter, QPointF(ix, dimY), 1);
    // A left-pointing arrowhead at the plot's edge is drawn only when the view starts at zero and
    // the line is not on that edge itself.
    if (start == 0 && ix > plot.left()) Arrowhead(painter, QPointF(plot.left(), dimY), -1);

    // Marker 2 is also hidden exactly at the view's start. So a switched-off marker 2 (time 0)
    // shows no texts while the view starts at zero.
    const bool hidden = marker == 1 ? t < start : t <= start;
    if (!hidden) {
        const QFont& font = painter.font();
        const double amplitude = SeriesAmplitudeAt(c.object.waveform, c.base, t, c.levels.zeroLevel, c.falling);
        const SMarkerTexts& text = MarkerTexts(marker, t, amplitude);
        // The time label is centred between the plot's left edge and the marker line, just above
        // the dimension line.
        const int mid = (plot.left() + ix) / 2;
        texts_.Draw(painter, QPoint(mid - texts_.Width(painter, text.label) / 2, dimY - texts_.Descent(font) - 1), text.label);
        const int left = SeriesMarkerTextLeft(ix, texts_.Width(painter, text.value), kAmplitudeOffset, plot.right());
        // Left of the line the dimension line runs through the text's place: it goes below.
        const int top = left > ix ? plot.top() + (marker == 1 ? kAmplitude1 : kAmplitude2) : dimY + 2;
        texts_.Draw(painter, QPoint(left, top + texts_.Ascent(font)), text.value);
    }
    const QRect line(QPoint(ix, plot.top()), QPoint(ix, plot.bottom() + kTickOverhang));
    // The hover area is the marker line widened by 2 pixels on each side.
    areas_.Add(line.adjusted(-2, -2, 2, 2), 2, 0, marker == 1 ? saMarker1 : saMarker2);
}
