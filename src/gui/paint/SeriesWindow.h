#pragma once
// The arithmetic of the waveform cell, without a window: the time base of
// an object's samples, the amplitude range, the mapping between times,
// amplitudes and pixels, the visible window with its scroll bar, and the
// thinning of a polyline to the pixel columns it covers. The cell
// (CGridCellSeries) keeps an SSeriesView and walks these functions at every
// paint; tests call them directly.

#include <cstdint>
#include <span>
#include <vector>

#include <QPointF>
#include <QRect>

/// Zoom index 0..3 -> factor 1, 4, 8, 16.
int SeriesZoomFactor(int index);
/// The next zoom index of a click (3 -> 0).
int NextSeriesZoom(int index);

/// Where the samples of an object lie in time (µs).
struct SSeriesTimeBase {
    double dt = 0;   // µs per sample
    int count = 0;   // N, widened when the pre-trigger part is longer than the waveform
    int k0 = 0;      // samples before time zero
    double t0 = 0;   // time of the first sample (<= 0)
    int range = 0;   // R: whole µs of N samples

    /// The time at which sample k0 + i is shown.
    double TimeOf(int i) const { return i * dt + (k0 * dt + t0); }
    /// V: whole µs visible at zoom `index`.
    int Window(int zoomIndex) const;
};
/// `samplingRate` in kHz (0: no time base), `offset` the pre-trigger offset in 0.01 µs.
SSeriesTimeBase SeriesTimeBase(int samplingRate, int sampleCount, int offset);

/// Y of the amplitude range ±Y (%): the zoom's, or with `autoScale` the
/// signal's own extent around the zero line; never below 5.
int SeriesAmplitudeRange(int zoomIndex, bool autoScale, int zero, int minimum, int maximum);
/// A sample in % of the zero line, negated when the first arrival falls.
inline double SeriesAmplitude(double sample, int zero, bool falling)
{
    if (zero == 0) return 0;
    const double v = (sample - zero) * 100.0 / zero;
    return falling ? -v : v;
}
/// The amplitude at time `t`, interpolated between the two samples around it.
double SeriesAmplitudeAt(std::span<const std::uint16_t> samples, const SSeriesTimeBase& base, double t,
                         int zero, bool falling);
/// A dragged marker's time at plot pixel time `t`: 0.1 µs steps within [0, N·dt].
double SeriesMarkerTime(double t, const SSeriesTimeBase& base);
/// Where a marker's amplitude text starts: `gap` right of the marker line,
/// or left of it when it would run past the plot's right edge `right`
/// (the caller then moves it below the dimension line).
int SeriesMarkerTextLeft(int markerX, int textWidth, int gap, int right);

/// Times and amplitudes to pixels of the plot rectangle and back.
struct SSeriesMapping {
    double left = 0, top = 0, right = 0, bottom = 0;
    double start = 0, end = 1;  // S, E (µs)
    double range = 100;         // Y (%)

    double X(double t) const { return (right - left + 0.1) / (end - start) * (t - start) + left + 0.5; }
    double Y(double v) const { return bottom - (bottom - top + 0.1) / (2 * range) * (v + range) + 0.5; }
    double Time(double x) const { return start + (x - left) * (end - start) / (right - left + 0.1); }
};

/// The scroll bar's parts below the plot.
struct SSeriesScrollBar {
    QRect strip;
    QRect leftArrow;
    QRect rightArrow;
    int trackStart = 0;  // thumb x at offset 0
    int track = 0;       // L: thumb offsets 0..L
    int thumbWidth = 0;

    QRect Thumb(int offset) const;
    QRect TrackLeftOf(int offset) const;
    QRect TrackRightOf(int offset) const;
};
/// The bar from `left` to `right` at `top`, `height` high, with arrows and a
/// thumb `arrowWidth` and `thumbWidth` wide.
SSeriesScrollBar SeriesScrollBar(int left, int right, int top, int height, int arrowWidth, int thumbWidth);

/// What the cell keeps of its visible window between paints.
struct SSeriesView {
    double start = 0;  // S (µs)
    double end = 0;    // E
    double lastT1 = 0;
    double lastT2 = 0;
    int thumb = 0;
    int lastThumb = 0;
    int lastZoom = -1;  // -1: never painted, which counts as a zoom change
    bool reset = false;
};

/// What one paint tells the window.
struct SSeriesViewInput {
    int range = 0;   // R
    int window = 0;  // V
    int zoom = 0;    // horizontal zoom index
    double t1 = 0;
    double t2 = 0;
    bool dragging1 = false;
    bool dragging2 = false;
    bool thumbDragged = false;
    int track = 0;   // L; 0 without a scroll bar
};

/// The window rules of one paint: re-centring on t1 at a zoom change or a
/// reset, the edge scrolling of a dragged marker, the thumb's movement and
/// the clamping to the range. Updates `view` (start, end, thumb and the
/// values remembered for the next paint).
void UpdateSeriesView(SSeriesView& view, const SSeriesViewInput& in);
/// µs per thumb pixel (M); 0 without a track.
double SeriesThumbScale(int range, int window, int track);
