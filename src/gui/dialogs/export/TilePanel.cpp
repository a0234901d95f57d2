/*
 * Draws columns of selectable tiles, each tile an SVG picture with a text of at most two lines
 * under a column heading. LayoutTiles computes every column and tile rectangle once in the
 * constructor, and both painting and mouse hit-testing use those same rectangles. Mouse moves
 * track the hovered tile and repaint on change, and a left click on a tile makes it its column's
 * choice and emits chosenChanged. A column without tiles gets the preview callback to draw into
 * its box.
 */
#include "gui/dialogs/export/TilePanel.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

// Resources of a static library are registered by hand, outside any namespace.
static void InitExportIcons()
{
    Q_INIT_RESOURCE(ExportIcons);
}

namespace Tiles {
namespace {

constexpr QRgb kFrame = qRgb(155, 175, 202);
constexpr QRgb kHeadingFill = qRgb(221, 231, 238);
constexpr QRgb kHeadingText = qRgb(0, 21, 110);
constexpr QRgb kHeadingLine = qRgb(197, 197, 197);

// One picture plus a margin above and below.
int TileHeight()
{
    return kPictureSize + 2 * kTileMargin;
}

}  // namespace

// Columns run left to right from kLeft and all share the height from kTop to kBottom. Tiles stack
// below the heading with kTileGap before each one.
STileLayout LayoutTiles(const std::vector<STileColumn>& columns, int headingHeight)
{
    STileLayout layout;
    layout.headingHeight = headingHeight;
    int x = kLeft;
    for (const STileColumn& column : columns) {
        // The picture, a 4-pixel gap, the text, and 1 more pixel.
        const int width = kPictureSize + 4 + column.textWidth + 1;
        layout.columns.emplace_back(x, kTop, width, kBottom - kTop);
        std::vector<QRect> tiles;
        int y = kTop + headingHeight + kTileGap;
        for (std::size_t t = 0; t < column.tiles.size(); ++t) {
            tiles.emplace_back(x, y, width, TileHeight());
            y += TileHeight() + kTileGap;
        }
        layout.tiles.push_back(std::move(tiles));
        x += width + kColumnGap + 6;  // the frames stand 3 pixels outside each column
    }
    return layout;
}

// Returns the first tile containing the point, as {column, tile}, or {-1, -1} when the point is on
// no tile.
std::pair<int, int> TileAt(const STileLayout& layout, QPoint point)
{
    for (std::size_t c = 0; c < layout.tiles.size(); ++c)
        for (std::size_t t = 0; t < layout.tiles[c].size(); ++t)
            if (layout.tiles[c][t].contains(point)) return {static_cast<int>(c), static_cast<int>(t)};
    return {-1, -1};
}

// Returns a corner colour, a fill colour, a border colour, and whether the tile is drawn
// highlighted. Chosen takes precedence over hovered, and both together get their own colours. A
// plain tile is all white and not highlighted.
STileColours ColoursFor(bool hovered, bool chosen)
{
    if (hovered && chosen) return {qRgb(197, 232, 250), qRgb(232, 246, 253), qRgb(182, 230, 251), true};
    if (chosen) return {qRgb(213, 239, 252), qRgb(240, 248, 253), qRgb(153, 222, 253), true};
    if (hovered) return {qRgb(232, 246, 253), qRgb(245, 250, 253), qRgb(216, 240, 250), true};
    return {qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255), false};
}

QStringList BreakText(const QString& text, int width, const std::function<int(const QString&)>& measure)
{
    // Returns at most two lines. Text that has no blank stays on one line even when it is too
    // wide.
    if (measure(text) <= width) return {text};
    // The last blank whose first part still fits; else the first blank.
    qsizetype at = -1;
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
        if (measure(text.left(i)) > width) {
            if (at < 0) at = i;
            break;
        }
        at = i;
    }
    if (at < 0) return {text};
    // Example: for "Very long text", if "Very long" fits but the whole text does not, the result
    // is "Very long" / "text". If even "Very" is too wide, the result is "Very" / "long text".
    return {text.left(at), text.mid(at + 1)};
}

}  // namespace Tiles

CTilePanel::CTilePanel(std::vector<STileColumn> columns, FPreview preview, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), preview_(std::move(preview))
{
    // Registers the tile pictures' resources before any tile is drawn.
    InitExportIcons();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A heading wider than its tiles (a translation, a larger font) widens its column.
    const QFontMetrics heading(HeadingFont());
    // Column width is kPictureSize + 5 + textWidth. The bound therefore makes the width at least
    // the heading advance plus 10, covering the heading's 6-pixel left and 2-pixel right insets.
    for (STileColumn& column : columns_)
        column.textWidth = std::max(column.textWidth,
                                    heading.horizontalAdvance(column.heading) + 10 - Tiles::kPictureSize - 5);
    // The heading height is the font's line height plus 8 pixels.
    layout_ = Tiles::LayoutTiles(columns_, QFontMetrics(HeadingFont()).height() + 8);
}

