#pragma once
// The word wrap of the comment panels (waveform cell and summary): the text
// is cut into words that end after a blank, a period or a line feed
// (carriage returns are dropped); words go left to right and a line is
// full when the next word would reach the wrap width; a line feed starts a
// new line; a word wider than the wrap width is broken between characters.

#include <QString>
#include <functional>
#include <vector>

struct SWrappedPiece {
    QString text;  // without the line feed
    int x = 0;     // from the panel's left edge
    int line = 0;  // 0-based
};

/// The pieces of `text` at `wrapWidth`, measured by `width`.
std::vector<SWrappedPiece> WrapComment(const QString& text, int wrapWidth,
                                       const std::function<int(const QString&)>& width);
