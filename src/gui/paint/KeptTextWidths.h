#pragma once
// Text widths measured once and kept: a waveform figure lays out the same
// labels at every redraw, and measuring means shaping each text anew. The
// widths are QFontMetrics::horizontalAdvance's own, kept per thread
// (pictures are drawn off the UI thread too) for the font and the device's
// resolution they were measured with; a font's store starts over when it
// grows past a bound.

#include <QFont>
#include <QFontMetrics>
#include <QString>

class QPaintDevice;

class CKeptTextWidths {
public:
    /// Widths of `font` on `device` (null: the screen, as QFontMetrics(font)).
    explicit CKeptTextWidths(const QFont& font, const QPaintDevice* device = nullptr);

    /// As QFontMetrics::horizontalAdvance(text).
    int Width(const QString& text) const;
    const QFontMetrics& Metrics() const { return metrics_; }

    struct SStore;  // one font's widths on one thread

private:
    QFontMetrics metrics_;
    SStore* store_ = nullptr;  // the thread's store for this font and resolution; null: not kept
};
