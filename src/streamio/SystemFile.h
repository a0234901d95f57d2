#pragma once
// An owned POSIX file descriptor with the open rules of the stream layer:
// Windows creation modes, share modes (ShareLock.h) for regular files and
// exclusive use for serial devices. Every call returns a Windows error code
// (0 = success) instead of throwing; the streams decide what to throw.

#include <cstdint>
#include <string>

namespace StreamIO {

class CSystemFile {
public:
    CSystemFile() = default;
    ~CSystemFile();
    CSystemFile(const CSystemFile&) = delete;
    CSystemFile& operator=(const CSystemFile&) = delete;

    /// Opens a file. creation is flags & 0x30, shareBits (flags >> 8) & 3.
    int OpenFile(const std::string& path, bool read, bool write, unsigned creation, unsigned shareBits);
    /// Opens a serial device for exclusive use (flock and TIOCEXCL, cleared
    /// again on Close). A device
    /// in use by another stream or program gives error 32, one the user may
    /// not open error 5, a missing one error 2 (3 for a missing folder), a
    /// folder error 110.
    int OpenDevice(const std::string& path, bool read, bool write);
    /// Closes the descriptor; the descriptor is invalid afterwards even on failure.
    int Close();

    bool IsOpen() const { return fd_ >= 0; }
    bool IsTerminal() const { return terminal_; }
    int Fd() const { return fd_; }

    /// Plain blocking transfers (files); done receives the bytes moved.
    int Read(void* buffer, int count, int& done);
    int Write(const void* buffer, int count, int& done);
    /// whence is SEEK_SET / SEEK_CUR / SEEK_END.
    int Seek(std::int64_t offset, int whence, std::int64_t& position);
    int Length(std::int64_t& length);
    int SetLength(std::int64_t length);
    /// Writes the system buffers to the device (fsync).
    int Sync();

private:
    int Finish(int fd);

    int fd_ = -1;
    bool terminal_ = false;
    bool exclusive_ = false;  // TIOCEXCL set by this open
};

}  // namespace StreamIO
