/*
 * Holds one RAM file's bytes in a malloc'd buffer whose capacity grows in multiples of
 * kGrowthStep. An ordinary file holds its data in [0, writeEnd_), and positions are offsets into
 * it. A pipe is a ring buffer running from readPos_ to writeEnd_, and its reads advance readPos_.
 * Every public method takes lock_ first, and the Locked helpers rely on it being held.
 */
#include "streamio/RamFile.h"

#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace StreamIO {

CRamFile::CRamFile(std::u16string name, std::uint32_t flags)
    : name_(std::move(name)), flags_(flags), pipe_((flags & ioPipe) != 0)
{
}

std::size_t CRamFile::LengthLocked() const
{
    if (!IsPipe()) return writeEnd_;
    // For wrapped pipe data, capacity 512, readPos_ 500 and writeEnd_ 10 give 10 + 512 - 500 = 22
    // bytes.
    return writeEnd_ >= readPos_ ? writeEnd_ - readPos_ : writeEnd_ + capacity_ - readPos_;
}

int CRamFile::GetLength()
{
    std::lock_guard guard(lock_);
    return static_cast<int>(LengthLocked());
}

void CRamFile::ResetLocked()
{
    storage_.reset();
    capacity_ = 0;
    readPos_ = 0;
    writeEnd_ = 0;
}

void CRamFile::GrowLocked(std::size_t size)
{
    if (size <= capacity_) return;
    // Lengths and positions are ints: a larger file cannot be addressed.
    if (size > static_cast<std::size_t>(INT_MAX)) throw CFileException(errOutOfMemory, name_);
    const std::size_t step = kGrowthStep;
    // Rounds up to the step: 513 gives 1024, and 512 stays 512.
    const std::size_t capacity = (size + step - 1) / step * step;
    const std::size_t length = LengthLocked();
    // realloc would keep the old ring layout while the wrap point moves with the new capacity, so
    // offset or wrapped data is copied out in order instead.
    if (IsPipe() && (readPos_ != 0 || writeEnd_ < readPos_)) {
        // Wrapped or offset pipe data moves to the start of new storage.
        std::unique_ptr<unsigned char, SFree> fresh(static_cast<unsigned char*>(std::malloc(capacity)));
        if (!fresh) throw std::bad_alloc();
        // With the 22 bytes above, 12 come from readPos_ to the old end and 10 from the start.
        const std::size_t first = std::min(length, capacity_ - readPos_);
        std::memcpy(fresh.get(), storage_.get() + readPos_, first);
        std::memcpy(fresh.get() + first, storage_.get(), length - first);
        storage_ = std::move(fresh);
        readPos_ = 0;
        writeEnd_ = length;
    } else {
        auto* grown = static_cast<unsigned char*>(std::realloc(storage_.get(), capacity));
        if (grown == nullptr) throw std::bad_alloc();
        // realloc has taken over or freed the old block, so the old pointer is released without
        // free before the new one is stored.
        static_cast<void>(storage_.release());
        storage_.reset(grown);
    }
    capacity_ = capacity;
}

int CRamFile::Write(int& position, const void* data, int count)
{
    if (count <= 0) return 0;
    std::lock_guard guard(lock_);
    const auto n = static_cast<std::size_t>(count);
    if (IsPipe()) {
        position = 0;
        // Asking for one byte more than the data keeps a slot free, so writeEnd_ == readPos_ means
        // empty, never full.
        GrowLocked(LengthLocked() + n + 1);
        const std::size_t first = std::min(n, capacity_ - writeEnd_);
        std::memcpy(storage_.get() + writeEnd_, data, first);
        std::memcpy(storage_.get(), static_cast<const unsigned char*>(data) + first, n - first);
        // Wraps the end: 500 + 22 in 512 bytes ends at 10.
        writeEnd_ = (writeEnd_ + n) % capacity_;
        return count;
    }
    if (position < 0) throw CFileException(errNegativeSeek, name_);
    const auto at = static_cast<std::size_t>(position);
    GrowLocked(at + n);
    // Grown storage is not zeroed, so the gap between the old end and the position is cleared
    // here.
    if (at > writeEnd_) std::memset(storage_.get() + writeEnd_, 0, at - writeEnd_);
    std::memcpy(storage_.get() + at, data, n);
    writeEnd_ = std::max(writeEnd_, at + n);
    position += count;
    return count;
}

int CRamFile::Read(int& position, void* buffer, int count)
{
    if (count <= 0) return 0;
    std::lock_guard guard(lock_);
    if (IsPipe()) position = 0;
    const std::size_t length = LengthLocked();
    // A pipe's position is now 0, so for a pipe this only stops reads when it is empty.
    if (position < 0 || static_cast<std::size_t>(position) >= length) return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(count), length - static_cast<std::size_t>(position));
    if (IsPipe()) {
        const std::size_t first = std::min(n, capacity_ - readPos_);
        std::memcpy(buffer, storage_.get() + readPos_, first);
        std::memcpy(static_cast<unsigned char*>(buffer) + first, storage_.get(), n - first);
        readPos_ = (readPos_ + n) % capacity_;
        return static_cast<int>(n);
    }
    std::memcpy(buffer, storage_.get() + position, n);
    position += static_cast<int>(n);
    return static_cast<int>(n);
}

void CRamFile::SetLength(int length)
{
    std::lock_guard guard(lock_);
    // Negative lengths are ignored; zero frees the storage and resets both ends.
    if (length <= 0) {
        if (length == 0) ResetLocked();
        return;
    }
    if (IsPipe()) return;
    const auto size = static_cast<std::size_t>(length);
    GrowLocked(size);
    // Shrinking only moves writeEnd_, and bytes past it are zeroed again if a later SetLength
    // grows the file.
    if (size > writeEnd_) std::memset(storage_.get() + writeEnd_, 0, size - writeEnd_);
    writeEnd_ = size;
}

bool CRamFile::Seek(int& position, int offset, int origin)
{
    std::lock_guard guard(lock_);
    if (IsPipe()) {
        position = 0;
        return false;
    }
    // 64-bit arithmetic keeps position plus offset from overflowing int.
    std::int64_t base = 0;
    switch (origin) {
    case seekCurrent: base = position; break;
    case seekBegin: base = 0; break;
    case seekEnd: base = static_cast<std::int64_t>(writeEnd_); break;
    default: return false;
    }
    const std::int64_t target = base + offset;
    if (target < 0) throw CFileException(errNegativeSeek, name_);
    // Seeking exactly to the end is allowed.
    if (target > static_cast<std::int64_t>(writeEnd_)) return false;
    position = static_cast<int>(target);
    return true;
}

bool CRamFile::Reserve(int size)
{
    std::lock_guard guard(lock_);
    try {
        // A negative size asks for no growth. The size-limit CFileException becomes false, just
        // like an allocation failure.
        GrowLocked(size < 0 ? 0 : static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

}  // namespace StreamIO
