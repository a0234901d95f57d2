/*
 * Paints the curve editor's plot with free functions that draw into any painter, and wraps them in
 * a widget that hit-tests the unit label. PaintCurvePlot builds the grid from the content's range
 * and draws one polyline per rebound. It then draws the unit label and returns that label's
 * rectangle. The widget stores this rectangle at each paint, and hover and clicks test against it,
 * so they respond only after a first paint. SetContent stores a copy of the values and schedules a
 * repaint.
 */
#include "gui/dialogs/curves/CurvePlotView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <iterator>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/GraphGrid.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

const QColor kCurveColour(100, 100, 255);
const QColor kLabelColour(0, 0, 0);
const QColor kHoverColour(0, 102, 204);

// Both axes start at 0, and their upper ends come from CurvePlotRange for the given rebound.
TPlotSettings PlotSettings(const QRect& frame, const SCurvePlotContent& c, double rebound)
{
    const SCurvePlotRange range = CurvePlotRange(c.kind, c.coef, c.vMax, rebound);
    TPlotSettings s;
    s.rect = {frame.left(), frame.top(), frame.right(), frame.bottom()};
    s.xMin = 0;
    s.xMax = range.xMax;
    s.yMin = 0;
    s.yMax = range.yMax;
    s.xTitle = Strings::Load(StringId::curveVelocityTitle);
    // Clearing these bits leaves the left axis without a title; the unit label drawn above the
    // axis takes its place.
    s.leftFlags &= ~std::uint32_t(plotTitle | plotTitleRotated);
    s.gridColour = {210, 210, 210};
    return s;
}

}  // namespace

QRect CurvePlotFrameRect(const QRect& control)
{
    // For a 360 x 240 control at the origin, the frame spans (20, 30) to (299, 209).
    return control.adjusted(20, 30, -60, -30);
}

QRect PaintCurvePlot(QPainter& painter, const QRect& control, const SCurvePlotContent& c, bool hover)
{
    // Saved here and restored at the end, so the pen, clip, hints and font set below do not reach
    // the caller's painter.
    painter.save();
    painter.fillRect(control, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    // The axis range is computed for the last listed rebound, whatever the kind.
    const double lastRebound = kPlotRebounds[std::size(kPlotRebounds) - 1];
    TPlotSettings settings = PlotSettings(CurvePlotFrameRect(control), c, lastRebound);
    CGraphGrid::AutoScale(settings, painter, false, false);
    CGraphGrid frame;
    frame.SetSettings(settings, painter);
    frame.Draw(painter);

    // The curve(s), clipped to the plot rectangle.
    const SPlotRect& plot = frame.PlotRect();
    // Grown by one pixel on each side so that strokes lying on the frame's edges are not cut off.
    painter.setClipRect(QRect(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom)).adjusted(-1, -1, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCurveColour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    std::vector<double> rebounds{lastRebound};
    // SonReb draws one curve per listed rebound, in list order; every other kind draws one curve.
    if (c.kind == ctSonReb) rebounds.assign(std::begin(kPlotRebounds), std::end(kPlotRebounds));
    for (const double r : rebounds) {
        const std::vector<SCurvePoint> points = CurvePoints(c.kind, c.coef, c.vMin, c.vMax, r);
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(points.size()));
        for (const SCurvePoint& p : points) {
            // Non-finite values are skipped, so the line joins the nearest finite points around
            // them.
            if (!std::isfinite(p.f)) continue;
            // Values are capped at four times yMax to keep pixel coordinates bounded, and the clip
            // hides what lies above the frame. For example, with yMax 100, f = 1e9 is drawn as
            // 400.
            line << QPointF(frame.XToPixelF(p.v), frame.YToPixelF(std::min(p.f, settings.yMax * 4)));
        }
        painter.drawPolyline(line);
        if (c.kind == ctSonReb && !points.empty()) {
            painter.save();
            painter.setPen(kLabelColour);
            const QString label = ToQString(Text::Format(Strings::Load(StringId::curveReboundLabel), {int(r)}));
            // The label sits 50 velocity units to the right of vMax, level with the curve's last
            // point.
            painter.drawText(QPointF(frame.XToPixelF(c.vMax + 50.0), frame.YToPixelF(points.back().f)), label);
            painter.restore();
        }
    }
    painter.setClipping(false);

    // The unit label over the top of the y axis.
    const QString unit = QStringLiteral("[") + ToQString(StrengthUnitName(c.unit)) + QStringLiteral("]");
    const QFontMetrics metrics(painter.font());
    QRect label = metrics.boundingRect(unit).adjusted(-2, -1, 2, 1);
    // The label is centred on the y axis, one text line above the frame's top.
    label.moveCenter(QPoint(plot.left, plot.top - metrics.height()));
    // Keeps the label at least 2 pixels inside the control's left edge.
    label.moveLeft(std::max(label.left(), control.left() + 2));
    painter.setPen(hover ? kHoverColour : kLabelColour);
    QFont font = painter.font();
    font.setUnderline(hover);
    painter.setFont(font);
    painter.drawText(label, Qt::AlignCenter, unit);
    painter.restore();
    // The caller keeps this rectangle for hover and click tests.
    return label;
}

CCurvePlotView::CCurvePlotView(QWidget* parent) : QWidget(parent)
{
    NameControl(this, kControlId);
    // Without mouse tracking, moves with no button held would not reach mouseMoveEvent, and the
    // hover would not follow the pointer.
    setMouseTracking(true);
    setMinimumSize(360, 240);
}

void CCurvePlotView::SetContent(const SCurvePlotContent& content)
{
    content_ = content;
    update();
}

void CCurvePlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Refreshed at every paint so that the hit tests use the label's current position.
    unitLabel_ = PaintCurvePlot(painter, rect(), content_, hover_);
}

void CCurvePlotView::SetHover(bool hover)
{
    // An unchanged state causes neither a cursor change nor a repaint.
    if (hover == hover_) return;
    hover_ = hover;
    setCursor(hover ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Only the label's area, plus a 2-pixel border, is repainted for the colour and underline
    // change.
    update(unitLabel_.adjusted(-2, -2, 2, 2));
}

void CCurvePlotView::mouseMoveEvent(QMouseEvent* event)
{
    SetHover(unitLabel_.contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void CCurvePlotView::leaveEvent(QEvent* event)
{
    SetHover(false);
    QWidget::leaveEvent(event);
}

void CCurvePlotView::mousePressEvent(QMouseEvent* event)
{
    // A left click inside the label is consumed. Every other press goes on to QWidget.
    if (event->button() == Qt::LeftButton && unitLabel_.contains(event->position().toPoint())) {
        Q_EMIT unitLabelClicked();
        return;
    }
    QWidget::mousePressEvent(event);
}
