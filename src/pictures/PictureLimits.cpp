/*
 * Checks a width and height against a format's own limits first, and then, in CheckPictureSize,
 * against the sizes common picture readers open. The first limit passed is returned together with
 * its bound.
 */
#include "pictures/PictureLimits.h"

#include "pictures/BmpWriter.h"
#include "pictures/JpegWriter.h"

namespace Pictures {

SSizeCheck CheckFormatSize(NPictureFormat format, std::int64_t width, std::int64_t height)
{
    // Sides are int64 here, so a negative or zero side from any caller lands in empty with bound
    // 1, before any format arithmetic.
    if (width < 1 || height < 1) return {NSizeLimit::empty, 1};
    switch (format) {
    case NPictureFormat::bmp:
        // A negative result from BmpFileSize is taken as a file that would not fit in
        // kBmpMaxFileBytes.
        if (BmpFileSize(width, height) < 0) return {NSizeLimit::bmpFileSize, kBmpMaxFileBytes};
        break;
    case NPictureFormat::png:
        if (width > kPngMaxSide || height > kPngMaxSide) return {NSizeLimit::formatSide, kPngMaxSide};
        break;
    case NPictureFormat::jpeg:
        if (width > kJpegMaxSide || height > kJpegMaxSide) return {NSizeLimit::formatSide, kJpegMaxSide};
        break;
    }
    return {};
}

SSizeCheck CheckPictureSize(NPictureFormat format, std::int64_t width, std::int64_t height)
{
    if (const SSizeCheck held = CheckFormatSize(format, width, height); !held.Ok()) return held;
    // Reader limits apply only after the format accepted the size, so a PNG of 20000 × 10 gives
    // readerSide with bound 16000.
    if (width > kReaderMaxSide || height > kReaderMaxSide) return {NSizeLimit::readerSide, kReaderMaxSide};
    // Both sides are at most kReaderMaxSide here: the product fits.
    if (width * height > kReaderMaxArea) return {NSizeLimit::readerArea, kReaderMaxArea};
    return {};
}

}  // namespace Pictures
