// The suggested first arrival in the waveform figure: its thin dashed
// marker labelled "AIC" (no hit area: it is not dragged).
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "data/SonarkDataOwner.h"
#include "data/SonarkDoc.h"
#include "gui/paint/QtText.h"
#include "gui/paint/SeriesPickMarker.h"
#include "gui/paint/WaveformFigure.h"
#include "gui/paint/WaveformFigureContext.h"
#include "resources/StringIds.h"

namespace {

// Horizontal gap, in pixels, passed to SeriesPickLabelLeft when it places the label.
constexpr int kLabelGap = 4;
// Padding of the white box around the label text: 2 on each side, and 1 (2 / 2 in integer
// division) above the text.
constexpr int kLabelPad = 2;

}  // namespace

bool CWaveformFigure::SuggestsFirstArrival() const
{
    // With no switch installed, first-arrival suggestion is on; otherwise the switch decides.
    return !switches_.suggestFirstArrival || switches_.suggestFirstArrival();
}

const SSeriesAnalysis& CWaveformFigure::Analysis(int index) const
{
    const CSonarkData& list = doc_.Objects();
    // A list without an owner counts as not extended.
    const bool extended = list.GetOwner() && list.GetOwner()->IsExtended();
    return analysis_.Of(list.At(index), extended, SuggestsFirstArrival());
}

std::optional<SFirstArrivalPick> CWaveformFigure::SuggestedFirstArrival(int index) const
{
    // Returns no pick when suggestion is off, without running the analysis.
    if (!SuggestsFirstArrival()) return std::nullopt;
    return Analysis(index).pick;
}

void CWaveformFigure::DrawPickMarker(QPainter& painter, const SContext& c, QRect plot) const
{
    // The marker is drawn only when there is a pick whose time lies within the view, ends
    // included.
    if (!c.pick || c.pick->timeUs < view_.start || c.pick->timeUs > view_.end) return;
    const int x = static_cast<int>(mapping_.X(c.pick->timeUs));
    // time1 is divided by 100 before it is clamped into the view, so 12345 becomes 123.45; the
    // clamp keeps t1X inside the plot even when time1 is off screen.
    const int t1X = static_cast<int>(mapping_.X(std::clamp(c.object.time1 / 100.0, view_.start, view_.end)));
    // Saved so that the pen and colour set below do not leak to later drawing.
    painter.save();
    painter.setPen(QPen(kPickMarkerColour, 1, Qt::DashLine));
    painter.drawLine(x, plot.top(), x, plot.bottom());

    // The label at the plot's foot, on a white ground over the curve.
    const QString label = LoadString(StringId::aicMarker);
    const QFontMetrics fm = painter.fontMetrics();
    const int width = texts_.Width(painter, label);
    const int left = SeriesPickLabelLeft(x, t1X, width, kLabelGap, plot.left(), plot.right());
    // The box spans from plot.bottom() - h - 4 down to plot.bottom() - 3, where h is the font
    // height, so it stops just above the plot's foot.
    const QRect box(left - kLabelPad, plot.bottom() - fm.height() - 2 * kLabelPad, width + 2 * kLabelPad,
                    fm.height() + kLabelPad);
    painter.fillRect(box, Qt::white);
    painter.setPen(kPickMarkerColour);
    // The baseline sits at the box top + 1 + ascent, so the glyphs fall inside the white box.
    texts_.Draw(painter, QPoint(left, box.top() + kLabelPad / 2 + fm.ascent()), label);
    painter.restore();
}
