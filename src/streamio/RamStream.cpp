/*
 * Adapts a RAM disk file to the CIoStream interface. Open puts "RAM:" in front of a bare name,
 * gets the process-wide disk and opens the file there. It keeps a shared_ptr to the disk so Close
 * can still release the file after the global instance is dropped. Errors from the disk and the
 * file, std::bad_alloc included, are passed to Throw with their error code. The stream keeps its
 * own position and hands it to the file by reference.
 */
#include "streamio/RamStream.h"

#include "base/Text.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/RamDisk.h"

#include <new>

namespace StreamIO {
namespace {

constexpr std::u16string_view kPrefix = u"RAM:";

}  // namespace

CRamStream::CRamStream(std::u16string_view name, std::uint32_t flags)
{
    Open(name, flags);
}

CRamStream::~CRamStream()
{
    if (file_ != nullptr) CIoStream::Abort();
}

bool CRamStream::Open(std::u16string_view name, std::uint32_t flags)
{
    ClearError();
    if (IsOpen()) {
        SetError(errNotSupported);
        return false;
    }
    const bool prefixed = name.size() >= kPrefix.size() && Text::EqualsNoCase(name.substr(0, kPrefix.size()), kPrefix);
    // "log" becomes "RAM:log", while "ram:log" is kept as given, since the disk strips the prefix
    // in any case.
    name_ = prefixed ? std::u16string(name) : std::u16string(kPrefix) + std::u16string(name);
    // The flags are kept for Reopen and for Release, which clears the pipe marks this open set.
    openFlags_ = flags;
    std::shared_ptr<CRamDisk> disk = CRamDisk::Instance();
    if (!disk) Throw(errFileNotFound);   // InitStreams has not run
    try {
        file_ = disk->Open(name_, flags);
    } catch (const CFileException& e) {
        Throw(e.GetError());
    } catch (const std::bad_alloc&) {
        Throw(errOutOfMemory);
    }
    if (file_ == nullptr) Throw(errOutOfMemory);
    // disk_ is set only after the file was opened, so disk_ and file_ change together.
    disk_ = std::move(disk);
    position_ = 0;
    return true;
}

bool CRamStream::Reopen()
{
    ClearError();
    // On a stream that is still open, Open reports errNotSupported, so this returns false.
    if (!name_.empty()) Open(name_, openFlags_);
    return GetLastError() == errNone;
}

void CRamStream::Close()
{
    ClearError();
    if (file_ == nullptr) return;
    disk_->Release(file_, openFlags_);
    file_ = nullptr;
    disk_.reset();
    position_ = 0;
}

void CRamStream::RequireOpen()
{
    if (file_ == nullptr) Throw(errInvalidHandle);
}

void CRamStream::ClearInput()
{
    ClearError();
    // SetLength(0) frees a pipe's storage and resets both ends, which drops the unread data.
    if (file_ != nullptr && file_->IsPipe()) file_->SetLength(0);
}

bool CRamStream::IsOpen() const
{
    return file_ != nullptr;
}

int CRamStream::Read(void* buffer, int count)
{
    ClearError();
    RequireOpen();
    if ((openFlags_ & ioRead) == 0) Throw(errReadFault);
    const int n = file_->Read(position_, buffer, count);
    // Reading nothing when bytes were asked for is reported as end of file.
    if (n == 0 && count > 0) SetError(errHandleEof);
    return n;
}

int CRamStream::Write(const void* buffer, int count)
{
    ClearError();
    RequireOpen();
    if ((openFlags_ & ioWrite) == 0) Throw(errWriteFault);
    try {
        return file_->Write(position_, buffer, count);
    } catch (const CFileException& e) {
        Throw(e.GetError());
    } catch (const std::bad_alloc&) {
        Throw(errOutOfMemory);
    }
}

bool CRamStream::IsSeekable() const
{
    return file_ != nullptr && !file_->IsPipe();
}

int CRamStream::GetLength()
{
    ClearError();
    RequireOpen();
    return file_->GetLength();
}

int CRamStream::GetPosition()
{
    ClearError();
    return position_;
}

int CRamStream::Seek(int offset, int origin)
{
    ClearError();
    RequireOpen();
    bool moved = false;
    try {
        moved = file_->Seek(position_, offset, origin);
    } catch (const CFileException& e) {
        Throw(e.GetError());
    }
    // A pipe, an unknown origin and a target past the end all come back false and end here.
    if (!moved) Throw(errSeekOnDevice);
    return position_;
}

int CRamStream::SetPosition(int position)
{
    ClearError();
    position_ = position;
    return position_;
}

void CRamStream::Truncate()
{
    ClearError();
    RequireOpen();
    if ((openFlags_ & ioWrite) == 0) Throw(errWriteFault);
    try {
        // Cuts or extends the file at the current position; a negative position leaves it
        // unchanged.
        file_->SetLength(position_);
    } catch (const CFileException& e) {
        Throw(e.GetError());
    } catch (const std::bad_alloc&) {
        Throw(errOutOfMemory);
    }
}

bool CRamStream::Reserve(int size)
{
    ClearError();
    RequireOpen();
    if (file_->Reserve(size)) return true;
    SetError(errOutOfMemory);
    return false;
}

}  // namespace StreamIO
