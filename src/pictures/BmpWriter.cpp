/*
 * Writes 24-bit uncompressed BMP files: one header built from the size, then each row converted by
 * RowToBgr into a zero-padded buffer and written to the sink whole. WriteBmp walks the view from
 * its last row to its first under a positive height; CBmpRowEncoder writes a negative height and
 * passes each band's rows in the order given. Both paths check BmpFileSize before writing
 * anything, so the header's 32-bit fields are never truncated.
 */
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

using THeader = std::array<std::uint8_t, kFileHeaderSize + kInfoHeaderSize>;

std::int64_t PaddedRowSize(std::int64_t width)
{
    // Three bytes a pixel rounded up to a multiple of four: width 5 gives 15 bytes, then (15 + 3)
    // / 4 × 4 = 16.
    return (width * 3 + 3) / 4 * 4;
}

// Little-endian, as every BMP field is.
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

// The headers of a picture whose file size BmpFileSize allowed.
THeader Header(int width, int height, bool topDown)
{
    THeader header{};
    std::uint8_t* file = header.data();
    file[0] = 'B';
    file[1] = 'M';
    Put32(file + 2, static_cast<std::uint32_t>(BmpFileSize(width, height)));
    Put32(file + 10, kFileHeaderSize + kInfoHeaderSize);  // where the pixels start
    std::uint8_t* info = file + kFileHeaderSize;
    Put32(info + 0, kInfoHeaderSize);
    Put32(info + 4, static_cast<std::uint32_t>(width));
    // Positive: the bottom row first; negative: the top row first.
    Put32(info + 8, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(info + 12, 1);   // planes
    Put16(info + 14, 24);  // bits per pixel
    Put32(info + 16, 0);   // no compression
    // Padded rows times height; BmpFileSize has already kept this below 2^31.
    Put32(info + 20, static_cast<std::uint32_t>(PaddedRowSize(width) * height));
    Put32(info + 24, kPixelsPerMetre);
    Put32(info + 28, kPixelsPerMetre);
    return header;
}

class CBmpRowEncoder : public CRowEncoderBase {
public:
    CBmpRowEncoder(int width, int height, IPictureSink& sink) : CRowEncoderBase(width, height), sink_(sink) {}

private:
    NPictureError WriteHeader() override
    {
        // Checked before the header, so a too-large picture writes nothing to the sink.
        if (BmpFileSize(Width(), Height()) < 0) return NPictureError::tooLarge;
        const THeader header = Header(Width(), Height(), true);
        if (!sink_.Write(header.data(), header.size())) return NPictureError::file;
        // The padding bytes stay zero: only the first 3 x width bytes change.
        row_.assign(static_cast<std::size_t>(PaddedRowSize(Width())), 0);
        return NPictureError::none;
    }

    NPictureError WriteRows(const SPictureView& rows) override
    {
        for (int y = 0; y < rows.height; ++y) {
            RowToBgr(rows, y, row_.data());
            // Each row goes out with its padding.
            if (!sink_.Write(row_.data(), row_.size())) return NPictureError::file;
        }
        return NPictureError::none;
    }

    // BMP has nothing after the last row.
    NPictureError WriteEnd() override { return NPictureError::none; }

    IPictureSink& sink_;
    std::vector<std::uint8_t> row_;
};

}  // namespace

std::int64_t BmpFileSize(std::int64_t width, std::int64_t height)
{
    // Sizes outside [1, 2^31 - 1] are rejected before any product is taken.
    if (width < 1 || height < 1 || width > std::numeric_limits<std::int32_t>::max() ||
        height > std::numeric_limits<std::int32_t>::max())
        return -1;
    const std::int64_t rowSize = PaddedRowSize(width);
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    // Dividing rather than multiplying avoids overflow: width 1 gives rowSize 4 and allows heights
    // up to (2147483647 - 54) / 4 = 536870898.
    if (rowSize > limit || height > (limit - kFileHeaderSize - kInfoHeaderSize) / rowSize) return -1;
    return kFileHeaderSize + kInfoHeaderSize + rowSize * height;
}

NPictureError WriteBmp(const SPictureView& view, IPictureSink& sink)
{
    if (BmpFileSize(view.width, view.height) < 0) return NPictureError::tooLarge;
    const THeader header = Header(view.width, view.height, false);
    if (!sink.Write(header.data(), header.size())) return NPictureError::file;

    // The padding bytes stay zero: only the first 3 x width bytes change.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(PaddedRowSize(view.width)), 0);
    // Bottom-up: the last row of the view goes first.
    for (int y = view.height - 1; y >= 0; --y) {
        RowToBgr(view, y, row.data());
        if (!sink.Write(row.data(), row.size())) return NPictureError::file;
    }
    return NPictureError::none;
}

std::unique_ptr<IRowEncoder> MakeBmpRowEncoder(int width, int height, IPictureSink& sink)
{
    return std::make_unique<CBmpRowEncoder>(width, height, sink);
}

}  // namespace Pictures
