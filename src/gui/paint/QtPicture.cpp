#include "gui/paint/QtPicture.h"

#include "gui/paint/QtText.h"

#include <QImage>
#include <QPainter>

#include <bit>
#include <optional>

namespace {

// The view of an image the encoders can read, and the converted copy it may
// point into.
struct SImagePixels {
    QImage converted;
    Pictures::SPictureView view;
};

// The layout of the formats the encoders read in place.
std::optional<Pictures::NPixelLayout> LayoutOf(QImage::Format format)
{
    if (format == QImage::Format_RGB888) return Pictures::NPixelLayout::rgb24;
    if (format == QImage::Format_RGBX8888) return Pictures::NPixelLayout::rgbx32;
    if (format == QImage::Format_RGB32 && std::endian::native == std::endian::little)
        return Pictures::NPixelLayout::bgrx32;  // 0xffRRGGBB words: B, G, R, X bytes
    return std::nullopt;
}

SImagePixels PixelsOf(const QImage& image)
{
    SImagePixels out;
    if (image.isNull()) return out;
    if (LayoutOf(image.format())) {
        out.view = ImageRowsView(image, image.height());
        return out;
    }
    // Transparent parts show white, as on the page the picture will go on.
    out.converted = QImage(image.size(), QImage::Format_RGBX8888);
    out.converted.fill(Qt::white);
    QPainter painter(&out.converted);
    painter.drawImage(0, 0, image);
    painter.end();
    out.view = ImageRowsView(out.converted, out.converted.height());
    return out;
}

}  // namespace

Pictures::SPictureView ImageRowsView(const QImage& image, int rows)
{
    const std::optional<Pictures::NPixelLayout> layout = LayoutOf(image.format());
    if (image.isNull() || !layout || rows < 0 || rows > image.height()) return {};
    return {image.constBits(), image.width(), rows, static_cast<std::ptrdiff_t>(image.bytesPerLine()), *layout};
}

Pictures::SPictureResult EncodeImage(const QImage& image, Pictures::NPictureFormat format,
                                     std::vector<std::uint8_t>& bytes)
{
    const SImagePixels pixels = PixelsOf(image);
    return Pictures::EncodePicture(pixels.view, format, bytes);
}

Pictures::SPictureResult WriteImageFile(const QImage& image, const QString& path, Pictures::NPictureFormat format)
{
    const SImagePixels pixels = PixelsOf(image);
    return Pictures::WritePictureFile(FromQString(path), pixels.view, format);
}
