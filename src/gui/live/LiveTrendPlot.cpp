/*
 * Draws a trend of readings against time. AddPoint collects points of one quantity, and paintEvent
 * derives the axis ranges with TrendRanges. CGraphGrid then scales and draws the grid, and the
 * points are drawn joined by a line.
 */
#include "gui/live/LiveTrendPlot.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "gui/paint/GraphGrid.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

void TrendRanges(const std::vector<STrendPoint>& points, TPlotSettings& s)
{
    // The time axis always starts at 0 and spans at least 10 s, growing to the largest seconds
    // among the points.
    s.xMin = 0;
    s.xMax = 10;
    if (points.empty()) {
        s.yMin = 0;
        s.yMax = 1;
        return;
    }
    double low = points.front().value;
    double high = low;
    for (const STrendPoint& p : points) {
        s.xMax = std::max(s.xMax, p.seconds);
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    // Ten percent of the spread is added on both sides, so values 3 to 13 give 2 to 14. Flat data
    // takes a tenth of its size, at least 1: all 50 give 45 to 55, and all 0 give -1 to 1.
    const double room = high > low ? (high - low) / 10.0 : std::max(std::abs(high) / 10.0, 1.0);
    s.yMin = low - room;
    s.yMax = high + room;
}

CLiveTrendPlot::CLiveTrendPlot(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(LoadString(StringId::trendTitle));
}

void CLiveTrendPlot::Clear(bool imperial)
{
    points_.clear();
    imperial_ = imperial;
    // A cleared plot labels its axis as velocity until the first point sets the kind.
    velocity_ = true;
    update();
}

void CLiveTrendPlot::AddPoint(double seconds, double value, bool isVelocity)
{
    if (points_.empty()) velocity_ = isVelocity;
    // A plot mixes no quantities: a reading of the other kind starts it afresh.
    if (isVelocity != velocity_) {
        points_.clear();
        velocity_ = isVelocity;
    }
    points_.push_back({seconds, value});
    update();
}

void CLiveTrendPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    painter.setFont(font);
    TPlotSettings s;
    s.rect = {2, 2, width() - 3, height() - 3};
    TrendRanges(points_, s);
    s.xTitle = Strings::Load(StringId::trendTime) + u" [" + Strings::Load(StringId::trendSeconds) + u"]";
    const int unit = velocity_ ? (imperial_ ? StringId::liveFootPerSecond : StringId::liveMetrePerSecond)
                               : StringId::liveMicroseconds;
    s.yTitle =
        Strings::Load(velocity_ ? StringId::trendVelocity : StringId::trendTime1) + u" [" + Strings::Load(unit) + u"]";
    s.topFlags = plotAxisLine;
    s.rightFlags = plotAxisLine;
    // Scaling happens before SetSettings, so the grid and its pixel mapping use the scaled ranges.
    CGraphGrid::AutoScale(s, painter, false, true);
    CGraphGrid frame;
    frame.SetSettings(s, painter);
    frame.Draw(painter);
    // An empty plot still shows its frame and titles.
    if (points_.empty()) return;
    QPolygonF line;
    for (const STrendPoint& p : points_) line << QPointF(frame.XToPixelF(p.seconds), frame.YToPixelF(p.value));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 90, 200), 1.5));
    painter.drawPolyline(line);
    painter.setBrush(QColor(0, 90, 200));
    for (const QPointF& p : line) painter.drawEllipse(p, 2.0, 2.0);
}
