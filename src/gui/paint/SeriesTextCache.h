#pragma once
// CSeriesTextCache: the few short texts the waveform cell draws at every
// paint over its kept picture (marker labels and amplitudes), laid out once
// and drawn from that layout while text and font stay the same. Shaping a
// text again at each paint cost more than the rest of the markers.

#include <QFont>
#include <QPoint>
#include <QStaticText>
#include <QString>
#include <cstddef>
#include <vector>

class QPainter;

class CSeriesTextCache {
public:
    /// Keeps the `kept` texts drawn last.
    explicit CSeriesTextCache(std::size_t kept = 16) : kept_(kept) {}

    /// The laid-out `text` in `font`.
    const QStaticText& Get(const QString& text, const QFont& font);
    /// The advance width of `text` in the painter's font (whole pixels).
    int Width(const QPainter& painter, const QString& text);
    /// Draws `text` in the painter's font with its baseline's left end at `baseline`.
    void Draw(QPainter& painter, QPoint baseline, const QString& text);
    /// The ascent and descent of `font` (measuring a font each paint shows in a profile).
    int Ascent(const QFont& font);
    int Descent(const QFont& font);

private:
    struct SEntry {
        QString text;
        QFont font;
        QStaticText laidOut;
    };
    std::size_t kept_;
    std::vector<SEntry> entries_;  // the most recent last
    QFont measured_;               // the font of ascent_ and descent_
    int ascent_ = -1;
    int descent_ = 0;
    void Measure(const QFont& font);
};
