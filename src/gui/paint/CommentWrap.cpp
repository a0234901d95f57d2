/*
 * Wraps a comment into placed pieces. Words cuts the text into words that keep their closing
 * blank, period or line feed, and WrapComment lays each word at a running x and line number,
 * measured by the caller's width function.
 */
#include "gui/paint/CommentWrap.h"

namespace {

std::vector<QString> Words(const QString& text)
{
    std::vector<QString> words;
    QString word;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\r')) continue;
        word += ch;
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('.') || ch == QLatin1Char('\n')) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.isEmpty()) words.push_back(word);
    return words;
}

}  // namespace

std::vector<SWrappedPiece> WrapComment(const QString& text, int wrapWidth,
                                       const std::function<int(const QString&)>& width)
{
    std::vector<SWrappedPiece> pieces;
    int x = 0;
    int line = 0;
    const auto place = [&](const QString& piece) {
        const int w = width(piece);
        // A line breaks only when it already holds something, so a piece at x 0 never moves down;
        // reaching wrapWidth exactly counts as full: at wrapWidth 100, x 80 and w 20, 100 >= 100
        // starts the next line at x 0.
        if (x > 0 && x + w >= wrapWidth) {
            x = 0;
            ++line;
        }
        // An empty word, left by a lone line feed, is not stored as a piece.
        if (!piece.isEmpty()) pieces.push_back({piece, x, line});
        x += w;
    };
    for (QString word : Words(text)) {
        const bool feed = word.endsWith(QLatin1Char('\n'));
        if (feed) word.chop(1);
        if (width(word) < wrapWidth) {
            place(word);
        } else {
            // Too wide for any line: as many characters as fit, line by line.
            QString part;
            for (const QChar ch : word) {
                // The first character always goes in, so a part is never empty, even when one
                // character alone is too wide.
                if (!part.isEmpty() && width(part + ch) >= wrapWidth) {
                    place(part);
                    part.clear();
                }
                part += ch;
            }
            if (!part.isEmpty()) place(part);
        }
        if (feed) {
            // The line feed was chopped before measuring, so its break comes here, after all of
            // the word's pieces.
            x = 0;
            ++line;
        }
    }
    return pieces;
}
