#pragma once
// CGridCellSeries: the waveform cell of an object's expanded detail row.
// It shows the object's CWaveformFigure (the curve with the markers t1 and
// t2, zoom controls, the scroll bar when zoomed in, and the panels with the
// instrument's settings, the Poisson's ratio and E-modulus values and the
// comment) and handles the mouse: several texts are clickable, the markers
// are dragged, which moves Time 1 (and the linked object's Time 2) or
// Time 2 through the document's setters.
//
// The figure (made when the cell is first measured, drawn or asked about)
// keeps the zoom, the visible window and the hit areas of its
// last paint (cell coordinates); this cell tells it the hover and the
// drags. Measuring (the detail row's height) runs the figure's layout
// without a painter. User-interface thread only.

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "data/FirstArrivalPick.h"
#include "gui/grid/GridCellDetail.h"
#include "gui/paint/WaveformFigure.h"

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

class CGridCellSeries : public CGridCellDetail {
public:
    static constexpr int kMinWidth = CWaveformFigure::kMinWidth;
    static constexpr int kCurveHeight = CWaveformFigure::kCurveHeight;
    static constexpr int kMargin = CWaveformFigure::kMargin;
    /// Pixels the thumb moves per arrow and per track press.
    static constexpr int kArrowStep = 1;
    static constexpr int kTrackStep = 10;
    /// Milliseconds between repeats while an arrow or the track is held.
    static constexpr int kRepeatMs = 40;

    /// `doc` is the document the cell's object lives in (edited through its
    /// setters); it must outlive the cell. The cells of a page share their hooks.
    CGridCellSeries(CSonarkDoc& doc, std::shared_ptr<const SSeriesHooks> hooks);
    CGridCellSeries(CSonarkDoc& doc, SSeriesHooks hooks);

    QSize Extent(const QFontMetrics& metrics, const SCellPaint& cell) const override;
    bool OnMouseDown(const SCellMouse& mouse) override;
    void OnMouseMove(const SCellMouse& mouse) override;
    void OnMouseUp(const SCellMouse& mouse) override;
    void OnClick(const SCellMouse& mouse) override;
    Qt::CursorShape CursorFor(const SCellMouse& mouse) override;
    void OnMouseLeave(CGridCtrl* grid, int row, int col) override;

    // --- state, for the page and for tests ------------------------------------
    int ZoomX() const { return Figure().ZoomX(); }
    int ZoomY() const { return Figure().ZoomY(); }
    void SetZoom(int x, int y) { Figure().SetZoom(x, y); }
    const SSeriesView& View() const { return Figure().View(); }
    const CSensitiveArea& Areas() const { return Figure().Areas(); }
    int HoveredArea() const { return Figure().HoveredArea(); }
    /// The plot mapping of the last paint (cell coordinates).
    const SSeriesMapping& Mapping() const { return Figure().Mapping(); }
    /// The scroll bar of the last paint; nullopt when none was shown.
    const std::optional<SSeriesScrollBar>& ScrollBar() const { return Figure().ScrollBar(); }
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
    bool InCurveArea(QPoint cellPoint) const { return Figure().InCurveArea(cellPoint); }
    /// Sets Time 1 to the suggested first arrival as dragging t1 does (the
    /// linked object's Time 2 follows); false when there is none.
    bool UseSuggestedTime1();

protected:
    void DrawContent(QPainter& painter, const SCellPaint& cell) override;
    bool CoversBackground(const QPainter& painter, const SCellPaint& cell) const override;

private:
    /// Whether the cell's object can be drawn: bound to this cell's document and still there.
    bool Drawable() const;
    /// Time 1 of object k through the document, with the linked object's Time 2.
    void SetTime1Following(int k, std::uint32_t time1);
    /// Moves the dragged marker to the mouse (through the document's
    /// setters; never while painting). True when an object changed.
    bool ApplyDrags();
    void Repaint(CGridCtrl* grid, int row, int col) const;
    void Repeat(const SCellMouse& mouse);
    void AfterEdit(bool refreshRows) const;
    /// After a paint whose window moved under a dragged marker: the marker moves on with it.
    void FollowDragAfterPaint(const SCellPaint& cell);

    // What the mouse does with the figure.
    struct SPointer {
        std::optional<QPoint> drag1;  // the mouse position while a marker is dragged
        std::optional<QPoint> drag2;
        bool dragging1 = false;
        bool dragging2 = false;
        bool ctrlDrag = false;
        bool thumbDragging = false;
        int grabOffset = 0;
        bool held = false;  // an arrow or the track is held
    };
    struct SLive {
        CWaveformFigure figure;
        SPointer pointer;
    };
    /// The figure and the pointer's state, made at their first use: a
    /// project has a cell per object, and most are never expanded.
    SLive& Live() const;
    CWaveformFigure& Figure() const { return Live().figure; }
    SPointer& Pointer() const { return Live().pointer; }

    CSonarkDoc& doc_;
    std::shared_ptr<const SSeriesHooks> hooks_;
    mutable std::unique_ptr<SLive> live_;
};
