/*
 * Paints the layout preview. SetGrid stores the grid and asks for a repaint. paintEvent draws the
 * background and frame, then fits an area with equal steps across and up. It draws the path
 * through the cells in order, then the dots, with the first dot larger and numbers beside the dots
 * when there is room. The path and the dots both use PreviewPoint, so the line passes through the
 * dots' centres.
 */
#include "gui/dialogs/survey/LayoutPreview.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

const QColor kPaper(242, 245, 253);
const QColor kFrame(188, 224, 232);
const QColor kPath(0, 160, 191);
const QColor kPoint(0, 71, 79);
const QColor kFirst(0, 111, 127);
constexpr int kMargin = 18;
// The numbers are shown while each cell has room for them.
constexpr int kMostNumbered = 100;

}  // namespace

QPointF PreviewPoint(const QRectF& area, int rows, int columns, SGridCell cell)
{
    // Example: three columns over an area from x 0 to 100 put column 1 at x 50. Row 0 is at the
    // bottom, because y counts down from area.bottom().
    const double x = columns > 1 ? area.left() + area.width() * cell.column / (columns - 1) : area.center().x();
    const double y = rows > 1 ? area.bottom() - area.height() * cell.row / (rows - 1) : area.center().y();
    return {x, y};
}

CLayoutPreview::CLayoutPreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(220, 160);
}

void CLayoutPreview::SetGrid(int rows, int columns, std::vector<SGridCell> order)
{
    rows_ = rows;
    columns_ = columns;
    order_ = std::move(order);
    update();
}

QSize CLayoutPreview::sizeHint() const
{
    return {300, 220};
}

void CLayoutPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kPaper);
    p.setPen(kFrame);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // With no cells, only the background and frame are drawn.
    if (order_.empty()) return;

    QFont font = p.font();
    font.setPointSizeF(7.5);
    p.setFont(font);
    const bool fewPoints = order_.size() <= static_cast<std::size_t>(kMostNumbered);
    // The numbers stand right of their points: the right margin leaves them room.
    const int label = fewPoints ? p.fontMetrics().horizontalAdvance(QString::number(order_.size())) : 0;

    // The face keeps the grid's proportions of points, so that a long wall looks long.
    QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin - label, -kMargin);
    // max(1, …) avoids a division by zero when there is a single row or column.
    const double across = std::max(1, columns_ - 1);
    const double up = std::max(1, rows_ - 1);
    // One step serves both directions, so the spacing is square. Example: a 240×160 area with 5
    // columns and 3 rows gives min(240/4, 160/2) = 60, a 240×120 face centred vertically. A single
    // row or column has zero extent and lies on the centre line.
    const double step = std::min(area.width() / across, area.height() / up);
    const QSizeF used(columns_ > 1 ? step * across : 0, rows_ > 1 ? step * up : 0);
    area = QRectF(area.center() - QPointF(used.width() / 2, used.height() / 2), used);

    QPainterPath path;
    path.moveTo(PreviewPoint(area, rows_, columns_, order_.front()));
    for (std::size_t k = 1; k < order_.size(); ++k) path.lineTo(PreviewPoint(area, rows_, columns_, order_[k]));
    p.setPen(QPen(kPath, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    // The dot radius grows with the step but stays between 2 and 5 pixels; the first dot is 1.8
    // times that size.
    const double radius = std::clamp(step / 6, 2.0, 5.0);
    // Numbers appear only for at most kMostNumbered points and at least 18 pixels between
    // neighbours.
    const bool numbered = fewPoints && step >= 18;
    // The dots are drawn after the path, so they cover the line where it meets them.
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const QPointF at = PreviewPoint(area, rows_, columns_, order_[k]);
        const bool first = k == 0;
        p.setPen(Qt::NoPen);
        p.setBrush(first ? kFirst : kPoint);
        p.drawEllipse(at, first ? radius * 1.8 : radius, first ? radius * 1.8 : radius);
        if (!numbered) continue;
        p.setPen(kPoint);
        // Each number sits in a 12-pixel-high box just right of and above its dot, as wide as the
        // widest number plus 2, aligned to the box's bottom.
        p.drawText(QRectF(at.x() + radius, at.y() - radius - 12, label + 2, 12), Qt::AlignLeft | Qt::AlignBottom,
                   QString::number(k + 1));
    }
}
