#pragma once
// The picture encoder layer (src/pictures) for QImage: the screen's,
// grid's and plot's pictures written as BMP, PNG or JPEG files of 24 bits.
// Opaque RGB32, RGB888 and RGBX8888 images are read in place; a picture with
// transparency is first put on white, other formats are converted.

#include "pictures/PictureEncoder.h"

#include <QString>

#include <cstdint>
#include <vector>

class QImage;

/// The top `rows` rows of an RGB32, RGB888 or RGBX8888 image as the encoders
/// read them, in place (the image must outlive the view); a view without
/// pixels for other formats.
Pictures::SPictureView ImageRowsView(const QImage& image, int rows);

/// Encodes the image into `bytes`; a null image is badPicture.
Pictures::SPictureResult EncodeImage(const QImage& image, Pictures::NPictureFormat format,
                                     std::vector<std::uint8_t>& bytes);

/// Writes the image into a file beside `path` and renames it over `path`
/// when complete; a failure leaves the old file and no temporary.
Pictures::SPictureResult WriteImageFile(const QImage& image, const QString& path, Pictures::NPictureFormat format);