QFont CTilePanel::HeadingFont() const
{
    QFont heading = font();
    heading.setWeight(QFont::ExtraBold);
    return heading;
}

QSize CTilePanel::sizeHint() const
{
    // Needs at least one column. The width adds kLeft after the last column as a right margin.
    const QRect& last = layout_.columns.back();
    return {last.right() + Tiles::kLeft, Tiles::kBottom + Tiles::kTop};
}

// Choosing the id that is already chosen neither repaints nor emits.
void CTilePanel::Choose(int column, int id)
{
    STileColumn& c = columns_[static_cast<std::size_t>(column)];
    if (c.chosen == id) return;
    c.chosen = id;
    update();
    Q_EMIT chosenChanged(column, id);
}

void CTilePanel::paintEvent(QPaintEvent*)
{
    // Drawn whole into a picture first, so that hovering never flickers.
    QImage canvas(size() * devicePixelRatioF(), QImage::Format_RGB32);
    // The canvas is scaled by the device pixel ratio, so on high-density screens the drawing stays
    // sharp at the widget's logical size.
    canvas.setDevicePixelRatio(devicePixelRatioF());
    canvas.fill(palette().color(QPalette::Button));
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) PaintColumn(painter, c);
    }
    QPainter(this).drawImage(0, 0, canvas);
}

void CTilePanel::PaintColumn(QPainter& painter, int c)
{
    const STileColumn& column = columns_[static_cast<std::size_t>(c)];
    const QRect box = layout_.columns[static_cast<std::size_t>(c)];
    painter.setPen(QColor(Tiles::kFrame));
    painter.setBrush(Qt::white);
    // The frame stands 3 pixels outside the column's box on each side.
    painter.drawRect(box.adjusted(-3, -3, 2, 2));

    const QRect heading(box.left(), box.top(), box.width(), layout_.headingHeight);
    painter.fillRect(heading, QColor(Tiles::kHeadingFill));
    painter.setPen(QColor(Tiles::kHeadingLine));
    painter.drawLine(heading.bottomLeft(), heading.bottomRight());
    painter.setFont(HeadingFont());
    painter.setPen(QColor(Tiles::kHeadingText));
    painter.drawText(heading.adjusted(6, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, column.heading);
    painter.setFont(font());

    // A column without tiles shows only its heading, plus whatever the preview callback draws into
    // the whole box.
    if (column.tiles.empty()) {
        if (preview_) preview_(painter, box);
        return;
    }
    const QFontMetrics metrics(font());
    for (std::size_t t = 0; t < column.tiles.size(); ++t) {
        const STile& tile = column.tiles[t];
        const QRect r = layout_.tiles[static_cast<std::size_t>(c)][t];
        // Hovering compares the whole {column, tile} pair, so a tile in another column is never
        // lit.
        const bool hovered = hovered_ == std::pair<int, int>{c, static_cast<int>(t)};
        const STileColours colours = Tiles::ColoursFor(hovered, tile.id == column.chosen);
        if (colours.highlighted) {
            QLinearGradient gradient(r.topLeft(), r.bottomRight());
            gradient.setColorAt(0, QColor(colours.corner));
            gradient.setColorAt(0.35, QColor(colours.fill));
            gradient.setColorAt(1, QColor(colours.fill));
            painter.fillRect(r, gradient);
            painter.setPen(QColor(colours.border));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
        // The picture sits 2 pixels in from the tile's left edge, kTileMargin below its top, at
        // kPictureSize square.
        QSvgRenderer(tile.picture).render(
            &painter, QRectF(r.left() + 2, r.top() + Tiles::kTileMargin, Tiles::kPictureSize, Tiles::kPictureSize));
        const QRect textRect(r.left() + Tiles::kPictureSize + 6, r.top(), column.textWidth, r.height());
        const QStringList lines =
            Tiles::BreakText(tile.text, column.textWidth, [&](const QString& s) { return metrics.horizontalAdvance(s); });
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, lines.join(QLatin1Char('\n')));
    }
}

void CTilePanel::mouseMoveEvent(QMouseEvent* event)
{
    // Repaints only when the pointer moves onto a different tile or off every tile.
    const auto hit = Tiles::TileAt(layout_, event->position().toPoint());
    if (hit != hovered_) {
        hovered_ = hit;
        update();
    }
}

void CTilePanel::mousePressEvent(QMouseEvent* event)
{
    const auto [c, t] = Tiles::TileAt(layout_, event->position().toPoint());
    // Clicks that miss every tile, or that use any button other than the left one, are ignored.
    if (c < 0 || event->button() != Qt::LeftButton) return;
    Choose(c, columns_[static_cast<std::size_t>(c)].tiles[static_cast<std::size_t>(t)].id);
}

void CTilePanel::leaveEvent(QEvent*)
{
    // Nothing is repainted when no tile was hovered.
    if (hovered_.first < 0) return;
    hovered_ = {-1, -1};
    update();
}
