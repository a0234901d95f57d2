/*
 * Checks a picture, then hands it to the BMP, PNG or JPEG writer, either into a memory sink or
 * into an atomic file through a stream sink. Encode turns running out of memory, and any format
 * outside the three, into an encoding error. EncodePicture leaves bytes empty on every failure;
 * WritePictureFile commits the file only after the encode and the sink's final flush both succeed,
 * and otherwise returns without committing.
 */
#include "pictures/PictureEncoder.h"

#include "pictures/BmpWriter.h"
#include "pictures/JpegWriter.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureSink.h"
#include "pictures/PngWriter.h"
#include "pictures/StreamSink.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"

#include <new>

namespace Pictures {
namespace {

NPictureError Encode(const SPictureView& view, NPictureFormat format, IPictureSink& sink)
{
    try {
        switch (format) {
        case NPictureFormat::bmp: return WriteBmp(view, sink);
        case NPictureFormat::png: return WritePng(view, sink);
        case NPictureFormat::jpeg: return WriteJpeg(view, sink, kJpegQuality);
        }
    } catch (const std::bad_alloc&) {
    }
    // Also reached for a format value outside the three cases.
    return NPictureError::encoding;
}

}  // namespace

NPictureError CheckPicture(const SPictureView& view, NPictureFormat format)
{
    if (view.pixels == nullptr || view.width < 1 || view.height < 1) return NPictureError::badPicture;
    // The row width is computed as ptrdiff_t, so a wide picture cannot overflow int here.
    if (view.stride < static_cast<std::ptrdiff_t>(view.width) * BytesPerPixel(view.layout))
        return NPictureError::badPicture;
    return CheckFormatSize(format, view.width, view.height).Ok() ? NPictureError::none : NPictureError::tooLarge;
}

SPictureResult EncodePicture(const SPictureView& view, NPictureFormat format, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (const NPictureError error = CheckPicture(view, format); error != NPictureError::none) return {error};
    CMemorySink sink(bytes);
    const NPictureError error = Encode(view, format, sink);
    if (error == NPictureError::none) return {};
    bytes.clear();
    // Memory that runs out while the bytes grow is the encoder's failure.
    return {error == NPictureError::file ? NPictureError::encoding : error};
}

SPictureResult WritePictureFile(const std::u16string& path, const SPictureView& view, NPictureFormat format)
{
    if (const NPictureError error = CheckPicture(view, format); error != NPictureError::none) return {error};
    // An empty name would put the temporary into the working folder.
    if (path.empty()) return {NPictureError::file, StreamIO::errInvalidName};
    try {
        StreamIO::CAtomicFile file(path);  // removes its temporary unless committed
        CStreamSink sink(file.GetHandle());
        const NPictureError error = Encode(view, format, sink);
        // A sink failure during encoding, or a good encode whose final flush fails, both report
        // the sink's own error code.
        if (error == NPictureError::file || (error == NPictureError::none && !sink.Flush()))
            return {NPictureError::file, sink.Error()};
        // Other encoder errors carry no file error code.
        if (error != NPictureError::none) return {error};
        // Reached only when the encode and the flush both succeeded.
        file.Commit();
    } catch (const StreamIO::CFileException& e) {
        return {NPictureError::file, e.GetError()};
    } catch (const std::bad_alloc&) {
        return {NPictureError::encoding};
    }
    return {};
}

}  // namespace Pictures
