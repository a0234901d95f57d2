#include "gui/paint/QtPicture.h"

#include "gui/paint/QtText.h"

#include <QImage>
#include <QPainter>

#include <bit>

namespace {

// The view of an image the encoders can read, and the converted copy it may
// point into.
struct SImagePixels {
    QImage converted;
    Pictures::SPictureView view;
};

SImagePixels PixelsOf(const QImage& image)
{
    SImagePixels out;
    if (image.isNull()) return out;
    const QImage* source = &image;
    Pictures::NPixelLayout layout = Pictures::NPixelLayout::rgb24;
    if (image.format() == QImage::Format_RGB888) {
        layout = Pictures::NPixelLayout::rgb24;
    } else if (image.format() == QImage::Format_RGBX8888) {
        layout = Pictures::NPixelLayout::rgbx32;
    } else if (image.format() == QImage::Format_RGB32 && std::endian::native == std::endian::little) {
        layout = Pictures::NPixelLayout::bgrx32;  // 0xffRRGGBB words: B, G, R, X bytes
    } else {
        // Transparent parts show white, as on the page the picture will go on.
        out.converted = QImage(image.size(), QImage::Format_RGBX8888);
        out.converted.fill(Qt::white);
        QPainter painter(&out.converted);
        painter.drawImage(0, 0, image);
        painter.end();
        source = &out.converted;
        layout = Pictures::NPixelLayout::rgbx32;
    }
    out.view = {source->constBits(), source->width(), source->height(),
                static_cast<std::ptrdiff_t>(source->bytesPerLine()), layout};
    return out;
}

}  // namespace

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
