// Cutting a picture into plain and detailed pieces: the pieces cover every
// pixel exactly once, and painting them back (fills for the plain ones,
// copies for the rest) gives the picture again.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "gui/paint/PicturePieces.h"

namespace {

// With 32-pixel tiles, the dot at (150, 70) in PlainGroundIsFoundAndJoined falls in tile column
// 150 / 32 = 4 and tile row 70 / 32 = 2. Its tile therefore starts at (128, 64).
const QSize kTile(32, 32);

/// How often each pixel is covered by a piece.
std::vector<int> Coverage(const QImage& picture, const std::vector<SPicturePiece>& pieces)
{
    // There is one zero-initialised counter per pixel, indexed as y * width + x.
    std::vector<int> covered(static_cast<std::size_t>(picture.width() * picture.height()));
    // QRect's right() and bottom() are inclusive, so the loops use <= to walk exactly the piece's
    // pixels.
    for (const SPicturePiece& p : pieces)
        for (int y = p.rect.top(); y <= p.rect.bottom(); ++y)
            for (int x = p.rect.left(); x <= p.rect.right(); ++x)
                ++covered[static_cast<std::size_t>(y * picture.width() + x)];
    return covered;
}

QImage Rebuilt(const QImage& picture, const std::vector<SPicturePiece>& pieces)
{
    QImage out(picture.size(), picture.format());
    // Magenta marks every pixel that no piece paints, so a gap makes the comparison with the
    // picture fail.
    out.fill(Qt::magenta);
    QPainter p(&out);
    // Source mode replaces each pixel, alpha included, instead of blending over the magenta.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const SPicturePiece& piece : pieces) {
        // A plain piece is filled with its single colour. A detailed piece is copied from the same
        // rectangle of the picture.
        if (piece.plain)
            p.fillRect(piece.rect, QColor::fromRgb(piece.colour));
        else
            p.drawImage(piece.rect.topLeft(), picture, piece.rect);
    }
    return out;
}

struct SCase {
    const char* what;
    QSize size;
    std::function<void(QPainter&)> draw;
};

TEST(PicturePieces, CoverEachPixelOnceAndPaintThePictureAgain)
{
    // The cases cover the edges that matter: 101 x 37 leaves partial tiles 5 pixels wide and high
    // on the right and bottom, a single pixel in the last corner, and a picture smaller than one
    // tile.
    const std::vector<SCase> cases{
        {"one colour", {96, 64}, [](QPainter&) {}},
        {"sides not a whole number of tiles", {101, 37}, [](QPainter& p) { p.drawLine(0, 36, 100, 0); }},
        {"one pixel off in a corner", {64, 64}, [](QPainter& p) { p.fillRect(63, 63, 1, 1, Qt::black); }},
        {"a white frame with text on a tinted ground", {300, 120},
         [](QPainter& p) {
             p.fillRect(0, 0, 300, 120, QColor(235, 245, 250));
             p.fillRect(20, 20, 200, 80, Qt::white);
             p.drawText(30, 60, QStringLiteral("t1 = 100.0 µs"));
             p.drawText(230, 30, QStringLiteral("Settings"));
         }},
        {"smaller than a tile", {7, 5}, [](QPainter& p) { p.fillRect(2, 2, 2, 2, Qt::red); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        QImage picture(c.size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        {
            // The painter lives in its own block, so it finishes drawing before the picture is
            // cut.
            QPainter p(&picture);
            c.draw(p);
        }
        const std::vector<SPicturePiece> pieces = CutPicture(picture, kTile);
        // ASSERT stops the case at the first pixel covered zero times or more than once.
        for (const int n : Coverage(picture, pieces)) ASSERT_EQ(n, 1);
        EXPECT_EQ(Rebuilt(picture, pieces), picture);
    }
}

TEST(PicturePieces, PlainGroundIsFoundAndJoined)
{
    QImage picture(320, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    // An all-white picture of 10 by 4 tiles comes back as one plain piece, so neighbouring plain
    // tiles of the same colour are joined.
    const auto one = CutPicture(picture, kTile);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].plain);
    EXPECT_EQ(one[0].rect, picture.rect());

    // A dot in the middle: one detailed tile, the ground around it plain.
    picture.setPixel(150, 70, qRgb(0, 0, 0));
    const auto dotted = CutPicture(picture, kTile);
    int detailed = 0;
    for (const SPicturePiece& p : dotted) {
        if (p.plain) continue;
        ++detailed;
        // The only detailed piece is the single tile holding the dot.
        EXPECT_EQ(p.rect, QRect(128, 64, 32, 32));
    }
    EXPECT_EQ(detailed, 1);
}

TEST(PicturePieces, OtherFormatsAndNullPicturesGiveNoPieces)
{
    // A null picture gives no pieces.
    EXPECT_TRUE(CutPicture(QImage(), kTile).empty());
    QImage grey(40, 40, QImage::Format_Grayscale8);
    grey.fill(0);
    // Grayscale8 gives no pieces even when it is one colour, while RGB32 is cut like the ARGB
    // pictures above.
    EXPECT_TRUE(CutPicture(grey, kTile).empty());
    QImage rgb(40, 40, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    EXPECT_EQ(CutPicture(rgb, kTile).size(), 1u);
}

}  // namespace
