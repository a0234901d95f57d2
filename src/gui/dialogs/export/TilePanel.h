#pragma once
// The painted body of the export dialogs: framed columns side by side,
// each with a heading box and tiles (a picture and a text of at most two
// lines) of which one is chosen; the tile under the mouse and the chosen
// one are highlighted; the last column is a preview that the dialog draws.
// The arithmetic (column and tile rectangles, the tile under a point, the
// highlight colours) is pure, for tests without a window.
//
// User-interface thread only.

#include <QRect>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

struct STile {
    int id = 0;         // the option value the tile stands for
    QString picture;    // resource path of the tile's picture
    QString text;
};

struct STileColumn {
    QString heading;
    std::vector<STile> tiles;  // empty: a preview column
    int textWidth = 120;       // room beside the pictures
    int chosen = 0;            // id of the chosen tile
};

/// Where everything stands; computed by LayoutTiles.
struct STileLayout {
    std::vector<QRect> columns;                // framed columns
    std::vector<std::vector<QRect>> tiles;     // per column, per tile
    int headingHeight = 0;
};

/// Fill, top-left corner and border of a tile.
struct STileColours {
    QRgb fill = 0;
    QRgb corner = 0;
    QRgb border = 0;
    bool highlighted = false;
};

namespace Tiles {

inline constexpr int kPictureSize = 32;
inline constexpr int kTileMargin = 7;
inline constexpr int kTileGap = 4;
inline constexpr int kColumnGap = 5;
inline constexpr int kLeft = 10;
inline constexpr int kTop = 10;
inline constexpr int kBottom = 300;

STileLayout LayoutTiles(const std::vector<STileColumn>& columns, int headingHeight);
/// (column, tile index) under `point`, or (-1, -1).
std::pair<int, int> TileAt(const STileLayout& layout, QPoint point);
STileColours ColoursFor(bool hovered, bool chosen);
/// The text broken at a blank into at most two lines so that the first fits `width`.
QStringList BreakText(const QString& text, int width, const std::function<int(const QString&)>& measure);

}  // namespace Tiles

class CTilePanel : public QWidget {
    Q_OBJECT
public:
    using FPreview = std::function<void(QPainter&, const QRect& column)>;
    CTilePanel(std::vector<STileColumn> columns, FPreview preview, QWidget* parent = nullptr);

    const std::vector<STileColumn>& Columns() const { return columns_; }
    const STileLayout& Layout() const { return layout_; }
    int Chosen(int column) const { return columns_[static_cast<std::size_t>(column)].chosen; }
    void Choose(int column, int id);
    /// The hovered tile: (column, tile index) or (-1, -1).
    std::pair<int, int> Hovered() const { return hovered_; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void chosenChanged(int column, int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void PaintColumn(QPainter& painter, int c);
    QFont HeadingFont() const;

    std::vector<STileColumn> columns_;
    FPreview preview_;
    STileLayout layout_;
    std::pair<int, int> hovered_{-1, -1};
};
