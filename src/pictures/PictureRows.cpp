/*
 * Turns one row of a picture view, in any of the three pixel layouts, into packed 24-bit rows in
 * R, G, B or B, G, R order, the forms the encoders write.
 */
#include "pictures/PictureRows.h"

#include <cstring>

namespace Pictures {
namespace {

// Copies width pixels of `step` bytes each, taking the bytes at offsets a, b, c.
void Shuffle(const std::uint8_t* in, int width, int step, int a, int b, int c, std::uint8_t* out)
{
    // in advances by the source pixel size (3 or 4) and out by 3, so a 32-bit layout's X byte is
    // skipped. With step 4 and offsets 2, 1, 0, the bytes B G R X come out as R G B.
    for (int x = 0; x < width; ++x, in += step, out += 3) {
        out[0] = in[a];
        out[1] = in[b];
        out[2] = in[c];
    }
}

}  // namespace

void RowToRgb(const SPictureView& view, int y, std::uint8_t* out)
{
    const std::uint8_t* in = view.Row(y);
    switch (view.layout) {
    // Source and target order are the same here, so one copy of width × 3 bytes is enough. The
    // cast keeps the product from overflowing int on very wide rows.
    case NPixelLayout::rgb24: std::memcpy(out, in, static_cast<std::size_t>(view.width) * 3); return;
    // R, G, B, X needs only its X byte dropped, so the offsets stay in order.
    case NPixelLayout::rgbx32: Shuffle(in, view.width, 4, 0, 1, 2, out); return;
    case NPixelLayout::bgrx32: Shuffle(in, view.width, 4, 2, 1, 0, out); return;
    }
}

void RowToBgr(const SPictureView& view, int y, std::uint8_t* out)
{
    const std::uint8_t* in = view.Row(y);
    switch (view.layout) {
    // Same step as the source, with the first and third bytes swapped: R G B becomes B G R.
    case NPixelLayout::rgb24: Shuffle(in, view.width, 3, 2, 1, 0, out); return;
    case NPixelLayout::rgbx32: Shuffle(in, view.width, 4, 2, 1, 0, out); return;
    // B, G, R, X is already in BMP order and needs only its X byte dropped.
    case NPixelLayout::bgrx32: Shuffle(in, view.width, 4, 0, 1, 2, out); return;
    }
}

}  // namespace Pictures
