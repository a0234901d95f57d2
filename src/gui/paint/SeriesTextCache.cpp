/*
 * Lays out each short text once as a QStaticText kept in a small list found by text and font.
 * Width and Draw both go through Get with the painter's current font, so a text that is measured
 * and then drawn is laid out only once. Ascent and Descent measure one font at a time and measure
 * again only when asked about another font.
 */
#include "gui/paint/SeriesTextCache.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

const QStaticText& CSeriesTextCache::Get(const QString& text, const QFont& font)
{
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const SEntry& e) { return e.text == text && e.font == font; });
    if (found != entries_.end()) return found->laidOut;
    // When full, the front entry goes, so the list never holds more than kept_ entries; a hit does
    // not move its entry, so the oldest insertion leaves first.
    if (entries_.size() >= kept_) entries_.erase(entries_.begin());
    SEntry& e = entries_.emplace_back(SEntry{text, font, QStaticText(text)});
    e.laidOut.setTextFormat(Qt::PlainText);
    e.laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    e.laidOut.prepare(QTransform(), font);
    return e.laidOut;
}

int CSeriesTextCache::Width(const QPainter& painter, const QString& text)
{
    return static_cast<int>(std::lround(Get(text, painter.font()).size().width()));
}

void CSeriesTextCache::Draw(QPainter& painter, QPoint baseline, const QString& text)
{
    const QStaticText& laidOut = Get(text, painter.font());
    // drawStaticText takes the text's top-left corner, so the baseline point is raised by the
    // font's ascent.
    painter.drawStaticText(QPoint(baseline.x(), baseline.y() - Ascent(painter.font())), laidOut);
}

void CSeriesTextCache::Measure(const QFont& font)
{
    // ascent_ starts at -1, so the first call measures even when the font equals the
    // default-constructed measured_.
    if (ascent_ >= 0 && font == measured_) return;
    const QFontMetrics fm(font);
    measured_ = font;
    ascent_ = fm.ascent();
    descent_ = fm.descent();
}

int CSeriesTextCache::Ascent(const QFont& font)
{
    Measure(font);
    return ascent_;
}

int CSeriesTextCache::Descent(const QFont& font)
{
    Measure(font);
    return descent_;
}
