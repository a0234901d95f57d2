#include "gui/paint/GraphGrid.h"

#include "gui/paint/GraphGridLabels.h"
#include "gui/paint/KeptTextWidths.h"
#include "gui/paint/PlotAutoScale.h"
#include "gui/paint/QtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Text measured with a font on the painter's device (a printer's metrics
// differ from the screen's).
class CFontTextMetrics : public IPlotTextMetrics {
public:
    CFontTextMetrics(const QFont& font, QPaintDevice* device) : widths_(font, device) {}
    int TextWidth(std::u16string_view text) const override { return widths_.Width(ToQString(text)); }
    int TextHeight() const override { return widths_.Metrics().height(); }

private:
    CKeptTextWidths widths_;
};

int PenWidthOf(const QPainter& painter)
{
    return std::max(1, painter.pen().width());
}

// Far beyond any device, for the sides of a clip that must not cut.
constexpr int kFar = 1 << 24;

// Direction from the axis line into the plot, across the side.
int InwardOf(NPlotSide side)
{
    return side == NPlotSide::top || side == NPlotSide::left ? 1 : -1;
}

// Lines are axis-parallel and drawn as filled rectangles, so that they cover
// the same pixels on every device and at every pen width: a line of width w
// is centred on its row or column and includes both end points.
void FillLine(QPainter& painter, int x1, int y1, int x2, int y2, int width, const QBrush& brush)
{
    const int low = -(width - 1) / 2;
    const int high = low + width - 1;
    if (y1 == y2)
        painter.fillRect(QRect(QPoint(std::min(x1, x2), y1 + low), QPoint(std::max(x1, x2), y1 + high)), brush);
    else
        painter.fillRect(QRect(QPoint(x1 + low, std::min(y1, y2)), QPoint(x1 + high, std::max(y1, y2))), brush);
}

// The painter's pen as the frame uses it: its brush and its width (at least 1).
struct SFramePen {
    QBrush brush;
    int width = 1;
    bool visible = true;
};

SFramePen CurrentPen(const QPainter& painter)
{
    const QPen& pen = painter.pen();
    return {pen.brush(), std::max(1, pen.width()), pen.style() != Qt::NoPen};
}

// Solid, as wide as the painter's pen, in the grid colour.
SFramePen GridPen(const TPlotSettings& s, const QPainter& painter)
{
    return {QBrush(QColor(s.gridColour.r, s.gridColour.g, s.gridColour.b)), std::max(1, painter.pen().width()), true};
}

void DrawLine(QPainter& painter, const SFramePen& pen, int x1, int y1, int x2, int y2)
{
    if (pen.visible) FillLine(painter, x1, y1, x2, y2, pen.width, pen.brush);
}

// The line of a side or a zero line (flag 0x1), in the grid pen with 0x400.
void DrawAxisLine(QPainter& painter, const TPlotSettings& s, std::uint32_t flags, int x1, int y1, int x2, int y2)
{
    if ((flags & plotAxisLine) == 0) return;
    DrawLine(painter, (flags & plotAxisGridPen) != 0 ? GridPen(s, painter) : CurrentPen(painter), x1, y1, x2, y2);
}

// Ticks across a line: along x at `at` (a row) or along y (at a column).
// `towards2` is the direction of the 0x2/0x8 ticks; 0x4/0x10 point the other
// way. A tick of length L covers L pixels from the line's own pixel on.
void DrawTicks(QPainter& painter, const SPlotMapping& m, bool alongX, int at, int towards2, std::uint32_t flags,
               double start, double end, double step, double minorStep, int penWidth)
{
    const SFramePen pen = CurrentPen(painter);
    const auto draw = [&](double step, std::uint32_t firstBit, std::uint32_t secondBit, int length) {
        if ((flags & (firstBit | secondBit)) == 0) return;
        for (const double v : PlotTicks(start, end, step)) {
            const int p = alongX ? m.XToPixel(v) : m.YToPixel(v);
            const int from = (flags & secondBit) != 0 ? at - towards2 * (length - 1) : at;
            const int to = (flags & firstBit) != 0 ? at + towards2 * (length - 1) : at;
            if (alongX) DrawLine(painter, pen, p, from, p, to);
            else DrawLine(painter, pen, from, p, to, p);
        }
    };
    draw(step, plotMajorInside, plotMajorOutside, MajorTickLength(penWidth));
    draw(minorStep, plotMinorInside, plotMinorOutside, MinorTickLength(penWidth));
}

