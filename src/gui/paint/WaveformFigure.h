#pragma once
// CWaveformFigure: one object's waveform as the expanded detail row shows
// it. Left, 2/3 of the width (at least 800), the received signal as a curve
// in a plot frame with the markers t1 and t2, zoom controls and, when
// zoomed in, a scroll bar; right of it the instrument's settings, the
// Poisson's ratio and E-modulus values and the comment. The grid's
// waveform cell (CGridCellSeries), printing, the picture export and the
// project report all draw it through this class, which needs no widget.
//
// The figure keeps what its drawing depends on besides the object: the
// zoom, the visible window, the hovered area and the drags under way,
// which its owner sets. Each paint registers the hit areas (figure
// coordinates) and the plot mapping for the owner's mouse handling. The
// drawing arithmetic lives in SeriesWindow. A paint for the screen copies
// the parts that stay put from a picture kept in CSeriesPaintCache and
// draws only the markers; printing and scaled painters draw directly.
// Measuring (the detail row's height) runs the same layout without a
// painter. One thread (the one that paints).

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include "data/FirstArrivalPick.h"
#include "gui/paint/SensitiveArea.h"
#include "gui/paint/SeriesAnalysis.h"
#include "gui/paint/SeriesPaintCache.h"
#include "gui/paint/SeriesTextCache.h"
#include "gui/paint/SeriesWindow.h"

class CSonarkDoc;
class QPainter;

/// Ids of the figure's hit areas.
enum NSeriesArea {
    saNone = 0,
    saMarker1 = 1,
    saMarker2 = 2,
    saComment = 3,
    saZoomX = 5,
    saZoomY = 6,
    saResetTime1 = 7,
    saArrowLeft = 8,
    saArrowRight = 9,
    saThumb = 10,
    saTrackLeft = 11,
    saTrackRight = 12,
    saEModulusUnit = 13,
    saDensity = 14,
    saLinked = 15,
};

/// What the page around the figure switches; each may be left empty.
struct SWaveformSwitches {
    /// The document's auto-scale flag (the live view's check box); none: off.
    std::function<bool()> autoScale;
    /// Whether the suggested first arrival (AIC) is shown; none: shown.
    std::function<bool()> suggestFirstArrival;
};

/// The drags under way: they move the visible window with them.
struct SWaveformDrags {
    bool marker1 = false;
    bool marker2 = false;
    bool thumb = false;
};

/// Where and how one paint draws.
struct SWaveformPaint {
    QRect rect;  // painter coordinates
    QColor back;
    QColor fore;
    bool printing = false;  // printed or exported: drawn directly, never from the kept picture
};

/// Draws one of the figure's pictures (by name, e.g. "series-zoom-h") into a rectangle.
using FDrawFigureIcon = std::function<void(QPainter& painter, const char* name, const QRect& rect)>;

/// The index of the object linked to object `index`; -1 when none.
int LinkedObjectIndex(const CSonarkDoc& doc, int index);

class CWaveformFigure {
public:
    static constexpr int kMinWidth = 800;
    static constexpr int kCurveHeight = 300;
    static constexpr int kMargin = 10;

    /// `doc` must outlive the figure; the figure only reads it.
    explicit CWaveformFigure(const CSonarkDoc& doc, SWaveformSwitches switches = {});

    /// The pictures come from `draw` instead of the ones built in (the
    /// desktop program renders them from their SVG files at any pixel ratio).
    void SetIconPainter(FDrawFigureIcon draw) { icons_ = std::move(draw); }
    /// The font of all later paints and measurements; until one is set, a
    /// paint takes its painter's and a measurement the application's.
    void SetFont(const QFont& font) { font_ = font; }
    bool HasFont() const { return font_.has_value(); }

    /// The content's height for object `index` at `width` (no painting).
    int MeasureContent(int index, int width) const;
    /// Draws object `index` (which must exist) into `paint.rect`, background included.
    void Draw(QPainter& painter, int index, const SWaveformPaint& paint);
    /// Whether the last paint moved the window under a dragged marker: a
    /// paint soon after moves the marker on with it.
    bool ViewMovedByDrag() const { return viewMovedByDrag_; }

    // --- state, for the owner's mouse handling --------------------------------
    int ZoomX() const { return zoomX_; }
    int ZoomY() const { return zoomY_; }
    void SetZoom(int x, int y);
    const SSeriesView& View() const { return view_; }
    /// Moves the thumb to `offset`, kept on the track of the last paint.
    void SetThumb(int offset);
    /// The next paint centres the window on Time 1 again.
    void ResetView() { view_.reset = true; }
    void SetDrags(const SWaveformDrags& drags) { drags_ = drags; }
    int HoveredArea() const { return hovered_; }
    void SetHoveredArea(int id) { hovered_ = id; }
    const CSensitiveArea& Areas() const { return areas_; }
    /// The plot mapping of the last paint (figure coordinates).
    const SSeriesMapping& Mapping() const { return mapping_; }
    /// The scroll bar of the last paint; nullopt when none was shown.
    const std::optional<SSeriesScrollBar>& ScrollBar() const { return scrollBar_; }
    /// True when `point` lies in the curve area of the last paint.
    bool InCurveArea(QPoint point) const { return curveArea_.contains(point); }

