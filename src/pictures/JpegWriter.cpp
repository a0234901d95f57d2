/*
 * Encodes JPEG through libjpeg with a destination manager that fills a 64 KiB buffer in the
 * context and passes each full buffer, and then the remainder, to the sink. libjpeg's errors reach
 * OnJpegError, which longjmps to the setjmp of whichever of JpegHeader, JpegRows or JpegEnd is
 * running; sinkFailed tells a sink failure apart from an encoding error. CJpegRowEncoder keeps the
 * context on the heap and runs those three steps from WriteHeader, WriteRows and WriteEnd;
 * WriteJpeg runs one encoder over a whole view. The encoder's destructor releases libjpeg's state
 * however the steps ended.
 */
#include "pictures/JpegWriter.h"

#include "pictures/PictureRows.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <exception>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace Pictures {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// Reached from libjpeg's callbacks through client_data. Everything that
// changes while libjpeg may jump back lives here, not in locals of the
// functions that call setjmp.
struct SJpegContext {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    std::jmp_buf jump{};
    IPictureSink* sink = nullptr;
    bool sinkFailed = false;
    // Part of the heap-held context, so the 64 KiB buffer stays off the stack and outlives every
    // jump.
    std::uint8_t buffer[kBufferSize]{};
};

SJpegContext& ContextOf(j_common_ptr info)
{
    return *static_cast<SJpegContext*>(info->client_data);
}

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    // Returns 1 from the setjmp of the step now running, which then reports Failure.
    std::longjmp(ContextOf(info).jump, 1);
}

// Warnings and trace messages are dropped.
void OnJpegMessage(j_common_ptr, int) {}

bool Pass(SJpegContext& context, std::size_t size)
{
    // A throwing sink becomes a plain failure, so no exception passes through libjpeg's frames.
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
        // ERREXIT ends in OnJpegError's longjmp; sinkFailed makes Failure report file instead of
        // encoding.
        ERREXIT(info, JERR_FILE_WRITE);
    }
    // The buffer is empty again and fully free.
    OnInitDestination(info);
    return TRUE;
}

void OnTermDestination(j_compress_ptr info)
{
    SJpegContext& context = ContextOf(reinterpret_cast<j_common_ptr>(info));
    // Only the bytes libjpeg used since the last full buffer.
    if (!Pass(context, kBufferSize - info->dest->free_in_buffer)) {
        context.sinkFailed = true;
        ERREXIT(info, JERR_FILE_WRITE);
    }
}

NPictureError Failure(const SJpegContext* context)
{
    return context->sinkFailed ? NPictureError::file : NPictureError::encoding;
}

// The parts that libjpeg may leave through longjmp: each sets its own jump
// target and holds only plain values.
NPictureError JpegHeader(SJpegContext* context, int width, int height, int quality)
{
    jpeg_compress_struct* info = &context->info;
    // The error manager and the jump are set before jpeg_create_compress, so a failure while
    // creating also returns here.
    info->err = jpeg_std_error(&context->errors);
    context->errors.error_exit = OnJpegError;
    context->errors.emit_message = OnJpegMessage;
    info->client_data = context;
    if (setjmp(context->jump) != 0) return Failure(context);

    jpeg_create_compress(info);
    info->client_data = context;  // jpeg_create_compress clears it
    context->destination.init_destination = OnInitDestination;
    context->destination.empty_output_buffer = OnEmptyBuffer;
    context->destination.term_destination = OnTermDestination;
    info->dest = &context->destination;
    info->image_width = static_cast<JDIMENSION>(width);
    info->image_height = static_cast<JDIMENSION>(height);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    // TRUE writes a complete file, tables included.
    jpeg_start_compress(info, TRUE);
    return NPictureError::none;
}

NPictureError JpegRows(SJpegContext* context, const SPictureView* rows, std::uint8_t* rgb)
{
    if (setjmp(context->jump) != 0) return Failure(context);
    // One scanline per call, reusing the single row buffer.
    JSAMPROW row[1] = {rgb};
    for (int y = 0; y < rows->height; ++y) {
        RowToRgb(*rows, y, rgb);
        jpeg_write_scanlines(&context->info, row, 1);
    }
    return NPictureError::none;
}

NPictureError JpegEnd(SJpegContext* context)
{
    if (setjmp(context->jump) != 0) return Failure(context);
    // Writes the last bytes through OnTermDestination.
    jpeg_finish_compress(&context->info);
    return NPictureError::none;
}

class CJpegRowEncoder : public CRowEncoderBase {
public:
    CJpegRowEncoder(int width, int height, IPictureSink& sink, int quality)
        : CRowEncoderBase(width, height), context_(std::make_unique<SJpegContext>()), quality_(quality)
    {
        context_->sink = &sink;
    }
    // Safe also on a struct never created: libjpeg checks its memory manager.
    ~CJpegRowEncoder() override { jpeg_destroy_compress(&context_->info); }
    CJpegRowEncoder(const CJpegRowEncoder&) = delete;
    CJpegRowEncoder& operator=(const CJpegRowEncoder&) = delete;

private:
    NPictureError WriteHeader() override
    {
        // Checked before libjpeg is touched, so a too-large picture writes nothing.
        if (Width() > kJpegMaxSide || Height() > kJpegMaxSide) return NPictureError::tooLarge;
        // Sized before JpegHeader, so JpegRows always has room for a full row.
        rgb_.resize(static_cast<std::size_t>(Width()) * 3);
        return JpegHeader(context_.get(), Width(), Height(), quality_);
    }
    NPictureError WriteRows(const SPictureView& rows) override { return JpegRows(context_.get(), &rows, rgb_.data()); }
    NPictureError WriteEnd() override { return JpegEnd(context_.get()); }

    std::unique_ptr<SJpegContext> context_;
    int quality_;
    std::vector<std::uint8_t> rgb_;  // one row as R, G, B
};

}  // namespace

NPictureError WriteJpeg(const SPictureView& view, IPictureSink& sink, int quality)
{
    // On every return below the destructor releases libjpeg's state.
    CJpegRowEncoder encoder(view.width, view.height, sink, quality);
    if (const NPictureError error = encoder.Begin(); error != NPictureError::none) return error;
    if (const NPictureError error = encoder.Rows(view); error != NPictureError::none) return error;
    return encoder.End();
}

std::unique_ptr<IRowEncoder> MakeJpegRowEncoder(int width, int height, IPictureSink& sink, int quality)
{
    return std::make_unique<CJpegRowEncoder>(width, height, sink, quality);
}

}  // namespace Pictures
