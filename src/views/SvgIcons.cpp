/*
 * Draws a named SVG icon into a rectangle. Each icon is rendered once for each name and
 * device-pixel size into a static cache, and later calls reuse that bitmap.
 */
#include "views/SvgIcons.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <string>
#include <utility>

void DrawSvgIcon(QPainter& painter, const char* name, const QRect& rect)
{
    static std::map<std::pair<std::string, std::pair<int, int>>, QImage> cache;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (QSizeF(rect.size()) * ratio).toSize();
    // A 20x20 rect at ratio 1.5 gives the key (name, 30x30). The map's operator[] inserts a null
    // image on first use, and the check below renders into it.
    QImage& image = cache[{name, {pixels.width(), pixels.height()}}];
    if (image.isNull()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        QSvgRenderer(QStringLiteral(":/views/icons/%1.svg").arg(QLatin1String(name))).render(&p);
        image.setDevicePixelRatio(ratio);
    }
    painter.drawImage(rect, image);
}
