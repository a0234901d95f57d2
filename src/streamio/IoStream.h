#pragma once
// The byte stream interface of the program: files, RAM files and serial
// ports all look alike to the typed archive and to the device protocol.
//
// Two failure channels: short transfers record a soft error in the last-error
// member (38 end of data on an empty read, 1460 on an empty write) and return
// normally; hard failures throw CFileException with a Windows error code and
// the stream's name. Every operation clears the last error first.
//
// A stream is used by one thread at a time; only the registry is shared.

#include <cstdint>
#include <string>
#include <string_view>

namespace StreamIO {

/// Open flags. The creation mode is flags & ioCreateMask; the share mode is
/// (flags >> 8) & 3.
enum NOpenFlags : std::uint32_t {
    ioRead = 0x1,
    ioWrite = 0x2,
    ioOpenExisting = 0x00,
    ioOpenAlways = 0x10,
    ioCreateNew = 0x20,
    ioCreateAlways = 0x30,
    ioCreateMask = 0x30,
    ioShareRead = 0x100,
    ioShareWrite = 0x200,
    ioPipe = 0x1000,   // RAM streams only: first-in-first-out file
};

/// Seek origins. Note the codes: 1, 2, 3 - not 0, 1, 2.
enum NSeekOrigin : int {
    seekCurrent = 1,
    seekBegin = 2,
    seekEnd = 3,
};

class CIoStream {
public:
    /// Registers the stream in the process-wide registry (handle 0 when full).
    CIoStream();
    /// Unregisters the stream.
    virtual ~CIoStream();
    CIoStream(const CIoStream&) = delete;
    CIoStream& operator=(const CIoStream&) = delete;

    /// Opens the stream again by its stored name and flags; true when the last error is 0.
    virtual bool Reopen() = 0;
    /// Close, swallowing every error.
    virtual void Abort();
    virtual void Close() = 0;
    /// Discards input already received (serial ports, RAM pipes).
    virtual void ClearInput();
    /// Bytes waiting to be read; 0 when the transport does not say.
    virtual int GetInputCount();
    virtual void Flush();
    /// Transfer rate of the transport, 0 when it has none.
    virtual int GetBytesPerSecond();
    /// Time-outs in milliseconds, -1 = no limit; false when not supported.
    virtual bool GetTimeouts(int& read, int& write);
    virtual bool SetTimeouts(int read, int write);
    /// Cancels pending reads and writes; false when not supported.
    virtual bool AbortTransfers();
    /// Ends a read or write that waits right now, without touching the
    /// stream's error state, so that another thread may call it while the
    /// owning thread keeps the stream open. Does nothing where transfers
    /// never wait. An abort while nothing waits ends the next wait.
    virtual void AbortWaiting();
    /// Forgets an AbortWaiting that no transfer has taken yet (owning thread).
    virtual void ClearAbort();
    virtual bool IsOpen() const = 0;
    virtual bool HasError() const;
    /// True after a short transfer (error 38 or 1460).
    virtual bool IsTimeout() const;
    virtual int GetLastError() const;
    /// Reads one byte; -1 when none came (the last error says why).
    virtual int ReadByte();
    /// Writes the low 8 bits of b.
    virtual void WriteByte(int b);
    /// Returns the number of bytes read; 0 with error 38 when nothing came.
    virtual int Read(void* buffer, int count) = 0;
    /// Returns the number of bytes written; 0 with error 1460 when nothing went.
    virtual int Write(const void* buffer, int count) = 0;
    virtual bool IsSeekable() const;
    virtual int GetLength();
    virtual int GetPosition();
    /// origin: 1 current, 2 begin, 3 end. Returns the new position.
    virtual int Seek(int offset, int origin);
    virtual int SetPosition(int position);
    /// The current position becomes the end.
    virtual void Truncate();

    const std::u16string& GetName() const { return name_; }
    std::uint32_t GetOpenFlags() const { return openFlags_; }
    /// Registry handle; 0 when the registry was full.
    std::uint32_t GetHandle() const { return handle_; }

protected:
    void ClearError() { lastError_ = 0; }
    void SetError(int error) { lastError_ = error; }
    /// Records the error and throws it with the stream's name.
    [[noreturn]] void Throw(int error);

    std::u16string name_;
    std::uint32_t openFlags_ = 0;

private:
    friend class CStreamRegistry;
    int lastError_ = 0;
    std::uint32_t handle_ = 0;
};

}  // namespace StreamIO
