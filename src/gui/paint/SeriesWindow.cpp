/*
 * Computes the waveform cell's window as free functions over plain structs. The time base turns a
 * sampling rate and a pre-trigger offset into µs per sample and a whole-µs range, and the
 * amplitude functions scale samples to percent of the zero line. The scroll-bar builder lays out
 * the arrows, track and thumb. Once per paint, UpdateSeriesView moves a stored SSeriesView from
 * that paint's input and records t1, t2, the zoom and the thumb, which its next call compares
 * against, so it must see the paints in order.
 */
#include "gui/paint/SeriesWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::array<int, 4> kZoomFactors{1, 4, 8, 16};
constexpr int kSmallestRange = 5;
// Within this share of the window from an edge a dragged marker scrolls the
// view, by the second share per paint.
constexpr double kEdgeShare = 0.08;
constexpr double kScrollShare = 0.02;

int ClampZoom(int index)
{
    // Any index outside 0..3 is pulled to the nearest end, so SeriesZoomFactor never reads past
    // the table.
    return std::clamp(index, 0, static_cast<int>(kZoomFactors.size()) - 1);
}

}  // namespace

int SeriesZoomFactor(int index)
{
    return kZoomFactors[static_cast<std::size_t>(ClampZoom(index))];
}

int NextSeriesZoom(int index)
{
    // Example: index 3 gives (3 + 1) % 4 = 0, back to factor 1; an index of 7 first clamps to 3,
    // then wraps to 0.
    return (ClampZoom(index) + 1) % static_cast<int>(kZoomFactors.size());
}

int SSeriesTimeBase::Window(int zoomIndex) const
{
    // At least a whole µs: a short record zoomed in would otherwise show an
    // empty window, and every time in it would map to the same pixel.
    const int window = static_cast<int>(count * dt / SeriesZoomFactor(zoomIndex));
    return count > 0 && dt > 0 ? std::max(window, 1) : window;
}

SSeriesTimeBase SeriesTimeBase(int samplingRate, int sampleCount, int offset)
{
    SSeriesTimeBase b;
    if (samplingRate <= 0) return b;
    // The rate is in kHz and dt in µs, e.g. 500 kHz gives 1000 / 500 = 2 µs per sample.
    b.dt = 1000.0 / samplingRate;
    b.count = std::max(sampleCount, 0);
    // The offset counts by magnitude in 0.01 µs: -250 gives 2.5 µs before zero, t0 = -2.5 and,
    // with dt 2, k0 = floor(1.25) = 1.
    const double before = std::abs(offset / 100.0);
    b.t0 = -before;
    b.k0 = static_cast<int>(std::floor(before / b.dt));
    // A pre-trigger part longer than the samples widens N past k0, so time zero still falls inside
    // the range.
    if (b.k0 > b.count) b.count = b.k0 + 2;
    b.range = b.count > 0 ? std::max(static_cast<int>(b.count * b.dt), 1) : 0;
    return b;
}

int SeriesAmplitudeRange(int zoomIndex, bool autoScale, int zero, int minimum, int maximum)
{
    int y = 100 / SeriesZoomFactor(zoomIndex);
    if (autoScale && zero > 0) {
        const int extent = std::max(std::abs(minimum - zero), std::abs(maximum - zero));
        // Auto scale uses the larger deviation from the zero line in percent, e.g. zero 2000,
        // minimum 1500 and maximum 2600 give extent 600 and y = 30.
        y = static_cast<int>(100.0 / zero * extent);
    }
    return std::max(y, kSmallestRange);
}

double SeriesAmplitudeAt(std::span<const std::uint16_t> samples, const SSeriesTimeBase& base, double t,
                         int zero, bool falling)
{
    if (samples.empty() || base.dt <= 0) return 0;
    const int last = static_cast<int>(samples.size()) - 1;
    const double pos = (t - base.t0) / base.dt;
    // Truncating and then clamping pos makes times before the first sample read sample 0 and times
    // past the end read the last sample, where s1 equals s.
    const int s = std::clamp(static_cast<int>(pos), 0, last);
    const int s1 = std::min(s + 1, last);
    const double frac = std::clamp(pos - s, 0.0, 1.0);
    const double value = samples[static_cast<std::size_t>(s)] +
                         (samples[static_cast<std::size_t>(s1)] - samples[static_cast<std::size_t>(s)]) * frac;
    return SeriesAmplitude(value, zero, falling);
}

double SeriesMarkerTime(double t, const SSeriesTimeBase& base)
{
    // Rounds to 0.1 µs steps, e.g. 12.34 becomes 12.3, then keeps the time within 0..N·dt.
    const double rounded = std::round(t * 10.0) / 10.0;
    return std::clamp(rounded, 0.0, base.count * base.dt);
}

