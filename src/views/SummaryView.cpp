/*
 * Scrolling widget for the summary page. BuildBars collects the objects marked for the summary
 * into sorted bars, and Draw lays out and paints all parts while also registering hit areas.
 * Refresh rebuilds the bars, measures the drawing off screen, and sets the scroll ranges from the
 * measured extent. Mouse handlers translate viewport points by the scroll offset and hit-test the
 * areas of the last drawing, then act only through the document's summary setters.
 */
#include "views/SummaryView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/QtText.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"

namespace {

// Scroll ranges are 10% larger than the drawn extent, which leaves a margin past the last part.
constexpr double kScrollShare = 1.1;

}  // namespace

CSummaryView::CSummaryView(CSonarkDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc)
{
    // The object name is built from kViewId.
    setObjectName(QStringLiteral("c%1").arg(kViewId));
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    Refresh();
}

CSummaryView::SFonts CSummaryView::Fonts() const
{
    SFonts f{font(), font(), font(), font(), font()};
    f.underlined.setUnderline(true);
    f.bold.setWeight(QFont::ExtraBold);
    f.boldUnderlined = f.bold;
    f.boldUnderlined.setUnderline(true);
    f.large = f.bold;
    // The large font is the bold one scaled by 1.8: a 10-point base becomes 18 points.
    f.large.setPointSizeF(f.bold.pointSizeF() * 1.8);
    return f;
}

void CSummaryView::BuildBars()
{
    const CSummaryData& s = doc_.Summary();
    const CSonarkData& list = doc_.Objects();
    const int quantity = Quantity();
    bars_.clear();
    for (int k = 0; k < list.GetCount(); ++k) {
        const TObject& o = list.At(k);
        // Only objects marked for the summary get a bar, and each bar keeps the object's list
        // index.
        if (!o.inSummary) continue;
        bars_.push_back({static_cast<std::uint16_t>(o.objectId), ToQString(o.name), s.Value(list, k, quantity), k});
    }
    // A negative summary order is treated as order 0.
    SortBars(bars_, std::max(s.GetOrder(), 0));
    // The list is cut only after sorting, so the first kMaxBars bars in the chosen order are kept.
    if (static_cast<int>(bars_.size()) > kMaxBars) bars_.resize(kMaxBars);
    unit_ = ToQString(s.UnitText(quantity));
    format_ = CSummaryData::NumberFormat(quantity);
}

void CSummaryView::Refresh()
{
    BuildBars();
    viewport()->update();
    // The extent follows from a drawing: measure once into nothing visible.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter p(&scratch);
    UpdateScrollSize(Draw(p, viewport()->width(), true).extent);
}

void CSummaryView::SetGrading(const TGradingTable& grading)
{
    // An unchanged table causes no relayout.
    if (grading == grading_) return;
    grading_ = grading;
    cachedStack_.reset();  // the panels beside the values changed width
    Refresh();
}

void CSummaryView::ShowQuantity(std::optional<int> quantity)
{
    shownQuantity_ = quantity;
    cachedStack_.reset();  // the statistics panel follows the quantity shown
    Refresh();
}

int CSummaryView::Quantity() const
{
    return shownQuantity_.value_or(doc_.Summary().GetQuantity());
}

int CSummaryView::LogicalWidth() const
{
    return std::max(layout_.extent.width(), viewport()->width());
}

void CSummaryView::UpdateScrollSize(QSize extent)
{
    // The width is at least 800. For an extent of 1000 x 500 the size is 1100 x 550, so a viewport
    // 900 wide gets a horizontal range of 0..200.
    const QSize size(std::max(static_cast<int>(kScrollShare * extent.width()), 800),
                     static_cast<int>(kScrollShare * extent.height()));
    horizontalScrollBar()->setRange(0, std::max(size.width() - viewport()->width(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(size.height() - viewport()->height(), 0));
    verticalScrollBar()->setPageStep(viewport()->height());
}

QPoint CSummaryView::Offset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CSummaryView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // The painter is shifted by the scroll offset, so Draw always works in unscrolled view
    // coordinates from (0, 0).
    p.translate(-Offset());
    Draw(p, viewport()->width(), false);
}

void CSummaryView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Refresh();
}

std::optional<CSensitiveArea::SHit> CSummaryView::HitAt(QPoint viewportPoint) const
{
    const QPoint at = viewportPoint + Offset();
    // The sets are searched in this order and the first hit wins, so labels and the comment take
    // precedence over bars.
    for (const CSensitiveArea* areas : {&labels_, &commentAreas_, &barAreas_})
        if (auto hit = areas->HitTest(at)) return hit;
    return std::nullopt;
}

std::optional<QRect> CSummaryView::AreaRect(int id, int position) const
{
    // Bars are registered with ids counting up from suBar, so bar position 3 has id suBar + 3.
    if (id == suBar) return barAreas_.RectOf(suBar + position);
    for (const CSensitiveArea* areas : {&labels_, &commentAreas_})
        if (auto rect = areas->RectOf(id)) return rect;
    return std::nullopt;
}

void CSummaryView::mouseMoveEvent(QMouseEvent* event)
{
    const auto hit = HitAt(event->position().toPoint());
    const int id = hit ? hit->id : suNone;
    viewport()->setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (id != hovered_) {
        hovered_ = id;
        viewport()->update();
    }
}

void CSummaryView::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    if (hovered_ == suNone) return;
    hovered_ = suNone;
    viewport()->update();
}

void CSummaryView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only left-button releases act; the right button is handled by contextMenuEvent.
    if (event->button() != Qt::LeftButton) return;
    const auto hit = HitAt(event->position().toPoint());
    if (!hit) return;
    switch (hit->id) {
    case suOrder: doc_.CycleSummaryOrder(); break;
    case suQuantity: doc_.CycleSummaryQuantity(); break;
    case suComment:
        if (editComment_) {
            const QString current = ToQString(doc_.Summary().GetComment());
            if (const auto edited = editComment_(current); edited && *edited != current)
                doc_.SetSummaryComment(FromQString(*edited));
        }
        break;
    default: break;
    }
}

void CSummaryView::contextMenuEvent(QContextMenuEvent* event)
{
    const auto hit = HitAt(event->pos());
    QMenu menu(this);
    QAction* removeOne = nullptr;
    // The entry for removing one object appears only over a bar, with the bar's text filled into
    // the string-table format.
    if (hit && hit->id >= suBar) {
        const QString text = ToQString(
            Text::Format(FromQString(LoadString(60702)), {std::u16string_view(FromQString(hit->text.value_or(QString())))}));
        removeOne = menu.addAction(QIcon(QStringLiteral(":/views/icons/summary-out.svg")), text);
        removeOne->setObjectName(QStringLiteral("cmd60702"));
        menu.addSeparator();
    }
    QAction* removeAll = menu.addAction(QIcon(QStringLiteral(":/views/icons/summary-remove-all.svg")), LoadString(60703));
    removeAll->setObjectName(QStringLiteral("cmd60703"));
    QAction* addAll = menu.addAction(QIcon(QStringLiteral(":/views/icons/summary-add-all.svg")), LoadString(60704));
    addAll->setObjectName(QStringLiteral("cmd60704"));
    QAction* chosen = menu.exec(event->globalPos());
    if (!chosen) return;
    // removeOne is null unless a bar was hit, so this branch runs only when hit is set; the hit's
    // value is the object passed to be taken out of the summary.
    if (chosen == removeOne) doc_.SetInSummary(hit->value, false);
    else if (chosen == removeAll) doc_.SetAllInSummary(false);
    else if (chosen == addAll) doc_.SetAllInSummary(true);
}
