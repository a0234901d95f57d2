#pragma once
// One row of a picture turned into the 24-bit byte order an encoder writes.

#include "pictures/PictureView.h"

#include <cstdint>

namespace Pictures {

/// Row y as R, G, B bytes into `out` (3 x width bytes).
void RowToRgb(const SPictureView& view, int y, std::uint8_t* out);
/// Row y as B, G, R bytes into `out` (3 x width bytes), the order of BMP files.
void RowToBgr(const SPictureView& view, int y, std::uint8_t* out);

}  // namespace Pictures
