#include "gui/grid/SvgIcons.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "gui/paint/FigureIcons.h"

namespace {

QImage RenderSvg(const char* name, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QSvgRenderer(QStringLiteral(":/views/icons/%1.svg").arg(QLatin1String(name))).render(&p);
    return image;
}

}  // namespace

void DrawSvgIcon(QPainter& painter, const char* name, const QRect& rect)
{
    DrawMadeIcon(painter, name, rect, RenderSvg);
}
