#pragma once
// PNG through libpng: 8-bit RGB, not interlaced. libpng filters each row,
// feeds it to zlib and writes an IDAT chunk whenever its buffer fills, so a
// picture written band by band needs memory for a few rows only.

#include "pictures/PictureResult.h"
#include "pictures/PictureSink.h"
#include "pictures/PictureView.h"
#include "pictures/RowEncoder.h"

#include <memory>

namespace Pictures {

/// How hard zlib works. On the program's pictures (large flat areas, thin
/// lines, text) the "up" filter alone compresses about as well as libpng's
/// search over all filters at half its time; bench_waveform compares them.
struct SPngOptions {
    int level = 6;       // zlib level 0..9
    int strategy = 0;    // zlib strategy: 0 default, 1 filtered, 2 Huffman only, 3 RLE
    int filters = 0x20;  // libpng filter bits (PNG_FILTER_NONE 0x08, SUB 0x10, UP 0x20, ...)
};

/// Writes the picture as a PNG file into the sink. The view must be valid
/// (see CheckPicture). Returns none, encoding or file (the sink failed).
NPictureError WritePng(const SPictureView& view, IPictureSink& sink, const SPngOptions& options = {});

/// A PNG file written band by band (see RowEncoder.h).
std::unique_ptr<IRowEncoder> MakePngRowEncoder(int width, int height, IPictureSink& sink,
                                               const SPngOptions& options = {});

}  // namespace Pictures
