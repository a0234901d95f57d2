#pragma once
// Our own BMP writer: 24-bit, uncompressed, rows padded to four bytes, as
// every BMP reader takes it. A whole picture in memory is written bottom-up,
// the classic order; a picture written band by band is top-down (a negative
// height in the header), so that its rows go out in the order they are drawn.

#include "pictures/PictureResult.h"
#include "pictures/PictureSink.h"
#include "pictures/PictureView.h"
#include "pictures/RowEncoder.h"

#include <cstdint>
#include <memory>

namespace Pictures {

/// Size in bytes of the BMP file of a width x height picture (headers
/// included), or -1 when it does not fit in a file of at most 2^31 - 1 bytes
/// (many readers take the header's sizes as signed 32-bit numbers).
std::int64_t BmpFileSize(std::int64_t width, std::int64_t height);

/// Writes the picture as a bottom-up BMP file into the sink. The view must
/// be valid (see CheckPicture). Returns none, tooLarge or file (the sink failed).
NPictureError WriteBmp(const SPictureView& view, IPictureSink& sink);

/// A top-down BMP file written band by band (see RowEncoder.h); Begin is
/// tooLarge past BmpFileSize's limit.
std::unique_ptr<IRowEncoder> MakeBmpRowEncoder(int width, int height, IPictureSink& sink);

}  // namespace Pictures
