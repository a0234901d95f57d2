// QImage through the picture encoder layer: a drawn plot frame and images of
// every common format (transparent ones on white), decoded again by
// ImageMagick.

#include "gui/paint/GraphGrid.h"
#include "gui/paint/QtPicture.h"
#include "support/ImageTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>

namespace {

using Pictures::NPictureError;
using Pictures::NPictureFormat;

// Joins the temporary folder and a file name into the QString the picture calls take.
QString FileIn(const testsupport::TempDir& folder, const char* name)
{
    return QString::fromStdString((folder.Path() / name).string());
}

// A frame with labels and a title at an odd width (BMP rows need padding).
QImage PlotPicture()
{
    QImage image(333, 201, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    // A fixed pixel size sets how large the labels and title are drawn.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    TPlotSettings s;
    s.rect = {0, 0, 333, 201};
    s.xMax = 250;
    s.yMin = -40;
    s.yMax = 40;
    s.xTitle = u"Time";
    s.yTitle = u"Amplitude";
    // Steps and formats are chosen with the painter's font before the frame takes the settings.
    // Both flags false keep 0..250 and -40..40.
    CGraphGrid::AutoScale(s, painter, false, false);
    CGraphGrid frame;
    frame.SetSettings(s, painter);
    frame.Draw(painter);
    painter.setPen(QPen(QColor(0, 160, 191), 2));
    // The line runs through the frame's own value-to-pixel mapping, from (0, -30) to (250, 30).
    painter.drawLine(frame.XToPixel(0), frame.YToPixel(-30), frame.XToPixel(250), frame.YToPixel(30));
    return image;
}

// Compares red, green and blue, ignoring alpha, and fails on the largest difference found. The
// sizes are asserted first, so decoded.At stays inside the picture.
void ExpectSamePixels(const QImage& image, const testsupport::SDecodedPicture& decoded, int tolerance)
{
    ASSERT_EQ(decoded.width, image.width());
    ASSERT_EQ(decoded.height, image.height());
    ASSERT_FALSE(decoded.rgb.empty());
    int worst = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb want = image.pixel(x, y);
            const std::uint8_t* got = decoded.At(x, y);
            worst = std::max({worst, std::abs(got[0] - qRed(want)), std::abs(got[1] - qGreen(want)),
                              std::abs(got[2] - qBlue(want))});
        }
    }
    EXPECT_LE(worst, tolerance);
}

TEST(QtPicture, APlotFrameComesBackFromEveryFormat)
{
    const QImage image = PlotPicture();
    const testsupport::TempDir folder;
    struct SCase {
        const char* name;
        NPictureFormat format;
        const char* magick;
    };
    for (const SCase c : {SCase{"plot.png", NPictureFormat::png, "PNG"}, {"plot.bmp", NPictureFormat::bmp, "BMP3"},
                          {"plot.jpg", NPictureFormat::jpeg, "JPEG"}}) {
        SCOPED_TRACE(c.name);
        const QString path = FileIn(folder, c.name);
        ASSERT_TRUE(WriteImageFile(image, path, c.format).Ok());
        // Identify reports the format, width and height as ImageMagick reads them.
        EXPECT_EQ(testsupport::Identify(path.toStdString(), "%m %w %h"), std::string(c.magick) + " 333 201");
        // Only the green channel is compared for JPEG, and the average error per pixel, with
        // integer division, must stay below 4.
        if (c.format == NPictureFormat::jpeg) {
            // Lossy: thin black lines on white blur, but the picture stays the same picture.
            const testsupport::SDecodedPicture decoded = testsupport::DecodePicture(path.toStdString());
            ASSERT_EQ(decoded.width, 333);
            long long difference = 0;
            for (int y = 0; y < 201; ++y)
                for (int x = 0; x < 333; ++x) difference += std::abs(decoded.At(x, y)[1] - qGreen(image.pixel(x, y)));
            EXPECT_LT(difference / (333 * 201), 4);
        } else {
            // PNG and BMP are lossless, so every pixel must match exactly.
            ExpectSamePixels(image, testsupport::DecodePicture(path.toStdString()), 0);
        }
        std::vector<std::uint8_t> bytes;
        // Encoding to memory must give as many bytes as the file just written.
        ASSERT_TRUE(EncodeImage(image, c.format, bytes).Ok());
        EXPECT_EQ(static_cast<qint64>(bytes.size()), QFileInfo(path).size());
    }
}

