#include "pictures/BmpWriter.h"

#include "pictures/PictureRows.h"

#include <array>
#include <limits>
#include <vector>

namespace Pictures {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

std::int64_t PaddedRowSize(int width)
{
    return (static_cast<std::int64_t>(width) * 3 + 3) / 4 * 4;
}

void Put16(std::uint8_t* at, std::uint32_t v)
{
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t v)
{
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

}  // namespace

std::int64_t BmpFileSize(int width, int height)
{
    if (width < 1 || height < 1) return -1;
    const std::int64_t size = kFileHeaderSize + kInfoHeaderSize + PaddedRowSize(width) * height;
    return size <= std::numeric_limits<std::int32_t>::max() ? size : -1;
}

NPictureError WriteBmp(const SPictureView& view, IPictureSink& sink)
{
    const std::int64_t fileSize = BmpFileSize(view.width, view.height);
    if (fileSize < 0) return NPictureError::tooLarge;
    const std::int64_t rowSize = PaddedRowSize(view.width);

    std::array<std::uint8_t, kFileHeaderSize + kInfoHeaderSize> header{};
    std::uint8_t* file = header.data();
    file[0] = 'B';
    file[1] = 'M';
    Put32(file + 2, static_cast<std::uint32_t>(fileSize));
    Put32(file + 10, kFileHeaderSize + kInfoHeaderSize);  // where the pixels start
    std::uint8_t* info = file + kFileHeaderSize;
    Put32(info + 0, kInfoHeaderSize);
    Put32(info + 4, static_cast<std::uint32_t>(view.width));
    Put32(info + 8, static_cast<std::uint32_t>(view.height));  // positive: bottom row first
    Put16(info + 12, 1);                                        // planes
    Put16(info + 14, 24);                                       // bits per pixel
    Put32(info + 16, 0);                                        // no compression
    Put32(info + 20, static_cast<std::uint32_t>(rowSize * view.height));
    Put32(info + 24, kPixelsPerMetre);
    Put32(info + 28, kPixelsPerMetre);
    if (!sink.Write(header.data(), header.size())) return NPictureError::file;

    // The padding bytes stay zero: only the first 3 x width bytes change.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowSize), 0);
    for (int y = view.height - 1; y >= 0; --y) {
        RowToBgr(view, y, row.data());
        if (!sink.Write(row.data(), row.size())) return NPictureError::file;
    }
    return NPictureError::none;
}

}  // namespace Pictures
