// The waveform figure's built-in pictures (rendered at build time, for
// painting without an SVG renderer) are the pixels the program renders from
// the SVG files on the screen, at the pixel ratios they are built for.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "gui/grid/SvgIcons.h"
#include "gui/paint/FigureIcons.h"
#include "support/ImageDifference.h"

namespace {

using testsupport::FirstDifference;
using FDraw = void (*)(QPainter&, const char*, const QRect&);

void DrawNothing(QPainter&, const char*, const QRect&) {}

/// `draw` paints picture `name` into `rect` of a grey picture at `ratio`.
QImage Drawn(FDraw draw, const char* name, QRect rect, qreal ratio)
{
    QImage image((QSizeF(rect.size() + QSize(8, 8)) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::gray);
    QPainter painter(&image);
    draw(painter, name, rect);
    return image;
}

TEST(FigureIcons, BuiltInPicturesAreTheSvgFilesPixels)
{
    struct Case {
        const char* name;
        QSize size;  // as the figure draws it
    } cases[] = {
        {"series-zoom-h", {16, 16}}, {"series-zoom-v", {16, 16}}, {"scroll-left", {14, 14}},
        {"scroll-right", {14, 14}},  {"scroll-thumb", {24, 14}},
    };
    for (const Case& c : cases) {
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at ratio " + std::to_string(ratio));
            const QRect rect(QPoint(4, 3), c.size);
            const QImage builtIn = Drawn(DrawFigureIcon, c.name, rect, ratio);
            EXPECT_EQ(FirstDifference(builtIn, Drawn(DrawSvgIcon, c.name, rect, ratio)), "");
            EXPECT_NE(FirstDifference(builtIn, Drawn(DrawNothing, c.name, rect, ratio)), "") << "something is drawn";
        }
    }
}

TEST(FigureIcons, OtherRatiosScaleTheLargerPictureAndUnknownNamesDrawNothing)
{
    const QRect rect(QPoint(4, 3), QSize(16, 16));
    const QImage blank = Drawn(DrawNothing, "", rect, 1.5);
    const QImage scaled = Drawn(DrawFigureIcon, "series-zoom-h", rect, 1.5);
    EXPECT_NE(FirstDifference(scaled, blank), "");
    // Only the picture's rectangle changes.
    const QRectF place(QPointF(rect.topLeft()) * 1.5, QSizeF(rect.size()) * 1.5);
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            if (!place.contains(QPointF(x + 0.5, y + 0.5))) {
                ASSERT_EQ(scaled.pixel(x, y), blank.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(FirstDifference(Drawn(DrawFigureIcon, "no-such-picture", rect, 1.0), Drawn(DrawNothing, "", rect, 1.0)),
              "");
}

}  // namespace