    /// Whether the suggested first arrival is switched on.
    bool SuggestsFirstArrival() const;
    /// The AIC pick of object `index`; none when switched off or without a signal to pick in.
    std::optional<SFirstArrivalPick> SuggestedFirstArrival(int index) const;

private:
    struct SFonts;
    struct SContext;
    struct SCurveLayout;

    SContext Context(int index, const QFont& base) const;
    /// The object's analysis, kept while its values stay (WaveformFigurePick.cpp).
    const SSeriesAnalysis& Analysis(int index) const;

    // The curve area (WaveformFigureDraw.cpp).
    /// Lays the curve area `width` wide out for this paint: the frame, the
    /// visible window (moved by the view's rules), its scroll bar and the
    /// plot mapping (mapping_). Draws nothing. With `reuse` the plot frames
    /// laid out by recent paints are taken again.
    SCurveLayout LayOutCurveArea(QPainter& painter, const SContext& c, int width, bool reuse);
    /// The parts of the curve area that stay put while the curve is drawn
    /// again: title, frame, zoom controls, axes, scroll bar, reset text.
    void DrawCurveFrame(QPainter& painter, const SContext& c, const SCurveLayout& l);
    /// The visible samples as a line, cut to the plot.
    void DrawCurveLine(QPainter& painter, const SContext& c, const SCurveLayout& l) const;
    /// Markers t1 and t2 and the suggested first arrival, over the curve.
    void DrawMarkers(QPainter& painter, const SContext& c, const SCurveLayout& l);
    void DrawFrameControls(QPainter& painter, const SContext& c, QRect frame);
    void DrawScrollBar(QPainter& painter);
    /// The visible samples mapped to pixels through mapping_, thinned to
    /// each pixel column's extremes as they are mapped.
    std::vector<QPointF> CurvePoints(const SContext& c) const;
    void DrawMarker(QPainter& painter, const SContext& c, QRect plot, int marker, double t);
    /// A marker's label and amplitude texts, kept while its values stay.
    struct SMarkerTexts {
        double t = 0;
        double amplitude = 0;
        QString format;  // the label's format as the string table gave it
        QString label;
        QString value;
    };
    const SMarkerTexts& MarkerTexts(int marker, double t, double amplitude);
    /// The key of the kept picture for this paint.
    SSeriesPaintKey PaintKey(const QPainter& painter, const SContext& c, const SWaveformPaint& paint) const;
    /// The suggested first arrival's thin marker with its label (WaveformFigurePick.cpp).
    void DrawPickMarker(QPainter& painter, const SContext& c, QRect plot) const;

    // Panels (WaveformFigurePanels.cpp); a null painter only measures (and
    // registers no hit areas). Each returns its size.
    QSize SettingsPanel(QPainter* painter, const SContext& c, QPoint at) const;
    QSize PoissonPanel(QPainter* painter, CSensitiveArea* areas, const SContext& c, QPoint at) const;
    QSize CommentPanel(QPainter* painter, CSensitiveArea* areas, const SContext& c, QPoint at, int wrapWidth) const;
    /// The panels right of the curve (at `curveWidth`); the content height.
    int LayoutPanels(QPainter* painter, CSensitiveArea* areas, const SContext& c, int width, int curveWidth) const;

    const CSonarkDoc& doc_;
    SWaveformSwitches switches_;
    FDrawFigureIcon icons_;
    std::optional<QFont> font_;
    int zoomX_ = 0;
    int zoomY_ = 0;
    SSeriesView view_;
    SWaveformDrags drags_;
    int hovered_ = saNone;
    bool viewMovedByDrag_ = false;
    SSeriesMapping mapping_;
    std::optional<SSeriesScrollBar> scrollBar_;
    QRect curveArea_;  // of the last paint; empty without a waveform
    CSensitiveArea areas_;
    CSeriesPaintCache cache_;
    mutable CSeriesAnalysisMemo analysis_;  // the object's levels and pick
    // Two markers with two texts each, the suggestion's label, and the texts
    // of a marker being dragged through a few values.
    mutable CSeriesTextCache texts_{16};
    // The panels' titles, labels, values and units, and a comment's lines.
    mutable CSeriesTextCache panelTexts_{64};
    SMarkerTexts markerTexts_[2];           // t1's and t2's
};
