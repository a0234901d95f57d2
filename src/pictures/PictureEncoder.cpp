#include "pictures/PictureEncoder.h"

#include "pictures/BmpWriter.h"
#include "pictures/JpegWriter.h"
#include "pictures/PictureSink.h"
#include "pictures/PngWriter.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/StreamRegistry.h"

#include <algorithm>
#include <climits>
#include <new>

namespace Pictures {
namespace {

constexpr std::size_t kFileBufferSize = 1 << 20;

// Collects the encoder's small writes and hands them to the stream in large
// pieces. The first failure is kept; later writes do nothing.
class CStreamSink : public IPictureSink {
public:
    explicit CStreamSink(std::uint32_t handle) : handle_(handle) { buffer_.reserve(kFileBufferSize); }

    bool Write(const std::uint8_t* data, std::size_t size) override
    {
        if (error_ != 0) return false;
        if (buffer_.size() + size > kFileBufferSize && !Flush()) return false;
        if (size >= kFileBufferSize) return Put(data, size);
        buffer_.insert(buffer_.end(), data, data + size);
        return true;
    }

    bool Flush()
    {
        if (error_ != 0) return false;
        const bool ok = Put(buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok;
    }

    int Error() const { return error_; }

private:
    bool Put(const std::uint8_t* data, std::size_t size)
    {
        StreamIO::CIoStream* stream = StreamIO::LookupStream(handle_);
        if (stream == nullptr) return Fail(StreamIO::errInvalidHandle);
        try {
            while (size > 0) {
                const int piece = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
                const int done = stream->Write(data, piece);
                if (done <= 0) return Fail(StreamIO::errDiskFull);
                data += done;
                size -= static_cast<std::size_t>(done);
            }
        } catch (const StreamIO::CFileException& e) {
            return Fail(e.GetError());
        }
        return true;
    }

    bool Fail(int error)
    {
        error_ = error;
        return false;
    }

    std::uint32_t handle_;
    std::vector<std::uint8_t> buffer_;
    int error_ = 0;
};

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
    return NPictureError::encoding;
}

}  // namespace

NPictureError CheckPicture(const SPictureView& view, NPictureFormat format)
{
    if (view.pixels == nullptr || view.width < 1 || view.height < 1) return NPictureError::badPicture;
    if (view.stride < static_cast<std::ptrdiff_t>(view.width) * BytesPerPixel(view.layout))
        return NPictureError::badPicture;
    switch (format) {
    case NPictureFormat::bmp:
        return BmpFileSize(view.width, view.height) < 0 ? NPictureError::tooLarge : NPictureError::none;
    case NPictureFormat::jpeg:
        return view.width > kJpegMaxSide || view.height > kJpegMaxSide ? NPictureError::tooLarge
                                                                       : NPictureError::none;
    case NPictureFormat::png: return NPictureError::none;
    }
    return NPictureError::badPicture;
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
        if (error == NPictureError::file || (error == NPictureError::none && !sink.Flush()))
            return {NPictureError::file, sink.Error()};
        if (error != NPictureError::none) return {error};
        file.Commit();
    } catch (const StreamIO::CFileException& e) {
        return {NPictureError::file, e.GetError()};
    } catch (const std::bad_alloc&) {
        return {NPictureError::encoding};
    }
    return {};
}

}  // namespace Pictures
