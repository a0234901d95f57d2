/*
 * Puts the summary diagram in a scroll area. The diagram draws and hit-tests in its own
 * coordinates, and the view shifts both by the scroll bars' values. After each refresh, resize or
 * change of quantity, a measuring draw sets the scroll range. Mouse moves keep the hovered area
 * and the cursor current. Left clicks cycle the order or quantity or edit the comment. The context
 * menu adds or removes measurements through the document.
 */
#include "gui/pages/SummaryView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// The scroll size is the drawn extent plus 10 %: an extent of 1000x500 scrolls over 1100x550.
constexpr double kScrollShare = 1.1;

}  // namespace

CSummaryView::CSummaryView(CSonarkDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), diagram_(doc)
{
    setObjectName(QStringLiteral("c%1").arg(kViewId));
    // Tracking lets hover and cursor updates happen with no button held.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    Refresh();
}

void CSummaryView::Refresh()
{
    // The diagram is rebuilt from the document before the scroll range is measured, so the range
    // always matches the new content.
    diagram_.Refresh();
    Remeasure();
}

void CSummaryView::Remeasure()
{
    viewport()->update();
    // The extent follows from a drawing: measure once into nothing visible.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter p(&scratch);
    UpdateScrollSize(Draw(p, viewport()->width(), true).extent);
}

void CSummaryView::SetGrading(const TGradingTable& grading)
{
    // Refreshes only when the diagram reports that the grading changed.
    if (diagram_.SetGrading(grading)) Refresh();
}

void CSummaryView::ShowQuantity(std::optional<int> quantity)
{
    diagram_.ShowQuantity(quantity);
    Remeasure();
}

CSummaryView::SLayout CSummaryView::Draw(QPainter& painter, int clientWidth, bool printing)
{
    // The style is set before every draw, so changes to the font or palette reach the diagram on
    // its next draw.
    diagram_.SetStyle({font(), palette().color(QPalette::Text), palette().color(QPalette::Mid)});
    return diagram_.Draw(painter, clientWidth, printing);
}

int CSummaryView::LogicalWidth() const
{
    // The wider of the last drawn extent and the viewport.
    return std::max(LastLayout().extent.width(), viewport()->width());
}

void CSummaryView::UpdateScrollSize(QSize extent)
{
    // Width is at least 800. An extent of 600x400 gives 800x440; in a 500x300 viewport that yields
    // ranges 0..300 and 0..140. A viewport larger than the content clamps the range to 0.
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
    // Painting is shifted by the scroll offset, and HitAt adds the same offset, so drawn areas and
    // hit tests line up.
    p.translate(-Offset());
    Draw(p, viewport()->width(), false);
}

void CSummaryView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes the diagram's layout, so each resize refreshes and re-measures it.
    Refresh();
}

std::optional<CSensitiveArea::SHit> CSummaryView::HitAt(QPoint viewportPoint) const
{
    return diagram_.HitTest(viewportPoint + Offset());
}

void CSummaryView::mouseMoveEvent(QMouseEvent* event)
{
    const auto hit = HitAt(event->position().toPoint());
    // When nothing is hit, the id is suNone.
    const int id = hit ? hit->id : suNone;
    viewport()->setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the hovered area actually changes.
    if (id != diagram_.HoveredArea()) {
        diagram_.SetHoveredArea(id);
        viewport()->update();
    }
}

void CSummaryView::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    // Leaving the widget clears any hover highlight.
    if (diagram_.HoveredArea() == suNone) return;
    diagram_.SetHoveredArea(suNone);
    viewport()->update();
}

void CSummaryView::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release of the left button; other buttons are ignored.
    if (event->button() != Qt::LeftButton) return;
    const auto hit = HitAt(event->position().toPoint());
    if (!hit) return;
    switch (hit->id) {
    case suOrder: doc_.CycleSummaryOrder(); break;
    case suQuantity: doc_.CycleSummaryQuantity(); break;
    case suComment:
        // The comment is edited only when an editor callback is set. The document changes only if
        // the editor returns a text that differs from the current one.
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
    // Each action is named after its text.
    QAction* removeOne = nullptr;
    // Areas from suBar up are measurements, so only they offer a "remove this one" entry, with the
    // hit text inserted into the label.
    if (hit && hit->id >= suBar) {
        const QString text = ToQString(Text::Format(FromQString(LoadString(StringId::removeMeasurement)),
                                                    {std::u16string_view(FromQString(hit->text.value_or(QString())))}));
        removeOne = menu.addAction(QIcon(QStringLiteral(":/views/icons/summary-out.svg")), text);
        NameAction(removeOne, StringId::removeMeasurement);
        menu.addSeparator();
    }
    QAction* removeAll = menu.addAction(QIcon(QStringLiteral(":/views/icons/summary-remove-all.svg")),
                                        LoadString(StringId::removeAllMeasurements));
    NameAction(removeAll, StringId::removeAllMeasurements);
    QAction* addAll = menu.addAction(QIcon(QStringLiteral(":/views/icons/summary-add-all.svg")),
                                     LoadString(StringId::addAllMeasurements));
    NameAction(addAll, StringId::addAllMeasurements);
    QAction* chosen = menu.exec(event->globalPos());
    if (!chosen) return;
    // removeOne stays null when no bar was hit, so a chosen action can only match it when hit is
    // set.
    if (chosen == removeOne) doc_.SetInSummary(hit->value, false);
    else if (chosen == removeAll) doc_.SetAllInSummary(false);
    else if (chosen == addAll) doc_.SetAllInSummary(true);
}
