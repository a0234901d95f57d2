#pragma once
// CSeriesPaintCache: what a waveform cell's paint can reuse from the paint
// before: a picture of the parts that stay put while the markers are drawn
// again (background, frame, axes, labels, zoom controls, scroll bar,
// panels, the curve) and the hit areas registered while it was drawn.
// All of it belongs to one key (SSeriesPaintKey)
// of everything the picture shows; a paint with another key draws it anew.
// Beside it, the plot frames laid out by the last paints (laying out
// measures every axis label), found again by what they were laid out for.
//
// Only a raster paint through a whole-pixel translation (at the device's
// pixel ratio) with an opaque background uses it: printing and graphic
// export keep drawing vectors. User-interface thread only.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Object.h"
#include "gui/paint/GraphGrid.h"
#include "gui/paint/PicturePieces.h"
#include "gui/paint/SensitiveArea.h"

class QPainter;

/// What the cached picture depends on besides the object's values.
struct SSeriesPaintKey {
    // The target.
    QSize size;  // the cell, logical pixels
    qreal ratio = 1;
    int dpiX = 0;
    int dpiY = 0;
    QImage::Format format = QImage::Format_Invalid;
    QColor back;
    QColor fore;
    QFont font;
    // The cell's state.
    int zoomX = 0;
    int zoomY = 0;
    double start = 0;
    double end = 0;
    int thumb = 0;
    QRect plot;      // the plot frame's inner rectangle
    QRect scrollBar; // its strip (empty: none); it follows the labels of the paint before
    int hovered = 0;
    int amplitudeRange = 0;
    // What the panels and the frame show.
    int linkedId = -1;
    QString language;  // a text of the active string table: a switch of language draws anew
    bool suggest = false;  // the suggested first arrival's line in the settings panel is switched on
    // What the curve is drawn from besides the samples (the document's Lab+ flag decides them).
    int zeroLevel = 0;
    bool falling = false;

    friend bool operator==(const SSeriesPaintKey& a, const SSeriesPaintKey& b);
};

/// Whether two objects hold the same values, field by field (waveform included).
bool SameObjectValues(const TObject& a, const TObject& b);


/// What a plot frame of the waveform cell is laid out for.
struct SSeriesLayoutKey {
    SPlotRect rect;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    std::u16string xTitle;
    std::u16string yTitle;
    QFont font;
    int dpiX = 0;
    int dpiY = 0;

    friend bool operator==(const SSeriesLayoutKey&, const SSeriesLayoutKey&) = default;
};

class CSeriesPaintCache {
public:
    /// Whether a paint through `painter` onto a `back` background can use a
    /// cached picture: raster, translated by whole device pixels, opaque.
    static bool Usable(const QPainter& painter, const QColor& back);
    /// The key's target part for a paint through `painter`.
    static SSeriesPaintKey TargetKey(const QPainter& painter, QSize size, const QColor& back, const QColor& fore);

    /// Whether the cache holds the picture of `key` and of `object`'s values.
    bool Holds(const SSeriesPaintKey& key, const TObject& object) const
    {
        return key_ && *key_ == key && SameObjectValues(object_, object);
    }
    /// Draws the picture of `key` and `object` anew: `draw` paints it in cell coordinates
    /// on the key's background, with the state of `like` (font, pen, brush,
    /// hints), registering its hit areas in `areas` (cleared first).
    void Redraw(SSeriesPaintKey key, const TObject& object, const QPainter& like, CSensitiveArea& areas,
                const std::function<void(QPainter&)>& draw);
    /// Copies the picture to `painter` at the cell's origin and its hit areas
    /// to `areas`. The picture is cut into plain and detailed pieces at its
    /// second paint: one drawn anew at every paint (a zoom, a drag) is
    /// copied whole and never cut.
    void Paint(QPainter& painter, CSensitiveArea& areas);
    /// Forgets the picture (the next paint draws it anew).
    void Clear();

    /// The plot frame laid out for `key` by a recent paint; null when none.
    const CGraphGrid* FindLayout(const SSeriesLayoutKey& key) const;
    /// Keeps `grid`, laid out for `key` (the last few only).
    void KeepLayout(SSeriesLayoutKey key, const CGraphGrid& grid);

private:
    std::optional<SSeriesPaintKey> key_;
    TObject object_;
    QImage picture_;
    std::vector<SPicturePiece> pieces_;  // the picture cut for copying; empty: copied whole
    int paints_ = 0;                     // of this picture
    CSensitiveArea areas_;
    std::vector<std::pair<SSeriesLayoutKey, CGraphGrid>> layouts_;
};
