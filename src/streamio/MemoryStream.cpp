/*
 * Reads and writes a caller's byte vector by reference: writes always append at its end, while
 * reads advance a separate read position that SetPosition moves and Truncate cuts at; Close only
 * marks the stream closed.
 */
#include "streamio/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "streamio/ErrorCodes.h"

namespace StreamIO {

CMemoryStream::CMemoryStream(std::vector<std::uint8_t>& bytes) : bytes_(bytes)
{
    name_ = u"memory";
}

CMemoryStream::~CMemoryStream() = default;

bool CMemoryStream::Reopen()
{
    ClearError();
    open_ = true;
    readAt_ = 0;
    return true;
}

void CMemoryStream::Close()
{
    ClearError();
    open_ = false;
}

int CMemoryStream::Read(void* buffer, int count)
{
    ClearError();
    if (!open_) Throw(errInvalidHandle);
    // The min keeps a position past the end from underflowing: 10 bytes with readAt_ 12 leave 0,
    // which becomes the soft error 38.
    const std::size_t left = bytes_.size() - std::min(readAt_, bytes_.size());
    const std::size_t n = std::min(left, static_cast<std::size_t>(std::max(count, 0)));
    if (n == 0) {
        SetError(errHandleEof);
        return 0;
    }
    std::memcpy(buffer, bytes_.data() + readAt_, n);
    readAt_ += n;
    return static_cast<int>(n);
}

int CMemoryStream::Write(const void* buffer, int count)
{
    ClearError();
    if (!open_) Throw(errInvalidHandle);
    if (count <= 0) return 0;
    const auto* from = static_cast<const std::uint8_t*>(buffer);
    bytes_.insert(bytes_.end(), from, from + count);
    return count;
}

int CMemoryStream::SetPosition(int position)
{
    ClearError();
    // Negative positions become 0; a position past the end is kept and only makes reads come up
    // empty.
    readAt_ = static_cast<std::size_t>(std::max(position, 0));
    return static_cast<int>(readAt_);
}

void CMemoryStream::Truncate()
{
    ClearError();
    // A read position past the end leaves the vector as it is.
    bytes_.resize(std::min(readAt_, bytes_.size()));
}

}  // namespace StreamIO