// Text in a box of its own size; rotated text reads upwards.
void DrawTextBox(QPainter& painter, const QRect& box, const QString& text, bool rotated)
{
    constexpr int kFlags = Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine;
    if (!rotated) {
        painter.drawText(box, kFlags, text);
        return;
    }
    painter.save();
    painter.translate(box.left(), box.top() + box.height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, box.height(), box.width()), kFlags, text);
    painter.restore();
}

// The box of a text beside a side: centred on `centre` along it, `offset`
// away from the axis line, outside the plot.
QRect BoxBeside(const SPlotRect& plot, NPlotSide side, int centre, int offset, int width, int height)
{
    switch (side) {
    case NPlotSide::top: return {centre - width / 2, plot.top - offset - height, width, height};
    case NPlotSide::bottom: return {centre - width / 2, plot.bottom + offset, width, height};
    case NPlotSide::left: return {plot.left - offset - width, centre - height / 2, width, height};
    case NPlotSide::right: return {plot.right + offset, centre - height / 2, width, height};
    }
    return {};
}

}  // namespace

void CGraphGrid::SetSettings(const TPlotSettings& settings, QPainter& painter)
{
    settings_ = settings;
    UpdateLayout(painter);
}

void CGraphGrid::EstimateSteps(TPlotSettings& settings)
{
    EstimatePlotSteps(settings);
}

void CGraphGrid::AutoScale(TPlotSettings& settings, QPainter& painter, bool widenX, bool widenY)
{
    const CFontTextMetrics metrics(painter.font(), painter.device());
    AutoScalePlot(settings, metrics, PenWidthOf(painter), widenX, widenY);
}

std::u16string CGraphGrid::LabelText(NPlotSide side, double value) const
{
    const bool x = IsXSide(side);
    std::u16string text = FormatPlotLabel(x ? settings_.xFormat : settings_.yFormat, value,
                                          x ? settings_.xUnit : settings_.yUnit);
    if (labels_ == nullptr) return text;
    switch (side) {
    case NPlotSide::top: labels_->TopLabel(*this, value, text); break;
    case NPlotSide::bottom: labels_->BottomLabel(*this, value, text); break;
    case NPlotSide::left: labels_->LeftLabel(*this, value, text); break;
    case NPlotSide::right: labels_->RightLabel(*this, value, text); break;
    }
    return text;
}

void CGraphGrid::UpdateLayout(QPainter& painter)
{
    if (!font_) font_ = painter.font();
    penWidth_ = PenWidthOf(painter);
    const CFontTextMetrics metrics(*font_, painter.device());
    layout_ = LayoutPlot(settings_, metrics, penWidth_,
                         [this](NPlotSide side, double value) { return LabelText(side, value); });
    mapping_ = {layout_.plot, settings_.xMin, settings_.xMax, settings_.yMin, settings_.yMax};
}

void CGraphGrid::Draw(QPainter& painter)
{
    UpdateLayout(painter);
    painter.save();
    // Lines on whole pixels: the frame stays crisp under an anti-aliasing caller.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(*font_);
    DrawGridLines(painter);
    DrawSide(painter, NPlotSide::top);
    DrawSide(painter, NPlotSide::bottom);
    DrawHorizontalZero(painter);
    DrawSide(painter, NPlotSide::left);
    DrawSide(painter, NPlotSide::right);
    DrawVerticalZero(painter);
    painter.restore();
}

void CGraphGrid::DrawGridLines(QPainter& painter) const
{
    const SFramePen pen = GridPen(settings_, painter);
    const SPlotRect& p = layout_.plot;
    if (settings_.hGrid != 0)
        for (const double y : PlotTicks(settings_.yMin, settings_.yMax, settings_.yStep))
            DrawLine(painter, pen, p.left, mapping_.YToPixel(y), p.right, mapping_.YToPixel(y));
    if (settings_.vGrid != 0)
        for (const double x : PlotTicks(settings_.xMin, settings_.xMax, settings_.xStep))
            DrawLine(painter, pen, mapping_.XToPixel(x), p.bottom, mapping_.XToPixel(x), p.top);
}

void CGraphGrid::DrawSide(QPainter& painter, NPlotSide side) const
{
    const std::uint32_t flags = SideFlags(settings_, side);
    const SPlotRect& p = layout_.plot;
    const bool x = IsXSide(side);
    const int at = side == NPlotSide::top ? p.top : side == NPlotSide::bottom ? p.bottom : side == NPlotSide::left ? p.left : p.right;
    if (x) DrawAxisLine(painter, settings_, flags, p.left, at, p.right, at);
    else DrawAxisLine(painter, settings_, flags, at, p.bottom, at, p.top);
    if (x)
        DrawTicks(painter, mapping_, true, at, InwardOf(side), flags, settings_.xMin, settings_.xMax, settings_.xStep,
                  settings_.xMinorStep, penWidth_);
    else
        DrawTicks(painter, mapping_, false, at, InwardOf(side), flags, settings_.yMin, settings_.yMax, settings_.yStep,
                  settings_.yMinorStep, penWidth_);
    DrawLabels(painter, side);
    DrawTitle(painter, side);
}

