#pragma once
// CGridCellSeries: the waveform cell of an object's expanded detail row.
// Left, 2/3 of the width (at least 800), the received signal as a curve in
// a plot frame with the markers t1 and t2, zoom controls and, when zoomed
// in, a scroll bar; right of it the instrument's settings, the Poisson's
// ratio and E-modulus values and the comment. Several texts are clickable;
// the markers are dragged, which moves Time 1 (and the linked object's
// Time 2) or Time 2 through the document's setters.
//
// The drawing arithmetic lives in SeriesWindow (time base, scale, window,
// mapping); the hit areas are rebuilt at every paint in cell coordinates.
// On the screen a paint copies the parts that stay put from a picture kept
// in CSeriesPaintCache and draws only the curve and the markers.
// Measuring (the detail row's height) runs the same layout without a
// painter. User-interface thread only.

#include <QFont>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/FirstArrivalPick.h"
#include "views/GridCellDetail.h"
#include "views/SensitiveArea.h"
#include "views/SeriesAnalysis.h"
#include "views/SeriesTextCache.h"
#include "views/SeriesPaintCache.h"
#include "views/SeriesWindow.h"

class CSonarkDoc;
class QFontMetrics;

/// What the cell asks of the page around it; each may be left empty.
struct SSeriesHooks {
    /// The document's auto-scale flag (the live view's check box); none: off.
    std::function<bool()> autoScale;
    /// The comment dialog: the edited text, or nullopt when cancelled.
    std::function<std::optional<QString>(const QString& comment)> editComment;
    /// The E-modulus unit popup at a global point: the chosen unit, or nullopt.
    std::function<std::optional<int>(QPoint globalPos)> chooseEModulusUnit;
    /// The density value was clicked (object index); the density dialog's place.
    std::function<void(int objectIndex)> densityClicked;
    /// Select the main rows of these objects (the second may be -1).
    std::function<void(int objectIndex, int linkedIndex)> selectObjects;
    /// After every click: the Time 1 bars rescaled and the grid repainted.
    std::function<void()> afterClick;
    /// Whether the suggested first arrival (AIC) is shown and offered; none: shown.
    std::function<bool()> suggestFirstArrival;
};

/// Ids of the cell's hit areas.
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

class CGridCellSeries : public CGridCellDetail {
public:
    static constexpr int kMinWidth = 800;
    static constexpr int kCurveHeight = 300;
    static constexpr int kMargin = 10;
    /// Pixels the thumb moves per arrow and per track press.
    static constexpr int kArrowStep = 1;
    static constexpr int kTrackStep = 10;
    /// Milliseconds between repeats while an arrow or the track is held.
    static constexpr int kRepeatMs = 40;

    /// `doc` is the document the cell's object lives in (edited through its
    /// setters); it must outlive the cell.
    CGridCellSeries(CSonarkDoc& doc, SSeriesHooks hooks);

    QSize Extent(const QFontMetrics& metrics, const SCellPaint& cell) const override;
    bool OnMouseDown(const SCellMouse& mouse) override;
    void OnMouseMove(const SCellMouse& mouse) override;
    void OnMouseUp(const SCellMouse& mouse) override;
    void OnClick(const SCellMouse& mouse) override;
    Qt::CursorShape CursorFor(const SCellMouse& mouse) override;
    void OnMouseLeave(CGridCtrl* grid, int row, int col) override;

    // --- state, for the page and for tests ------------------------------------
    int ZoomX() const { return zoomX_; }
    int ZoomY() const { return zoomY_; }
    void SetZoom(int x, int y);
    const SSeriesView& View() const { return view_; }
    const CSensitiveArea& Areas() const { return areas_; }
    int HoveredArea() const { return hovered_; }
    /// The plot mapping of the last paint (cell coordinates).
    const SSeriesMapping& Mapping() const { return mapping_; }
    /// The scroll bar of the last paint; nullopt when none was shown.
    const std::optional<SSeriesScrollBar>& ScrollBar() const { return scrollBar_; }
    /// The centre of hit area `id` as painted last (cell coordinates); nullopt when absent.
    std::optional<QPoint> AreaCentre(int id) const;

