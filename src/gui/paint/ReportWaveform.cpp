/*
 * Draws one object's waveform as a report figure: a plot frame from -amplitude to +amplitude, the
 * trace clipped to the plot, vertical markers for Time 1 and the suggestion, and a legend of line
 * samples under the frame. ReportWaveformLegend decides whether the suggestion gets an entry, and
 * DrawReportWaveform reuses that decision for its dashed marker, so figure and legend match.
 * ReportWaveformHeight gives the height that DrawReportWaveform fills.
 */
#include "gui/paint/ReportWaveform.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Text.h"
#include "data/Object.h"
#include "gui/paint/GraphGrid.h"
#include "gui/paint/QtText.h"
#include "gui/paint/SeriesAnalysis.h"
#include "gui/paint/SeriesWindow.h"
#include "resources/StringIds.h"

namespace {

const QColor kTrace(0, 70, 160);
const QColor kTime1(200, 30, 30);
const QColor kPick(0, 120, 60);
// A width of 1000 gives a plot 360 high. ReportWaveformHeight and DrawReportWaveform both use
// this, so the reserved and the drawn height agree.
constexpr double kPlotShare = 0.36;  // the plot's height in parts of its width
constexpr int kLegendSwatch = 24;

// Formats string `id` with one number, a time in microseconds.
QString LegendText(int id, double microseconds)
{
    return ToQString(Text::Format(FromQString(LoadString(id)), {microseconds}));
}

// The legend entry's line sample, then its text.
int DrawLegendEntry(QPainter& p, QPoint at, const QString& text, const QPen& pen)
{
    const QFontMetrics fm = p.fontMetrics();
    // The line sample sits half a line down and the text's baseline one ascent down, so both share
    // one line.
    const int y = at.y() + fm.height() / 2;
    p.save();
    p.setPen(pen);
    p.drawLine(at.x(), y, at.x() + kLegendSwatch, y);
    p.restore();
    const int textX = at.x() + kLegendSwatch + fm.averageCharWidth();
    p.drawText(QPoint(textX, at.y() + fm.ascent()), text);
    return textX + fm.horizontalAdvance(text);
}

}  // namespace

SReportWaveformLegend ReportWaveformLegend(const TObject& object, const std::optional<SFirstArrivalPick>& pick)
{
    SReportWaveformLegend legend{LegendText(StringId::reportTime1Legend, object.time1 / 100.0), std::nullopt};
    // One sample apart is the same arrival: the suggestion adds nothing.
    const double samplePeriod = object.samplingRate > 0 ? 100000.0 / object.samplingRate : 0.0;  // 0.01 µs
    // A rate of 1000 gives a period of 100 units, so a pick at 4150 next to Time 1 at 4100 adds no
    // entry. A rate of 0 gives 0, so any difference adds one.
    if (pick && std::abs(static_cast<double>(pick->time1) - object.time1) > samplePeriod)
        legend.aic = LegendText(StringId::reportAicLegend, pick->time1 / 100.0);
    return legend;
}

int ReportWaveformHeight(const QFontMetrics& fm, int width)
{
    // Width 1000 with a 20-pixel font: 360 + 40 + 10 = 410.
    return static_cast<int>(std::lround(width * kPlotShare)) + 2 * fm.height() + fm.height() / 2;
}

void DrawReportWaveform(QPainter& p, const TObject& o, bool extended, QRect rect, const QFont& font)
{
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    const SSeriesAnalysis a = AnalyzeSeries(o, extended, true);
    const SSeriesTimeBase base = SeriesTimeBase(o.samplingRate, o.sampleCount, o.calibrationOffset);
    const int plotHeight = static_cast<int>(std::lround(rect.width() * kPlotShare));

    TPlotSettings s;
    s.rect = {rect.left(), rect.top(), rect.right(), rect.top() + plotHeight};
    const int amplitude = SeriesAmplitudeRange(0, true, a.levels.zeroLevel, a.levels.minimum, a.levels.maximum);
    s.xMin = base.TimeOf(0);
    // The index is at least 1 and the range at least 1 wide, so a series of one sample still has a
    // nonzero x range.
    s.xMax = std::max(base.TimeOf(std::max(base.count - base.k0 - 1, 1)), s.xMin + 1.0);
    s.yMin = -amplitude;
    s.yMax = amplitude;
    s.xTitle = FromQString(LoadString(StringId::timeAxisTitle));
    s.yTitle = FromQString(LoadString(StringId::amplitudeAxisTitle));
    s.topFlags = s.rightFlags = 0x1;  // a closed frame, no labels
    // Bottom: axis line, major ticks both ways, labels and title. Left: the same with the title
    // rotated. No side has minor ticks.
    s.bottomFlags = 0xA7;
    s.leftFlags = 0x1A7;
    // The horizontal zero line gets its line and major ticks; no vertical zero line is drawn.
    s.hZeroFlags = 0x7;
    s.vZeroFlags = 0;
    s.hGrid = 1;
    s.vGrid = 1;
    s.gridColour = {220, 220, 220};
    // Scales `s` on this painter before SetSettings takes its copy.
    CGraphGrid::AutoScale(s, p, false, false);
    CGraphGrid grid;
    grid.SetSettings(s, p);
    grid.Draw(p);
    const SPlotRect& plot = grid.PlotRect();
    // One pixel wider and taller than the plot rectangle, so the right and bottom edge pixels stay
    // inside the clip.
    const QRectF box(QPointF(plot.left, plot.top), QPointF(plot.right + 1, plot.bottom + 1));

    p.save();
    p.setClipRect(box);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!o.waveform.empty() && base.dt > 0) {
        // The last index after k0 is bounded by the time base's count and by the stored samples;
        // when it is negative, no points are drawn.
        const int last = std::min(base.count - base.k0, static_cast<int>(o.waveform.size()) - base.k0) - 1;
        std::vector<QPointF> points;
        points.reserve(static_cast<std::size_t>(std::max(last + 1, 0)));
        for (int i = 0; i <= last; ++i) {
            const double v = SeriesAmplitude(o.waveform[static_cast<std::size_t>(base.k0 + i)], a.levels.zeroLevel,
                                             a.falling);
            points.emplace_back(grid.XToPixelF(base.TimeOf(i)), grid.YToPixelF(v));
        }
        p.setPen(QPen(kTrace, 1.0));
        if (!points.empty()) p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    const SReportWaveformLegend legend = ReportWaveformLegend(o, a.pick);
    const auto marker = [&](double microseconds, const QPen& pen) {
        const double x = grid.XToPixelF(microseconds);
        p.setPen(pen);
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    };
    const QPen time1Pen(kTime1, 1.5);
    const QPen pickPen(kPick, 1.5, Qt::DashLine);
    marker(o.time1 / 100.0, time1Pen);
    // a.pick is set wherever legend.aic is, because the entry is made only from a pick.
    if (legend.aic) marker(a.pick->time1 / 100.0, pickPen);
    // Ends the clip and antialiasing before the legend, which lies below the frame.
    p.restore();

    // The legend under the axis title: each entry on its own line.
    int y = grid.OuterRect().bottom + fm.height() / 2;
    DrawLegendEntry(p, {rect.left(), y}, legend.time1, time1Pen);
    if (legend.aic) DrawLegendEntry(p, {rect.left(), y + fm.height()}, *legend.aic, pickPen);
    p.restore();
}
