#pragma once
// A picture cut into rectangles of one colour and rectangles of detail, so
// that copying it can fill the plain parts (a fill writes each pixel; a copy
// reads and writes it) and copy only the rest. The waveform cell's kept
// picture is mostly its background and the plot's white ground.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <vector>

struct SPicturePiece {
    QRect rect;         // in the picture's pixels
    bool plain = false; // every pixel is `colour`
    QRgb colour = 0;    // the pixel value as stored (premultiplied when the format is)
};

/// Cuts `picture` (a 32-bit format) into pieces that cover it exactly once:
/// tiles of `tile` pixels (the last row and column smaller) that are
/// all one colour become plain, the others detail; neighbours of the same
/// kind along a tile row join, and a run joins the one above it when both
/// span the same columns. Empty for a null picture or another format.
std::vector<SPicturePiece> CutPicture(const QImage& picture, QSize tile);
