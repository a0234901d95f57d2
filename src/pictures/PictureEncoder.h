#pragma once
// The picture encoder layer: a picture in memory to the bytes of a BMP, PNG
// or JPEG file, into memory or into a file.
//
//   SPictureView view{pixels, width, height, stride, NPixelLayout::rgb24};
//   SPictureResult r = WritePictureFile(u"/out/plot.png", view, NPictureFormat::png);
//   if (!r.Ok()) ...;   // r.error, and r.fileError for file failures
//
// Files are written beside the target and renamed over it only when
// complete: a failure leaves the old file (or none) under the target name
// and no temporary behind. Any thread; no shared state.

#include "pictures/PictureFormat.h"
#include "pictures/PictureResult.h"
#include "pictures/PictureView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pictures {

/// none when the encoder can write the picture in that format; badPicture
/// for missing pixels, a size below 1 x 1 or a stride shorter than a row;
/// tooLarge beyond the format's limits. Reads no pixel.
NPictureError CheckPicture(const SPictureView& view, NPictureFormat format);

/// Encodes the picture into `bytes` (replacing what was there). JPEG at
/// kJpegQuality. On failure `bytes` is empty.
SPictureResult EncodePicture(const SPictureView& view, NPictureFormat format, std::vector<std::uint8_t>& bytes);

/// Encodes the picture into a file: a temporary beside `path`, renamed over
/// it when complete (a symbolic link is followed and stays). JPEG at
/// kJpegQuality.
SPictureResult WritePictureFile(const std::u16string& path, const SPictureView& view, NPictureFormat format);

}  // namespace Pictures
