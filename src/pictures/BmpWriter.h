#pragma once
// Our own BMP writer: a 24-bit, uncompressed, bottom-up picture with rows
// padded to four bytes, as every BMP reader takes it.

#include "pictures/PictureResult.h"
#include "pictures/PictureSink.h"
#include "pictures/PictureView.h"

#include <cstdint>

namespace Pictures {

/// Size in bytes of the BMP file of a width x height picture (headers
/// included), or -1 when it does not fit in a file of at most 2^31 - 1 bytes.
std::int64_t BmpFileSize(int width, int height);

/// Writes the picture as a BMP file into the sink. The view must be valid
/// (see CheckPicture). Returns none, tooLarge or file (the sink failed).
NPictureError WriteBmp(const SPictureView& view, IPictureSink& sink);

}  // namespace Pictures
