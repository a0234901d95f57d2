/*
 * Renders each SVG once, at construction, into a transparent pixmap of size times ratio, tagged
 * with that ratio so it draws at size logical pixels. Lookups and drawing then reuse these pixmaps
 * by index.
 */
#include "gui/grid/GridImageList.h"

#include <QPainter>
#include <QSvgRenderer>

CGridImageList::CGridImageList(QSize size, const QStringList& paths, qreal ratio) : size_(size)
{
    for (const QString& path : paths) {
        QPixmap picture(size * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QSvgRenderer svg(path);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        images_.push_back(picture);
    }
}

QPixmap CGridImageList::Image(int index) const
{
    if (index < 0 || index >= Count()) return {};
    return images_[static_cast<std::size_t>(index)];
}

void CGridImageList::Draw(QPainter& painter, int index, QPoint at, qreal opacity) const
{
    if (index < 0 || index >= Count()) return;
    // The opacity multiplies the painter's current one and is put back afterwards, so the painter
    // leaves with its state unchanged.
    const qreal before = painter.opacity();
    painter.setOpacity(before * opacity);
    painter.drawPixmap(at, images_[static_cast<std::size_t>(index)]);
    painter.setOpacity(before);
}