    /// The content's height at `width` (measuring mode, no painting).
    int MeasureContent(int width) const override;

    // --- the suggested first arrival (GridCellSeriesPick.cpp) ---------------------
    /// The suggestion is switched on: its marker, its line in the settings
    /// panel and its command show.
    bool SuggestsFirstArrival() const;
    /// The AIC pick of the bound object; none when switched off, unbound or
    /// without a signal to pick in.
    std::optional<SFirstArrivalPick> SuggestedFirstArrival() const;
    /// True when `cellPoint` lies in the curve area of the last paint.
    bool InCurveArea(QPoint cellPoint) const;
    /// Sets Time 1 to the suggested first arrival as dragging t1 does (the
    /// linked object's Time 2 follows); false when there is none.
    bool UseSuggestedTime1();

protected:
    void DrawContent(QPainter& painter, const SCellPaint& cell) override;
    bool CoversBackground(const QPainter& painter, const SCellPaint& cell) const override;

private:
    struct SFonts;
    struct SContext;

    struct SCurveLayout;

    // Drawing (GridCellSeriesDraw.cpp).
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
    /// The visible samples mapped to pixels through mapping_.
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
    /// The key of the cached picture for this paint.
    SSeriesPaintKey PaintKey(const QPainter& painter, const SContext& c, const SCellPaint& cell) const;
    /// The suggested first arrival's thin marker with its label (GridCellSeriesPick.cpp).
    void DrawPickMarker(QPainter& painter, const SContext& c, QRect plot) const;
    /// Time 1 of object k through the document, with the linked object's Time 2.
    void SetTime1Following(int k, std::uint32_t time1);
    /// Moves the dragged marker to the mouse (through the document's
    /// setters; never while painting). True when an object changed.
    bool ApplyDrags();
    // Panels (GridCellSeriesPanels.cpp); a null painter only measures (and
    // registers no hit areas). Each returns its size.
    QSize SettingsPanel(QPainter* painter, const SContext& c, QPoint at) const;
    QSize PoissonPanel(QPainter* painter, CSensitiveArea* areas, const SContext& c, QPoint at) const;
    QSize CommentPanel(QPainter* painter, CSensitiveArea* areas, const SContext& c, QPoint at, int wrapWidth) const;
    /// The panels right of the curve (at `curveWidth`); the content height.
    int LayoutPanels(QPainter* painter, CSensitiveArea* areas, const SContext& c, int width, int curveWidth) const;

    SContext Context(const QFont& base) const;
    /// The bound object's analysis, kept while its values stay (GridCellSeriesPick.cpp).
    const SSeriesAnalysis& Analysis() const;
    void Repaint(CGridCtrl* grid, int row, int col) const;
    void Repeat(const SCellMouse& mouse);
    void MoveThumb(int pixels);
    void AfterEdit(bool refreshRows) const;
    int LinkedIndex() const;

    CSonarkDoc& doc_;
    SSeriesHooks hooks_;
    int zoomX_ = 0;
    int zoomY_ = 0;
    SSeriesView view_;
    SSeriesMapping mapping_;
    std::optional<SSeriesScrollBar> scrollBar_;
    QRect curveArea_;  // of the last paint; empty without a waveform
    CSensitiveArea areas_;
    int hovered_ = saNone;
    // Drags: the mouse position while a marker is dragged.
    std::optional<QPoint> drag1_;
    std::optional<QPoint> drag2_;
    bool dragging1_ = false;
    bool dragging2_ = false;
    bool ctrlDrag_ = false;
    bool thumbDragging_ = false;
    int grabOffset_ = 0;
    bool held_ = false;  // an arrow or the track is held
    std::optional<QFont> font_;
    const SCellPaint* paint_ = nullptr;  // the paint under way
    CSeriesPaintCache cache_;
    mutable CSeriesAnalysisMemo analysis_;  // the bound object's levels and pick
    mutable CSeriesTextCache texts_;        // the markers' texts, laid out
    SMarkerTexts markerTexts_[2];           // t1's and t2's
};
