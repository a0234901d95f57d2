#pragma once
// JPEG through libjpeg: 24-bit colour at a given quality. libjpeg takes the
// picture scan line by scan line and holds only the rows of the block it
// is compressing, so a picture written band by band needs little memory.

#include "pictures/PictureResult.h"
#include "pictures/PictureSink.h"
#include "pictures/PictureView.h"
#include "pictures/RowEncoder.h"

#include <memory>

namespace Pictures {

/// The largest width or height libjpeg writes (its JPEG_MAX_DIMENSION; the
/// file's own fields would take 65 535).
inline constexpr int kJpegMaxSide = 65500;

/// Writes the picture as a JPEG file of the given quality (0..100) into the
/// sink. The view must be valid (see CheckPicture). Returns none, tooLarge,
/// encoding or file (the sink failed).
NPictureError WriteJpeg(const SPictureView& view, IPictureSink& sink, int quality);

/// A JPEG file written band by band (see RowEncoder.h); Begin is tooLarge
/// past kJpegMaxSide.
std::unique_ptr<IRowEncoder> MakeJpegRowEncoder(int width, int height, IPictureSink& sink, int quality);

}  // namespace Pictures