void CGraphGrid::DrawLabels(QPainter& painter, NPlotSide side) const
{
    const std::uint32_t flags = SideFlags(settings_, side);
    if ((flags & (plotLabels | plotLabelsRotated)) == 0) return;
    const bool rotated = (flags & plotLabelsRotated) != 0;
    const bool x = IsXSide(side);
    const SPlotRect& p = layout_.plot;
    painter.save();
    // An open end cuts its labels off at the plot's edge.
    if (x && (settings_.xOpenStart != 0 || settings_.xOpenEnd != 0)) {
        const int left = settings_.xOpenStart != 0 ? p.left : -kFar;
        const int right = settings_.xOpenEnd != 0 ? p.right + 1 : kFar;
        painter.setClipRect(QRect(QPoint(left, -kFar), QPoint(right - 1, kFar)), Qt::IntersectClip);
    } else if (!x && (settings_.yOpenStart != 0 || settings_.yOpenEnd != 0)) {
        const int top = settings_.yOpenEnd != 0 ? p.top : -kFar;
        const int bottom = settings_.yOpenStart != 0 ? p.bottom + 1 : kFar;
        painter.setClipRect(QRect(QPoint(-kFar, top), QPoint(kFar, bottom - 1)), Qt::IntersectClip);
    }
    const CKeptTextWidths metrics(*font_, painter.device());
    const int offset = layout_.Side(side).labelOffset;
    for (const double v : PlotLabelValues(settings_, side)) {
        const QString text = ToQString(LabelText(side, v));
        if (text.isEmpty()) continue;
        const int w = metrics.Width(text);
        const int h = metrics.Metrics().height();
        const int centre = x ? mapping_.XToPixel(v) : mapping_.YToPixel(v);
        const QRect box = rotated ? BoxBeside(p, side, centre, offset, h, w) : BoxBeside(p, side, centre, offset, w, h);
        DrawTextBox(painter, box, text, rotated);
    }
    painter.restore();
}

void CGraphGrid::DrawTitle(QPainter& painter, NPlotSide side) const
{
    const std::uint32_t flags = SideFlags(settings_, side);
    const bool x = IsXSide(side);
    const std::u16string& title = x ? settings_.xTitle : settings_.yTitle;
    if ((flags & (plotTitle | plotTitleRotated)) == 0 || title.empty()) return;
    const bool rotated = (flags & plotTitleRotated) != 0;
    const QFontMetrics metrics(*font_, painter.device());
    const QString text = ToQString(title);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const SPlotRect& p = layout_.plot;
    const int centre = x ? (p.left + p.right) / 2 : (p.top + p.bottom) / 2;
    const int offset = layout_.Side(side).titleOffset;
    const QRect box = rotated ? BoxBeside(p, side, centre, offset, h, w) : BoxBeside(p, side, centre, offset, w, h);
    DrawTextBox(painter, box, text, rotated);
}

void CGraphGrid::DrawHorizontalZero(QPainter& painter) const
{
    const std::uint32_t flags = settings_.hZeroFlags;
    if (!(settings_.yMin < 0 && 0 < settings_.yMax)) return;
    const int y = mapping_.YToPixel(0);
    const SPlotRect& p = layout_.plot;
    DrawAxisLine(painter, settings_, flags, p.left, y, p.right, y);
    // 0x2 and 0x8 above the line.
    DrawTicks(painter, mapping_, true, y, -1, flags, settings_.xMin, settings_.xMax, settings_.xStep,
              settings_.xMinorStep, penWidth_);
}

void CGraphGrid::DrawVerticalZero(QPainter& painter) const
{
    const std::uint32_t flags = settings_.vZeroFlags;
    if (!(settings_.xMin <= 0 && 0 <= settings_.xMax)) return;
    const int x = mapping_.XToPixel(0);
    const SPlotRect& p = layout_.plot;
    DrawAxisLine(painter, settings_, flags, x, p.bottom, x, p.top);
    // 0x2 and 0x8 right of the line.
    DrawTicks(painter, mapping_, false, x, 1, flags, settings_.yMin, settings_.yMax, settings_.yStep,
              settings_.yMinorStep, penWidth_);
}
