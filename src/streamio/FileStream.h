#pragma once
// A stream on a file (or on any device path) through POSIX calls, with the
// Windows error codes and open semantics of the stream layer:
// creation modes 0x00 open existing, 0x10 open always, 0x20 create new,
// 0x30 create always; share bits as advisory locks (ShareLock.h).
// When the path is a terminal the time-out calls work as on a serial port.

#include "streamio/IoStream.h"
#include "streamio/SystemFile.h"
#include "streamio/TerminalIo.h"

#include <memory>

namespace StreamIO {

class CFileStream : public CIoStream {
public:
    CFileStream() = default;
    /// Opens at once; throws CFileException when the open fails.
    CFileStream(std::u16string_view name, std::uint32_t flags);
    /// Closes an open stream, swallowing errors.
    ~CFileStream() override;

    /// false with error 50 when already open (the stream stays open);
    /// throws CFileException when the system refuses.
    virtual bool Open(std::u16string_view name, std::uint32_t flags);

    bool Reopen() override;
    /// Flushes the system buffers when opened for writing, then closes; a
    /// failure is thrown after the handle was released.
    void Close() override;
    void Flush() override;
    bool GetTimeouts(int& read, int& write) override;
    bool SetTimeouts(int read, int write) override;
    bool AbortTransfers() override;
    void AbortWaiting() override;
    void ClearAbort() override;
    bool IsOpen() const override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    bool IsSeekable() const override;
    int GetLength() override;
    int GetPosition() override;
    int Seek(int offset, int origin) override;
    int SetPosition(int position) override;
    void Truncate() override;

protected:
    /// Opens the system file for name_ and openFlags_; returns an error code.
    virtual int OpenSystemFile();
    /// Throws unless the stream is open (6).
    void RequireOpen();

    CSystemFile file_;
    std::unique_ptr<CTerminalIo> terminal_;   // set while a terminal is open
};

}  // namespace StreamIO
