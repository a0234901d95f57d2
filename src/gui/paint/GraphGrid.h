#pragma once
// CGraphGrid: the frame of a two-dimensional plot, drawn through a QPainter
// so that the same code serves the screen, pictures and the printer: axis
// lines on up to four sides, zero lines, major and minor ticks, labels with
// units (optionally rotated), titles and grid lines; and the mapping between
// values and pixels with which the caller then draws its content.
//
//   TPlotSettings s;                     // rect, ranges, titles, flags
//   CGraphGrid::AutoScale(s, painter, false, false);
//   CGraphGrid frame;
//   frame.SetSettings(s, painter);
//   frame.Draw(painter);
//   ... painter.drawPolyline(points at frame.XToPixelF(t), frame.YToPixelF(v)) ...
//
// The arithmetic lives in PlotScale, PlotLayout and PlotAutoScale (no
// window needed); this class adds fonts, pens and drawing. Use it on the
// thread that owns the painter; a frame is not shared between threads.

#include "gui/paint/PlotLayout.h"
#include "gui/paint/PlotScale.h"
#include "gui/paint/PlotSettings.h"

#include <QFont>

#include <optional>
#include <string>

class IGraphGridLabels;
class QPainter;
class QPaintDevice;

class CGraphGrid {
public:
    /// Copies the settings and lays the frame out with its font (the painter's
    /// font at the frame's first use) and the painter's pen width.
    void SetSettings(const TPlotSettings& settings, QPainter& painter);
    const TPlotSettings& Settings() const { return settings_; }

    /// Lays out again and draws, in this order: grid lines, top side, bottom
    /// side, horizontal zero line, left side, right side, vertical zero line.
    /// Lines and text take the painter's pen; grid lines a solid pen of the
    /// same width in gridColour. Leaves the painter's state as it was.
    void Draw(QPainter& painter);

    /// Sets both axes' steps, minor steps and formats from the first
    /// estimate only (no painter needed).
    static void EstimateSteps(TPlotSettings& settings);
    /// Chooses both axes' steps, minor steps and formats for the room the
    /// painter's font gives the labels; optionally widens the ranges to
    /// whole steps.
    static void AutoScale(TPlotSettings& settings, QPainter& painter, bool widenX, bool widenY);

    /// The label callback, not owned (null: none). Takes effect at the next
    /// layout.
    void SetLabelCallback(IGraphGridLabels* labels) { labels_ = labels; }
    /// A label as drawn: format, unit and the callback of its side.
    std::u16string LabelText(NPlotSide side, double value) const;

    // The mapping of the last layout.
    int XToPixel(double x) const { return mapping_.XToPixel(x); }
    int YToPixel(double y) const { return mapping_.YToPixel(y); }
    double XToPixelF(double x) const { return mapping_.XToPixelF(x); }
    double YToPixelF(double y) const { return mapping_.YToPixelF(y); }
    double PixelToX(double px) const { return mapping_.PixelToX(px); }
    double PixelToY(double py) const { return mapping_.PixelToY(py); }
    const SPlotMapping& Mapping() const { return mapping_; }

    const SPlotRect& PlotRect() const { return layout_.plot; }
    const SPlotRect& OuterRect() const { return layout_.outer; }
    const SPlotLayout& Layout() const { return layout_; }

private:
    void UpdateLayout(QPainter& painter);
    void DrawGridLines(QPainter& painter) const;
    void DrawSide(QPainter& painter, NPlotSide side) const;
    void DrawLabels(QPainter& painter, NPlotSide side) const;
    void DrawTitle(QPainter& painter, NPlotSide side) const;
    void DrawHorizontalZero(QPainter& painter) const;
    void DrawVerticalZero(QPainter& painter) const;

    TPlotSettings settings_;
    SPlotLayout layout_;
    SPlotMapping mapping_;
    std::optional<QFont> font_;
    int penWidth_ = 1;
    IGraphGridLabels* labels_ = nullptr;
};
