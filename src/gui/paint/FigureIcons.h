#pragma once
// The waveform figure's pictures as built into the program: its SVG files
// rendered at build time (at their own size, and twice it) into pixels, so
// that drawing them needs no SVG renderer. A size between those is scaled
// from the larger one.

#include <QImage>
#include <cstdint>
#include <span>

class QPainter;
class QRect;

/// One rendered picture: premultiplied ARGB pixels, row by row.
struct SFigureIconPixels {
    const char* name;
    int width;
    int height;
    const std::uint32_t* pixels;
};

/// Every rendered picture (FigureIconPixels.cpp, generated at build time).
std::span<const SFigureIconPixels> FigureIconPixels();

/// Draws picture `name` (e.g. "series-zoom-h") into `rect` at the painter's
/// pixel ratio; nothing for a name without pictures.
void DrawFigureIcon(QPainter& painter, const char* name, const QRect& rect);

/// Makes picture `name` `pixels` large; a null image when there is none.
using FMakeFigureIcon = QImage (*)(const char* name, QSize pixels);
/// Draws picture `name` into `rect` at the painter's pixel ratio as `make`
/// makes it, once per name and size for the whole program (a PDF then
/// holds it once, however often it is drawn).
void DrawMadeIcon(QPainter& painter, const char* name, const QRect& rect, FMakeFigureIcon make);
