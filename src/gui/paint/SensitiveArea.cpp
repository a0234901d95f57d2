/*
 * Keeps the clickable rectangles registered during a paint and answers which active one holds a
 * point, preferring the higher priority and, on a tie, the earlier one.
 */
#include "gui/paint/SensitiveArea.h"

#include <QFontMetrics>

void CSensitiveArea::Add(const QRect& rect, int priority, int value, int id, std::optional<QString> text, bool enabled)
{
    // A disabled area is never stored, so a later SetActive cannot switch it on.
    if (!enabled) return;
    areas_.push_back({rect, priority, value, id, std::move(text), true});
}

QRect CSensitiveArea::AddText(const QFontMetrics& metrics, int x, int y, const QString& text, int priority, int value,
                              int id, bool enabled)
{
    const QRect rect(QPoint(x, y), metrics.size(Qt::TextSingleLine, text));
    Add(rect, priority, value, id, text, enabled);
    return rect;
}

void CSensitiveArea::SetActive(int id, bool active)
{
    for (SArea& area : areas_)
        if (area.id == id) area.active = active;
}

bool CSensitiveArea::Holds(const QRect& rect, QPoint point)
{
    // Uses left plus width rather than QRect::right(), which is one less, so the edges are
    // included: for left 10 and width 5, x 15 still counts.
    return point.x() >= rect.left() && point.x() <= rect.left() + rect.width() && point.y() >= rect.top() &&
           point.y() <= rect.top() + rect.height();
}

std::optional<CSensitiveArea::SHit> CSensitiveArea::HitTest(QPoint point) const
{
    const SArea* best = nullptr;
    for (const SArea& area : areas_) {
        if (!area.active || !Holds(area.rect, point)) continue;
        // Strictly higher only: on a tie the first registered stays.
        if (!best || area.priority > best->priority) best = &area;
    }
    if (!best) return std::nullopt;
    return SHit{best->value, best->id, best->text, best->rect};
}

std::optional<QRect> CSensitiveArea::RectOf(int id) const
{
    // Only the first area with the id is returned, even when later ones share it.
    for (const SArea& a : areas_)
        if (a.id == id) return a.rect;
    return std::nullopt;
}
