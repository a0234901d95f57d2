/*
 * Draws the built-in figure pictures through a cache that lasts the whole program. DrawFigureIcon
 * hands BuiltIn to DrawMadeIcon as the maker. DrawMadeIcon turns the target rect into device
 * pixels, asks the maker once for each maker, name and pixel size, and draws the kept image into
 * the rect.
 */
#include "gui/paint/FigureIcons.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

/// The picture `name` at `size` pixels: the rendered one of that size, else
/// the largest scaled; a null image when there is none.
QImage BuiltIn(const char* name, QSize size)
{
    const SFigureIconPixels* largest = nullptr;
    for (const SFigureIconPixels& icon : FigureIconPixels()) {
        if (std::strcmp(icon.name, name) != 0) continue;
        // The largest picture of this name, by area, is tracked during the search, so that a size
        // with no exact rendering can be scaled from it.
        if (!largest || icon.width * icon.height > largest->width * largest->height) largest = &icon;
        if (QSize(icon.width, icon.height) != size) continue;
        // copy() detaches the result from the static pixel array, which this QImage constructor
        // only wraps.
        return QImage(reinterpret_cast<const uchar*>(icon.pixels), icon.width, icon.height,
                      icon.width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32_Premultiplied)
            .copy();
    }
    if (!largest || size.isEmpty()) return {};
    const QImage source(reinterpret_cast<const uchar*>(largest->pixels), largest->width, largest->height,
                        largest->width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32_Premultiplied);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

void DrawMadeIcon(QPainter& painter, const char* name, const QRect& rect, FMakeFigureIcon make)
{
    static std::map<FMakeFigureIcon, std::map<std::tuple<std::string, int, int>, QImage>> made;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // For example, a 16×16 rect at ratio 2 asks for 32×32 pixels, and setDevicePixelRatio lets
    // drawImage fit them back into the 16×16 rect.
    const QSize pixels = (QSizeF(rect.size()) * ratio).toSize();
    QImage& image = made[make][{name, pixels.width(), pixels.height()}];
    if (image.isNull()) {
        image = make(name, pixels);
        // The null entry stays in the map, so a missing picture is asked for again at every draw.
        if (image.isNull()) return;
        image.setDevicePixelRatio(ratio);
    }
    painter.drawImage(rect, image);
}

void DrawFigureIcon(QPainter& painter, const char* name, const QRect& rect)
{
    DrawMadeIcon(painter, name, rect, BuiltIn);
}
