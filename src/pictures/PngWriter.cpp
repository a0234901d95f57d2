#include "pictures/PngWriter.h"

#include <png.h>

#include <exception>
#include <new>

namespace Pictures {
namespace {

// Reached from libpng's callbacks. Everything that changes while libpng may
// jump back lives here, not in locals of the function that called setjmp.
struct SPngContext {
    IPictureSink* sink = nullptr;
    const SPictureView* view = nullptr;
    const SPngOptions* options = nullptr;
    bool sinkFailed = false;
};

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
    png_error(png, "write failed");  // no C++ object of this frame is alive here
}

void OnPngFlush(png_structp) {}

[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The part that libpng may leave through longjmp: only plain values here.
NPictureError EncodePng(png_structp png, png_infop info, SPngContext* context)
{
    if (setjmp(png_jmpbuf(png)) != 0) return context->sinkFailed ? NPictureError::file : NPictureError::encoding;

    const SPictureView& view = *context->view;
    png_set_write_fn(png, context, OnPngWrite, OnPngFlush);
    // PNG itself allows up to 2^31 - 1 pixels a side; libpng's default cap is lower.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_compression_level(png, context->options->level);
    png_set_compression_strategy(png, context->options->strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, context->options->filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(view.width), static_cast<png_uint_32>(view.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // libpng turns the 32-bit layouts into RGB on its own copy of each row.
    if (view.layout != NPixelLayout::rgb24) png_set_filler(png, 0, PNG_FILLER_AFTER);
    if (view.layout == NPixelLayout::bgrx32) png_set_bgr(png);
    for (int y = 0; y < view.height; ++y) png_write_row(png, view.Row(y));
    png_write_end(png, nullptr);
    return NPictureError::none;
}

}  // namespace

NPictureError WritePng(const SPictureView& view, IPictureSink& sink, const SPngOptions& options)
{
    SPngContext context{&sink, &view, &options};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, OnPngError, OnPngWarning);
    if (png == nullptr) return NPictureError::encoding;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return NPictureError::encoding;
    }
    const NPictureError result = EncodePng(png, info, &context);
    png_destroy_write_struct(&png, &info);
    return result;
}

}  // namespace Pictures
