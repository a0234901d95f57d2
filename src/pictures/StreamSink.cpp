/*
 * Collects an encoder's many small writes in a buffer of up to 1 MiB and hands them to the stream
 * looked up by handle in large pieces. Write buffers or passes data through, Flush empties the
 * buffer, and Put does the actual stream writes. Put and Flush record the first failure code in
 * error_ through Fail. Any nonzero error_ makes every later Write and Flush return false at once.
 */
#include "pictures/StreamSink.h"

#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/StreamRegistry.h"

#include <algorithm>
#include <climits>

namespace Pictures {
namespace {
// 1 MiB: the buffer's capacity and the size at which writes bypass it.
constexpr std::size_t kFileBufferSize = 1 << 20;
}

CStreamSink::CStreamSink(std::uint32_t handle) : handle_(handle)
{
    // The buffer is reserved once, so inserts up to this size do not reallocate. It may throw
    // bad_alloc, which CPictureFileStream::Open catches.
    buffer_.reserve(kFileBufferSize);
}

bool CStreamSink::Write(const std::uint8_t* data, std::size_t size)
{
    if (error_ != 0) return false;
    // The buffer is flushed first whenever the new bytes would overflow it, so bytes reach the
    // stream in order. Example: 1,048,000 buffered plus 1,000 new exceeds 1,048,576, so the
    // 1,048,000 go out and the 1,000 are buffered.
    if (buffer_.size() + size > kFileBufferSize && !Flush()) return false;
    // A write of 1 MiB or more goes straight to the stream. The step above has already emptied the
    // buffer in that case, so order is kept.
    if (size >= kFileBufferSize) return Put(data, size);
    buffer_.insert(buffer_.end(), data, data + size);
    return true;
}

bool CStreamSink::Flush()
{
    if (error_ != 0) return false;
    // An empty buffer makes Put loop zero times, but the stream is still looked up, so a handle
    // that no longer resolves fails even here.
    const bool ok = Put(buffer_.data(), buffer_.size());
    // The buffer is cleared even when Put failed. The sink stays failed either way, so the bytes
    // would never be sent.
    buffer_.clear();
    return ok;
}

bool CStreamSink::Put(const std::uint8_t* data, std::size_t size)
{
    // The stream is looked up on every Put rather than held, so a closed handle shows up as
    // errInvalidHandle, not as a dangling pointer.
    StreamIO::CIoStream* stream = StreamIO::LookupStream(handle_);
    if (stream == nullptr) return Fail(StreamIO::errInvalidHandle);
    try {
        while (size > 0) {
            // The stream's Write takes an int count, so pieces of at most INT_MAX bytes are sent,
            // and the loop also resumes after partial writes.
            const int piece = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
            const int done = stream->Write(data, piece);
            // A write that makes no progress would loop forever, so zero or a negative count is
            // recorded as disk full.
            if (done <= 0) return Fail(StreamIO::errDiskFull);
            data += done;
            size -= static_cast<std::size_t>(done);
        }
    } catch (const StreamIO::CFileException& e) {
        return Fail(e.GetError());
    }
    return true;
}

bool CStreamSink::Fail(int error)
{
    error_ = error;
    return false;
}

}  // namespace Pictures
