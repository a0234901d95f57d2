#pragma once
// A picture in memory as the encoders read it: rows of 8-bit channels, top
// row first. The view does not own the pixels.

#include <cstddef>
#include <cstdint>

namespace Pictures {

/// How the bytes of one pixel are ordered. The X byte of the 32-bit layouts
/// is ignored: every written picture is 24-bit.
enum class NPixelLayout {
    rgb24,   // R, G, B
    rgbx32,  // R, G, B, X
    bgrx32,  // B, G, R, X (a 0xXXRRGGBB word on a little-endian machine)
};

struct SPictureView {
    const std::uint8_t* pixels = nullptr;  // the top row
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;             // bytes from one row to the next
    NPixelLayout layout = NPixelLayout::rgb24;

    const std::uint8_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

/// Bytes per pixel of a layout: 3 or 4.
inline int BytesPerPixel(NPixelLayout layout)
{
    return layout == NPixelLayout::rgb24 ? 3 : 4;
}

}  // namespace Pictures
