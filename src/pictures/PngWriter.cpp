/*
 * Encodes PNG through libpng as a row encoder. Begin creates the libpng structures and writes the
 * header, each band's rows are turned into RGB and written, and End writes the closing chunks.
 * Each libpng call runs inside a small function that sets its own setjmp target. The error
 * callback longjmps back there, and the function then reports file or encoding, depending on
 * whether SPngContext records that the sink refused bytes. WritePng drives the same encoder with
 * the whole view as a single band.
 */
#include "pictures/PngWriter.h"

#include "pictures/PictureRows.h"

#include <png.h>

#include <exception>
#include <vector>

namespace Pictures {
namespace {

// Reached from libpng's callbacks. Everything that changes while libpng may
// jump back lives here, not in locals of the functions that call setjmp.
struct SPngContext {
    // Set by the encoder's constructor and read in OnPngWrite through libpng's io pointer. Not
    // owned.
    IPictureSink* sink = nullptr;
    // Set before png_error in OnPngWrite, so the setjmp handlers can tell a sink failure (file)
    // from libpng's own errors (encoding).
    bool sinkFailed = false;
};

// libpng calls this with each piece of compressed output. An exception must not leave through
// libpng's C frames, so it is turned into a failed write.
void OnPngWrite(png_structp png, png_bytep data, png_size_t size)
{
    auto* context = static_cast<SPngContext*>(png_get_io_ptr(png));
    bool written = false;
    try {
        written = context->sink->Write(data, size);
    } catch (const std::exception&) {
        written = false;
    }
    if (written) return;
    context->sinkFailed = true;
    // png_error calls OnPngError, which longjmps to the setjmp of whichever Png* function is
    // running, so control never returns here.
    png_error(png, "write failed");  // no C++ object of this frame is alive here
}

// Flushing is left to the sink's owner, CPictureFileStream::Commit, so libpng's flush requests do
// nothing.
void OnPngFlush(png_structp) {}

// libpng requires its error function not to return. The jump lands in the innermost setjmp, the
// one in PngHeader, PngRows or PngEnd.
[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings do not stop the encoding, so they are dropped.
void OnPngWarning(png_structp, png_const_charp) {}

// The parts that libpng may leave through longjmp: each sets its own jump
// target and holds only plain values.
NPictureError PngHeader(png_structp png, png_infop info, SPngContext* context, const SPngOptions* options,
                        int width, int height)
{
    // setjmp returns 0 on the first pass, and nonzero when OnPngError jumps back after a libpng
    // error or a sink refusal.
    if (setjmp(png_jmpbuf(png)) != 0) return context->sinkFailed ? NPictureError::file : NPictureError::encoding;
    png_set_write_fn(png, context, OnPngWrite, OnPngFlush);
    // PNG itself allows up to 2^31 - 1 pixels a side; libpng's default cap is lower.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_compression_level(png, options->level);
    png_set_compression_strategy(png, options->strategy);
    // options->filters is a bit mask. The default 0x20 makes libpng try only the up filter on
    // every row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, options->filters);
    // The header fixes the format the rows must match: 8 bits per channel, 3 channels, no alpha
    // and no interlacing. This is why RowToRgb turns every layout into R, G, B.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // Writes the signature and IHDR through OnPngWrite. A sink failure at this point already ends
    // in the setjmp above.
    png_write_info(png, info);
    return NPictureError::none;
}

NPictureError PngRows(png_structp png, SPngContext* context, const SPictureView* rows, std::uint8_t* rgb)
{
    // A failure partway through a band leaves the earlier rows of the band with libpng. The base
    // class then keeps the error, and no further call reaches libpng.
    if (setjmp(png_jmpbuf(png)) != 0) return context->sinkFailed ? NPictureError::file : NPictureError::encoding;
    for (int y = 0; y < rows->height; ++y) {
        RowToRgb(*rows, y, rgb);
        // libpng filters and compresses each row at once, so one reused row of rgb_ is enough
        // memory.
        png_write_row(png, rgb);
    }
    return NPictureError::none;
}

NPictureError PngEnd(png_structp png, SPngContext* context)
{
    if (setjmp(png_jmpbuf(png)) != 0) return context->sinkFailed ? NPictureError::file : NPictureError::encoding;
    // Passing no info struct writes only the closing chunks (the last IDAT data and IEND), since
    // the header chunks went out in PngHeader.
    png_write_end(png, nullptr);
    return NPictureError::none;
}

// Declaration order puts options_ and context_ before png_. context_ is given to libpng as its
// error pointer and io pointer, so its address has to stay fixed, and copying the encoder is
// deleted.
class CPngRowEncoder : public CRowEncoderBase {
public:
    CPngRowEncoder(int width, int height, IPictureSink& sink, const SPngOptions& options)
        : CRowEncoderBase(width, height), options_(options)
    {
        context_.sink = &sink;
    }
    ~CPngRowEncoder() override
    {
        // png_destroy_write_struct frees the info struct too, and sets both pointers to null. When
        // png_ was never created, nothing is freed.
        if (png_ != nullptr) png_destroy_write_struct(&png_, &info_);
    }
    CPngRowEncoder(const CPngRowEncoder&) = delete;
    CPngRowEncoder& operator=(const CPngRowEncoder&) = delete;

private:
    NPictureError WriteHeader() override
    {
        // A null result (libpng out of memory) and a null info struct are both reported as
        // encoding, and the base class keeps that failure.
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context_, OnPngError, OnPngWarning);
        if (png_ == nullptr) return NPictureError::encoding;
        info_ = png_create_info_struct(png_);
        if (info_ == nullptr) return NPictureError::encoding;
        // Sized once to the picture's width in RGB bytes, and reused for every row of every band.
        rgb_.resize(static_cast<std::size_t>(Width()) * 3);
        return PngHeader(png_, info_, &context_, &options_, Width(), Height());
    }
    // Rows reaches this only after the base class has validated the band, so rows.width equals
    // Width() and rgb_ holds a full row.
    NPictureError WriteRows(const SPictureView& rows) override { return PngRows(png_, &context_, &rows, rgb_.data()); }
    NPictureError WriteEnd() override { return PngEnd(png_, &context_); }

    SPngOptions options_;
    SPngContext context_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<std::uint8_t> rgb_;  // one row as R, G, B
};

}  // namespace

NPictureError WritePng(const SPictureView& view, IPictureSink& sink, const SPngOptions& options)
{
    // The whole view is a single band: Begin, Rows and End in turn, returning the first failure.
    // An empty or ragged view is caught by the base class as badPicture.
    CPngRowEncoder encoder(view.width, view.height, sink, options);
    if (const NPictureError error = encoder.Begin(); error != NPictureError::none) return error;
    if (const NPictureError error = encoder.Rows(view); error != NPictureError::none) return error;
    return encoder.End();
}

std::unique_ptr<IRowEncoder> MakePngRowEncoder(int width, int height, IPictureSink& sink, const SPngOptions& options)
{
    // The sink is held by pointer in the encoder, so the sink must outlive the returned encoder.
    return std::make_unique<CPngRowEncoder>(width, height, sink, options);
}

}  // namespace Pictures
