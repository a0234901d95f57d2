#pragma once
// CSensitiveArea: the clickable places of a drawing, registered while it
// is painted and asked on mouse events. Each area has a rectangle, a
// priority, a value, an id, an optional text and an active flag. A hit
// test finds, among the active areas whose rectangle holds the point (its
// right and bottom edges included), the one with the highest priority;
// on equal priority the one registered first. Owners clear the list when a
// paint starts, so a hit test always refers to the last paint.

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QFontMetrics;

class CSensitiveArea {
public:
    /// What a hit test found.
    struct SHit {
        int value = 0;
        int id = 0;
        std::optional<QString> text;
        QRect rect;
    };

    void Clear() { areas_.clear(); }
    int Count() const { return static_cast<int>(areas_.size()); }
    /// Registers an area; nothing when `enabled` is false.
    void Add(const QRect& rect, int priority, int value, int id, std::optional<QString> text = std::nullopt,
             bool enabled = true);
    /// Registers the text drawn at (x, y) (its top-left corner) in the font
    /// of `metrics`: its rectangle is (x, y) plus the text's extent, which
    /// is returned also when `enabled` is false (nothing registered then).
    QRect AddText(const QFontMetrics& metrics, int x, int y, const QString& text, int priority, int value, int id,
                  bool enabled = true);
    /// Switches the areas with `id` on or off.
    void SetActive(int id, bool active);
    /// The rectangle of the first area registered with `id`; nullopt when none.
    std::optional<QRect> RectOf(int id) const;
    /// The area at `point`; nullopt when none.
    std::optional<SHit> HitTest(QPoint point) const;

    /// Whether `rect` holds `point` with its right and bottom edges included.
    static bool Holds(const QRect& rect, QPoint point);

private:
    struct SArea {
        QRect rect;
        int priority;
        int value;
        int id;
        std::optional<QString> text;
        bool active;
    };
    std::vector<SArea> areas_;
};
