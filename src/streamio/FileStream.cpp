/*
 * Implements the file stream over CSystemFile, converting the stored UTF-16 name to UTF-8 for the
 * system call and turning its error codes into soft errors or thrown CFileException. When the
 * opened path is a terminal, a CTerminalIo on the same descriptor takes over reads, writes and the
 * time-out calls. Lengths and positions travel as 64-bit values and are clamped to int on return.
 */
#include "streamio/FileStream.h"

#include "base/Text.h"
#include "streamio/ErrorCodes.h"

#include <climits>
#include <unistd.h>

namespace StreamIO {
namespace {

// A write may take this long per byte on top of its constant time-out.
constexpr std::uint32_t kWriteMsPerByte = 50;

// Caps values above INT_MAX, so a file longer than that reports INT_MAX as its length.
int ClampToInt(std::int64_t v)
{
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace

CFileStream::CFileStream(std::u16string_view name, std::uint32_t flags)
{
    Open(name, flags);
}

CFileStream::~CFileStream()
{
    // While this destructor runs, Abort's call to Close reaches CFileStream::Close, and its errors
    // are swallowed.
    if (file_.IsOpen()) CIoStream::Abort();
}

bool CFileStream::Open(std::u16string_view name, std::uint32_t flags)
{
    ClearError();
    // The stream stays open and keeps its name and flags; only the soft error 50 reports the
    // refusal.
    if (IsOpen()) {
        SetError(errNotSupported);
        return false;
    }
    // Name and flags are stored before the open, so a failed open still leaves them for Reopen.
    name_ = name;
    openFlags_ = flags;
    if (const int error = OpenSystemFile(); error != errNone) Throw(error);
    if (file_.IsTerminal()) terminal_ = std::make_unique<CTerminalIo>(file_.Fd());
    return true;
}

int CFileStream::OpenSystemFile()
{
    // For ioRead | ioWrite | ioCreateAlways | ioShareRead (0x133) this passes read, write,
    // creation mode 0x30 and share mode 1.
    return file_.OpenFile(Text::ToUtf8(name_), (openFlags_ & ioRead) != 0, (openFlags_ & ioWrite) != 0,
                          openFlags_ & ioCreateMask, (openFlags_ >> 8) & 3);
}

bool CFileStream::Reopen()
{
    ClearError();
    // With no stored name nothing is opened and true is returned; Open on a stream still open sets
    // error 50, which makes this false.
    if (!name_.empty()) Open(name_, openFlags_);
    return GetLastError() == errNone;
}

void CFileStream::Close()
{
    ClearError();
    if (!file_.IsOpen()) return;
    // Terminals drain on close by themselves, bounded by the driver.
    int error = (openFlags_ & ioWrite) != 0 && !file_.IsTerminal() ? file_.Sync() : errNone;
    terminal_.reset();
    // A sync failure wins over a close failure; either is thrown only after the descriptor is
    // closed.
    if (const int closeError = file_.Close(); error == errNone) error = closeError;
    if (error != errNone) Throw(error);
}

void CFileStream::RequireOpen()
{
    if (!file_.IsOpen()) Throw(errInvalidHandle);
}

void CFileStream::Flush()
{
    ClearError();
    if (!file_.IsOpen() || (openFlags_ & ioWrite) == 0) return;
    if (const int error = file_.Sync(); error != errNone) Throw(error);
}

bool CFileStream::GetTimeouts(int& read, int& write)
{
    ClearError();
    RequireOpen();
    if (!terminal_) {
        SetError(errNotSupported);
        return false;
    }
    const SCommTimeouts& t = terminal_->GetTimeouts();
    // A zero multiplier and zero constant read back as -1 (no limit); otherwise only the constant
    // is reported, so after SetTimeouts(500, 200) this gives 500 and 200.
    read = t.readMultiplier != 0 || t.readConstant != 0 ? static_cast<int>(t.readConstant) : -1;
    write = t.writeMultiplier != 0 || t.writeConstant != 0 ? static_cast<int>(t.writeConstant) : -1;
    return true;
}

bool CFileStream::SetTimeouts(int read, int write)
{
    ClearError();
    RequireOpen();
    if (!terminal_) {
        SetError(errNotSupported);
        return false;
    }
    SCommTimeouts t;
    t.readConstant = read < 0 ? 0 : static_cast<std::uint32_t>(read);
    // A limited write also gets 50 ms per byte on top of its constant; a negative value zeroes
    // both, which GetTimeouts reads back as -1.
    t.writeMultiplier = write < 0 ? 0 : kWriteMsPerByte;
    t.writeConstant = write < 0 ? 0 : static_cast<std::uint32_t>(write);
    terminal_->SetTimeouts(t);
    return true;
}

bool CFileStream::AbortTransfers()
{
    ClearError();
    RequireOpen();
    if (!terminal_) {
        SetError(errNotSupported);
        return false;
    }
    terminal_->AbortPending();
    return true;
}

void CFileStream::AbortWaiting()
{
    if (terminal_) terminal_->AbortPending();
}

void CFileStream::ClearAbort()
{
    if (terminal_) terminal_->ClearAbort();
}

bool CFileStream::IsOpen() const
{
    return file_.IsOpen();
}

int CFileStream::Read(void* buffer, int count)
{
    ClearError();
    RequireOpen();
    if ((openFlags_ & ioRead) == 0) Throw(errReadFault);
    // A non-positive count returns 0 without the end-of-data error.
    if (count <= 0) return 0;
    int done = 0;
    const int error = terminal_ ? terminal_->Read(buffer, count, done) : file_.Read(buffer, count, done);
    if (error != errNone) Throw(error);
    // A read that brings nothing is the soft error 38, not an exception; an empty write below is
    // likewise the soft error 1460.
    if (done == 0) SetError(errHandleEof);
    return done;
}

int CFileStream::Write(const void* buffer, int count)
{
    ClearError();
    RequireOpen();
    if ((openFlags_ & ioWrite) == 0) Throw(errWriteFault);
    if (count <= 0) return 0;
    int done = 0;
    const int error = terminal_ ? terminal_->Write(buffer, count, done) : file_.Write(buffer, count, done);
    if (error != errNone) Throw(error);
    if (done == 0) SetError(errTimeout);
    return done;
}

bool CFileStream::IsSeekable() const
{
    return true;
}

int CFileStream::GetLength()
{
    ClearError();
    RequireOpen();
    std::int64_t length = 0;
    if (const int error = file_.Length(length); error != errNone) Throw(error);
    return ClampToInt(length);
}

int CFileStream::GetPosition()
{
    ClearError();
    RequireOpen();
    std::int64_t position = 0;
    if (const int error = file_.Seek(0, SEEK_CUR, position); error != errNone) Throw(error);
    return ClampToInt(position);
}

int CFileStream::Seek(int offset, int origin)
{
    ClearError();
    int whence = 0;
    switch (origin) {
    case seekCurrent: whence = SEEK_CUR; break;
    case seekBegin: whence = SEEK_SET; break;
    case seekEnd: whence = SEEK_END; break;
    // Origins are 1, 2, 3 (not the POSIX 0, 1, 2); anything else throws 25, even before the open
    // check.
    default: Throw(errSeek);
    }
    RequireOpen();
    std::int64_t position = 0;
    if (const int error = file_.Seek(offset, whence, position); error != errNone) Throw(error);
    return ClampToInt(position);
}

int CFileStream::SetPosition(int position)
{
    return Seek(position, seekBegin);
}

void CFileStream::Truncate()
{
    ClearError();
    RequireOpen();
    if ((openFlags_ & ioWrite) == 0) Throw(errWriteFault);
    std::int64_t position = 0;
    // The file is cut at the current position: at position 100 of a 300-byte file, the last 200
    // bytes go.
    int error = file_.Seek(0, SEEK_CUR, position);
    if (error == errNone) error = file_.SetLength(position);
    if (error != errNone) Throw(error);
}

}  // namespace StreamIO