TEST(QtPicture, ImagesOfOtherFormatsAreReadAsTheyLook)
{
    QImage base(37, 11, QImage::Format_RGB32);
    // Each channel varies with position: red x * 6 up to 216, green 255 - y * 20 down to 55, blue
    // x * y mod 256.
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x) base.setPixel(x, y, qRgb(x * 6, 255 - y * 20, (x * y) % 256));
    struct SCase {
        const char* what;
        QImage image;
    };
    const SCase cases[] = {
        {"RGB888", base.convertToFormat(QImage::Format_RGB888)},
        {"RGBX8888", base.convertToFormat(QImage::Format_RGBX8888)},
        {"ARGB32 opaque", base.convertToFormat(QImage::Format_ARGB32)},
        {"RGB16", base.convertToFormat(QImage::Format_RGB16)},
        {"Grayscale8", base.convertToFormat(QImage::Format_Grayscale8)},
        // Rows longer than the picture: 31 of every 37 pixels.
        {"a window into a larger image",
         QImage(base.constBits() + 2 * base.bytesPerLine() + 3 * 4, 31, 7, base.bytesPerLine(), QImage::Format_RGB32)},
    };
    const testsupport::TempDir folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes the same file, overwriting the one before.
        const QString path = FileIn(folder, "image.png");
        ASSERT_TRUE(WriteImageFile(c.image, path, NPictureFormat::png).Ok());
        // The source converted to RGB32 is the reference, so formats such as RGB16 and Grayscale8
        // are compared as they look, with their own loss included.
        ExpectSamePixels(c.image.convertToFormat(QImage::Format_RGB32), testsupport::DecodePicture(path.toStdString()), 0);
    }

    // Transparent parts become white, half-transparent ones are blended over white.
    QImage clear(20, 10, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    // Half-alpha blue on the left half. Over white, the red and green channels come to about 127,
    // and blue stays 255.
    QPainter(&clear).fillRect(QRect(0, 0, 10, 10), QColor(0, 0, 255, 128));
    const QString path = FileIn(folder, "clear.bmp");
    ASSERT_TRUE(WriteImageFile(clear, path, NPictureFormat::bmp).Ok());
    const testsupport::SDecodedPicture decoded = testsupport::DecodePicture(path.toStdString());
    ASSERT_EQ(decoded.width, 20);
    const std::uint8_t* blended = decoded.At(5, 5);
    const std::uint8_t* white = decoded.At(15, 5);
    EXPECT_NEAR(blended[0], 127, 2);
    EXPECT_NEAR(blended[2], 255, 1);
    // The fully transparent right half must come back pure white.
    EXPECT_EQ(white[0] + white[1] + white[2], 3 * 255);
}

TEST(QtPicture, ANullImageIsRefusedAndWritesNothing)
{
    const testsupport::TempDir folder;
    const QString path = FileIn(folder, "none.png");
    EXPECT_EQ(WriteImageFile(QImage(), path, NPictureFormat::png).error, NPictureError::badPicture);
    // The buffer starts non-empty, so the emptiness check shows that a failed encode clears it.
    std::vector<std::uint8_t> bytes{1};
    EXPECT_EQ(EncodeImage(QImage(), NPictureFormat::bmp, bytes).error, NPictureError::badPicture);
    EXPECT_TRUE(bytes.empty());
    // A refused image must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
