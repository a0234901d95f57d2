#pragma once
// JPEG through libjpeg: 24-bit colour at a given quality.

#include "pictures/PictureResult.h"
#include "pictures/PictureSink.h"
#include "pictures/PictureView.h"

namespace Pictures {

/// The largest width or height a JPEG file holds.
inline constexpr int kJpegMaxSide = 65500;

/// Writes the picture as a JPEG file of the given quality (0..100) into the
/// sink. The view must be valid (see CheckPicture). Returns none, tooLarge,
/// encoding or file (the sink failed).
NPictureError WriteJpeg(const SPictureView& view, IPictureSink& sink, int quality);

}  // namespace Pictures
