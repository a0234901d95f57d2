/*
 * Supplies the base behaviour of every stream: registration for the object's lifetime, defaults
 * that clear the error and report nothing for transports without seeking or time-outs, one-byte
 * helpers built on Read and Write, and Throw.
 */
#include "streamio/IoStream.h"

#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/StreamRegistry.h"

namespace StreamIO {

CIoStream::CIoStream()
{
    CStreamRegistry::Register(*this);
}

CIoStream::~CIoStream()
{
    CStreamRegistry::Unregister(*this);
}

void CIoStream::Abort()
{
    // Every exception from Close is dropped, so Abort can be called from destructors.
    try {
        Close();
    } catch (...) {
        // Abort is the "close whatever happens" path.
    }
}

void CIoStream::ClearInput() { ClearError(); }
int CIoStream::GetInputCount() { ClearError(); return 0; }
void CIoStream::Flush() { ClearError(); }
int CIoStream::GetBytesPerSecond() { return 0; }
bool CIoStream::GetTimeouts(int&, int&) { return false; }
bool CIoStream::SetTimeouts(int, int) { return false; }
bool CIoStream::AbortTransfers() { return false; }
void CIoStream::AbortWaiting() {}
void CIoStream::ClearAbort() {}
bool CIoStream::HasError() const { return lastError_ != 0; }
bool CIoStream::IsTimeout() const { return lastError_ == errHandleEof || lastError_ == errTimeout; }
int CIoStream::GetLastError() const { return lastError_; }

int CIoStream::ReadByte()
{
    unsigned char b = 0;
    // Anything but exactly one byte gives -1; the soft error set by Read says why.
    return Read(&b, 1) == 1 ? b : -1;
}

void CIoStream::WriteByte(int b)
{
    // Only the low byte is written: 0x1FF goes out as 0xFF.
    const auto byte = static_cast<unsigned char>(b & 0xFF);
    Write(&byte, 1);
}

bool CIoStream::IsSeekable() const { return false; }
int CIoStream::GetLength() { ClearError(); return 0; }
int CIoStream::GetPosition() { ClearError(); return 0; }
int CIoStream::Seek(int, int) { ClearError(); return 0; }
int CIoStream::SetPosition(int) { ClearError(); return 0; }
void CIoStream::Truncate() { ClearError(); }

void CIoStream::Throw(int error)
{
    // The code is stored before the throw, so GetLastError still reports it after the exception is
    // caught.
    lastError_ = error;
    throw CFileException(error, name_);
}

}  // namespace StreamIO
