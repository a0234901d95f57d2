#pragma once
// Pictures for the encoder tests, built pixel by pixel in one layout, and
// the files they become: read back whole, listed by name.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/Text.h"
#include "pictures/PictureEncoder.h"
#include "support/ImageTools.h"

#include <gtest/gtest.h>

namespace picturetest {

namespace fs = std::filesystem;

// A picture in one layout with a few bytes after each row, filled with
// garbage there and in the X bytes, which the encoders must not read as colour.
struct SPicture {
    std::vector<std::uint8_t> bytes;
    Pictures::SPictureView view;

    /// Rows [top, top + height) as a view of their own.
    Pictures::SPictureView Band(int top, int height) const
    {
        Pictures::SPictureView band = view;
        band.pixels = view.Row(top);
        band.height = height;
        return band;
    }
};

using ColourFn = void (*)(int x, int y, std::uint8_t rgb[3]);

inline void Gradient(int x, int y, std::uint8_t rgb[3])
{
    rgb[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
    rgb[1] = static_cast<std::uint8_t>(255 - x * 13);
    rgb[2] = static_cast<std::uint8_t>(y * 29 + 7);
}

inline SPicture MakePicture(int width, int height, Pictures::NPixelLayout layout, ColourFn colour = Gradient)
{
    SPicture p;
    const int bpp = Pictures::BytesPerPixel(layout);
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width) * bpp + 5;
    p.bytes.assign(static_cast<std::size_t>(stride * height), 0xAB);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t rgb[3];
            colour(x, y, rgb);
            std::uint8_t* px = p.bytes.data() + y * stride + x * bpp;
            const bool bgr = layout == Pictures::NPixelLayout::bgrx32;
            px[0] = bgr ? rgb[2] : rgb[0];
            px[1] = rgb[1];
            px[2] = bgr ? rgb[0] : rgb[2];
        }
    }
    p.view = {p.bytes.data(), width, height, stride, layout};
    return p;
}

/// Every pixel of `decoded` (width × height) is the one `colour` gives.
inline void ExpectPixels(const testsupport::SDecodedPicture& decoded, int width, int height, ColourFn colour)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t want[3];
            colour(x, y, want);
            const std::uint8_t* got = decoded.At(x, y);
            ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) << "pixel " << x << "," << y;
        }
    }
}

/// The names in a folder.
inline std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

inline std::u16string U16(const fs::path& p)
{
    return Text::FromUtf8(p.string());
}

inline std::vector<std::uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace picturetest
