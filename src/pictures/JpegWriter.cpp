#include "pictures/JpegWriter.h"

#include "pictures/PictureRows.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <exception>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace Pictures {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// Reached from libjpeg's callbacks through client_data. Everything that
// changes while libjpeg may jump back lives here, not in locals of the
// function that called setjmp.
struct SJpegContext {
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    std::jmp_buf jump{};
    IPictureSink* sink = nullptr;
    const SPictureView* view = nullptr;
    int quality = 0;
    bool sinkFailed = false;
    std::uint8_t* row = nullptr;  // 3 x width bytes
    std::uint8_t buffer[kBufferSize]{};
};

SJpegContext& ContextOf(j_common_ptr info)
{
    return *static_cast<SJpegContext*>(info->client_data);
}

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    std::longjmp(ContextOf(info).jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}

bool Pass(SJpegContext& context, std::size_t size)
{
    try {
        return context.sink->Write(context.buffer, size);
    } catch (const std::exception&) {
        return false;
    }
}

void OnInitDestination(j_compress_ptr info)
{
    SJpegContext& context = ContextOf(reinterpret_cast<j_common_ptr>(info));
    info->dest->next_output_byte = context.buffer;
    info->dest->free_in_buffer = kBufferSize;
}

boolean OnEmptyBuffer(j_compress_ptr info)
{
    SJpegContext& context = ContextOf(reinterpret_cast<j_common_ptr>(info));
    // libjpeg hands over the whole buffer here, whatever free_in_buffer says.
    if (!Pass(context, kBufferSize)) {
        context.sinkFailed = true;
        ERREXIT(info, JERR_FILE_WRITE);
    }
    OnInitDestination(info);
    return TRUE;
}

void OnTermDestination(j_compress_ptr info)
{
    SJpegContext& context = ContextOf(reinterpret_cast<j_common_ptr>(info));
    if (!Pass(context, kBufferSize - info->dest->free_in_buffer)) {
        context.sinkFailed = true;
        ERREXIT(info, JERR_FILE_WRITE);
    }
}

// The part that libjpeg may leave through longjmp: only plain values here.
NPictureError EncodeJpeg(jpeg_compress_struct* info, SJpegContext* context)
{
    info->err = jpeg_std_error(&context->errors);
    context->errors.error_exit = OnJpegError;
    context->errors.emit_message = OnJpegMessage;
    info->client_data = context;
    if (setjmp(context->jump) != 0) return context->sinkFailed ? NPictureError::file : NPictureError::encoding;

    jpeg_create_compress(info);
    info->client_data = context;  // jpeg_create_compress clears it
    context->destination.init_destination = OnInitDestination;
    context->destination.empty_output_buffer = OnEmptyBuffer;
    context->destination.term_destination = OnTermDestination;
    info->dest = &context->destination;

    const SPictureView& view = *context->view;
    info->image_width = static_cast<JDIMENSION>(view.width);
    info->image_height = static_cast<JDIMENSION>(view.height);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, context->quality, TRUE);
    jpeg_start_compress(info, TRUE);
    JSAMPROW rows[1] = {context->row};
    while (info->next_scanline < info->image_height) {
        RowToRgb(view, static_cast<int>(info->next_scanline), context->row);
        jpeg_write_scanlines(info, rows, 1);
    }
    jpeg_finish_compress(info);
    return NPictureError::none;
}

}  // namespace

NPictureError WriteJpeg(const SPictureView& view, IPictureSink& sink, int quality)
{
    if (view.width > kJpegMaxSide || view.height > kJpegMaxSide) return NPictureError::tooLarge;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(view.width) * 3);
    auto context = std::make_unique<SJpegContext>();
    context->sink = &sink;
    context->view = &view;
    context->quality = quality;
    context->row = row.data();
    jpeg_compress_struct info{};
    const NPictureError result = EncodeJpeg(&info, context.get());
    jpeg_destroy_compress(&info);
    return result;
}

}  // namespace Pictures
