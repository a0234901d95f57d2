// How large a picture may be: the format's own limits, then what picture
// programs open, checked without a pixel.

#include "pictures/PictureLimits.h"

#include <gtest/gtest.h>

namespace {

using namespace Pictures;

// Each case names the first limit that CheckPictureSize reports and its bound. Where several
// limits apply, the format's come first: a PNG 2^31 wide is also past the reader side, yet it
// reports formatSide.
TEST(CheckPictureSize, FormatLimitsComeBeforeTheReadersLimits)
{
    struct SCase {
        const char* what;
        NPictureFormat format;
        std::int64_t width;
        // The sizes are 64-bit so that values past 32 bits, such as a BMP width of 2^32, reach the
        // checks unchanged.
        std::int64_t height;
        // An empty SSizeCheck is what a size that no limit refuses must give.
        SSizeCheck expected;
    };
    // The cases sit on and one past each bound. Example: 16 000 x 8 000 is exactly 128 000 000
    // pixels, while 11 314 squared is 128 006 596, past the area limit even though each side is
    // under 16 000.
    const SCase cases[] = {
        {"one pixel", NPictureFormat::png, 1, 1, {}},
        {"no width", NPictureFormat::png, 0, 10, {NSizeLimit::empty, 1}},
        {"negative height", NPictureFormat::bmp, 10, -1, {NSizeLimit::empty, 1}},
        {"at the side limit", NPictureFormat::png, 1631, 16000, {}},
        {"a row past the side limit", NPictureFormat::png, 1631, 16001, {NSizeLimit::readerSide, 16000}},
        {"a column past the side limit", NPictureFormat::bmp, 16001, 1, {NSizeLimit::readerSide, 16000}},
        {"10 000 header rows", NPictureFormat::png, 1631, 220026, {NSizeLimit::readerSide, 16000}},
        {"area exactly at the limit", NPictureFormat::png, 16000, 8000, {}},
        {"a row past the area limit", NPictureFormat::png, 16000, 8001, {NSizeLimit::readerArea, 128'000'000}},
        {"square past the area limit", NPictureFormat::jpeg, 11314, 11314, {NSizeLimit::readerArea, 128'000'000}},
        {"JPEG at libjpeg's limit: only readers refuse", NPictureFormat::jpeg, 100, 65500,
         {NSizeLimit::readerSide, 16000}},
        {"JPEG past libjpeg's limit", NPictureFormat::jpeg, 100, 65501, {NSizeLimit::formatSide, 65500}},
        {"JPEG too wide", NPictureFormat::jpeg, 65501, 1, {NSizeLimit::formatSide, 65500}},
        {"PNG past 31 bits", NPictureFormat::png, std::int64_t(1) << 31, 1, {NSizeLimit::formatSide, 0x7fffffff}},
        {"PNG of a million rows: only readers refuse", NPictureFormat::png, 1, 1'000'000,
         {NSizeLimit::readerSide, 16000}},
        // 54 header bytes + 16 000 rows of 48 000 bytes: far below 2 GiB.
        {"BMP at the side and area limits", NPictureFormat::bmp, 16000, 8000, {}},
        {"BMP file past 2 GiB", NPictureFormat::bmp, 30000, 30000, {NSizeLimit::bmpFileSize, 0x7fffffff}},
        // 54 + 60 000 x 35 791 = 2 147 460 054 bytes, 23 593 below the limit.
        {"BMP file just below 2 GiB", NPictureFormat::bmp, 20000, 35791, {NSizeLimit::readerSide, 16000}},
        {"BMP file a row past 2 GiB", NPictureFormat::bmp, 20000, 35792, {NSizeLimit::bmpFileSize, 0x7fffffff}},
        {"BMP width past 32 bits", NPictureFormat::bmp, std::int64_t(1) << 32, 1, {NSizeLimit::bmpFileSize, 0x7fffffff}},
    };
    for (const SCase& c : cases) {
        const SSizeCheck got = CheckPictureSize(c.format, c.width, c.height);
        EXPECT_EQ(got.limit, c.expected.limit) << c.what;
        EXPECT_EQ(got.bound, c.expected.bound) << c.what;
        // The format alone refuses only what cannot be written at all.
        const bool formatLimit = c.expected.limit == NSizeLimit::formatSide ||
                                 c.expected.limit == NSizeLimit::bmpFileSize ||
                                 c.expected.limit == NSizeLimit::empty;
        // CheckFormatSize must refuse exactly the format and empty cases and pass the reader ones.
        // Example: a PNG of 1 x 1 000 000 passes it, though CheckPictureSize reports readerSide.
        EXPECT_EQ(CheckFormatSize(c.format, c.width, c.height).Ok(), !formatLimit) << c.what;
    }
}

}  // namespace