int SeriesMarkerTextLeft(int markerX, int textWidth, int gap, int right)
{
    const int beside = markerX + gap;
    return beside + textWidth <= right ? beside : markerX - gap - textWidth;
}

QRect SSeriesScrollBar::Thumb(int offset) const
{
    return {trackStart + offset, strip.top(), thumbWidth, strip.height()};
}

QRect SSeriesScrollBar::TrackLeftOf(int offset) const
{
    const int left = leftArrow.right() + 1;
    return {left, strip.top(), std::max(trackStart + offset - left, 0), strip.height()};
}

QRect SSeriesScrollBar::TrackRightOf(int offset) const
{
    const int left = trackStart + offset + thumbWidth;
    return {left, strip.top(), std::max(rightArrow.left() - left, 0), strip.height()};
}

SSeriesScrollBar SeriesScrollBar(int left, int right, int top, int height, int arrowWidth, int thumbWidth)
{
    SSeriesScrollBar b;
    b.strip = QRect(QPoint(left, top), QPoint(right, top + height - 1));
    b.leftArrow = QRect(left, top, arrowWidth, height);
    b.rightArrow = QRect(right - arrowWidth + 1, top, arrowWidth, height);
    b.thumbWidth = thumbWidth;
    b.trackStart = b.leftArrow.right() + 1;
    // The track is what is left between the arrows after 2 pixels and the thumb, e.g. left 0,
    // right 199, arrows 16 and thumb 20 give trackStart 16, a right arrow at 184 and a track of
    // 184 - 2 - 20 - 16 = 146.
    b.track = std::max(b.rightArrow.left() - 2 - thumbWidth - b.trackStart, 0);
    return b;
}

double SeriesThumbScale(int range, int window, int track)
{
    // Example: range 1000, window 250 and track 150 give 5 µs per thumb pixel.
    return track > 0 ? static_cast<double>(range - window) / track : 0.0;
}

void UpdateSeriesView(SSeriesView& v, const SSeriesViewInput& in)
{
    const double window = in.window;
    const bool full = in.window >= in.range;
    const bool zoomChanged = in.zoom != v.lastZoom || v.reset;
    const bool moved1 = in.dragging1 && in.t1 != v.lastT1;
    const bool moved2 = in.dragging2 && in.t2 != v.lastT2;
    const double scale = SeriesThumbScale(in.range, in.window, in.track);

    // A zoom change or a reset centres the window on t1 and puts the thumb mid-track, unless the
    // window starts at or before 0.
    if (zoomChanged) {
        v.start = in.t1 - in.window / 2;
        v.thumb = v.start <= 0 ? 0 : in.track / 2;
        v.lastThumb = v.thumb;
    }
    if (full) v.start = 0;
    // A dragged marker within the edge share of the window's left edge scrolls the view back by
    // the scroll share; the clamp below stops it at 0.
    if ((moved1 && in.t1 - v.start < kEdgeShare * window) || (moved2 && in.t2 - v.start < kEdgeShare * window))
        v.start -= kScrollShare * window;
    v.start = std::max(v.start, 0.0);
    const double end = v.start + window;
    if (!full && ((moved1 && end - in.t1 < kEdgeShare * window) || (moved2 && end - in.t2 < kEdgeShare * window)))
        v.start += kScrollShare * window;

    // While a marker is dragged, the thumb follows its time change converted to pixels and
    // rounded, so the bar keeps pace with the edge scrolling.
    if (!in.thumbDragged && scale > 0 && (moved1 || moved2)) {
        const double dt = moved1 ? in.t1 - v.lastT1 : in.t2 - v.lastT2;
        const int step = static_cast<int>(0.5 + std::abs(dt) / scale);
        v.thumb += dt < 0 ? -step : step;
    }
    v.thumb = std::clamp(v.thumb, 0, std::max(in.track, 0));

    const bool markerDragged = in.dragging1 || in.dragging2;
    // The thumb moves the window only when no marker is dragged; a thumb pinned to either end
    // snaps the window to that end of the range.
    if (!markerDragged && !full && !zoomChanged) {
        v.start += (v.thumb - v.lastThumb) * scale;
        v.start = std::clamp(v.start, 0.0, static_cast<double>(in.range - in.window));
        if (v.thumb == 0) v.start = 0;
        else if (v.thumb == in.track) v.start = in.range - in.window;
    }

    // The end is clipped to the range and the start pulled back, so end - start stays the window
    // width.
    v.end = std::min(v.start + window, static_cast<double>(in.range));
    v.start = v.end - window;
    // These remembered values are what the next call compares t1, t2, the zoom and the thumb
    // against.
    v.lastThumb = v.thumb;
    v.lastZoom = in.zoom;
    v.reset = false;
    v.lastT1 = in.t1;
    v.lastT2 = in.t2;
}
