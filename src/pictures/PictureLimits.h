#pragma once
// How large a picture may be: what each file format holds, and what the
// picture programs people open our files with will read. The graphic
// export checks a picture against both before it draws anything.

#include "pictures/PictureFormat.h"

#include <cstdint>

namespace Pictures {

/// A PNG file's width and height are 31-bit numbers.
inline constexpr std::int64_t kPngMaxSide = 0x7fffffff;
/// A BMP file's header holds its sizes in 32 bits, which many readers take
/// as signed: the whole file stays at most 2^31 - 1 bytes (see BmpFileSize).
inline constexpr std::int64_t kBmpMaxFileBytes = 0x7fffffff;
/// ImageMagick's security policy as the Linux distributions ship it
/// (policy.xml: width and height "16KP", area "128MP") refuses to read
/// larger pictures, and with it the many programs that read through it;
/// other viewers give up at similar sizes. A picture meant to be opened
/// stays within these.
inline constexpr std::int64_t kReaderMaxSide = 16000;
inline constexpr std::int64_t kReaderMaxArea = 128'000'000;

enum class NSizeLimit {
    none,
    empty,        // a side below 1 pixel
    formatSide,   // wider or taller than the format holds (PNG, JPEG)
    bmpFileSize,  // the BMP file would pass kBmpMaxFileBytes
    readerSide,   // wider or taller than kReaderMaxSide
    readerArea,   // more pixels than kReaderMaxArea
};

struct SSizeCheck {
    NSizeLimit limit = NSizeLimit::none;
    std::int64_t bound = 0;  // the limit passed: pixels a side, bytes or pixels

    bool Ok() const { return limit == NSizeLimit::none; }
    bool operator==(const SSizeCheck&) const = default;
};

/// What the format holds: none, empty, formatSide or bmpFileSize.
SSizeCheck CheckFormatSize(NPictureFormat format, std::int64_t width, std::int64_t height);
/// The format's limits first (a file that cannot be written), then the
/// readers' (a file that cannot be opened): the first one passed.
SSizeCheck CheckPictureSize(NPictureFormat format, std::int64_t width, std::int64_t height);

}  // namespace Pictures
