#include "streamio/SystemFile.h"

#include "streamio/ErrorCodes.h"
#include "streamio/IoStream.h"
#include "streamio/ShareLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StreamIO {
namespace {

int LastError() { return ErrorFromErrno(errno); }

int OpenRetrying(const std::string& path, int flags)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

CSystemFile::~CSystemFile()
{
    Close();
}

int CSystemFile::OpenFile(const std::string& path, bool read, bool write, unsigned creation, unsigned shareBits)
{
    if (IsOpen()) return errNotSupported;
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (creation & ioCreateMask) {
    case ioOpenAlways: flags |= O_CREAT; break;
    case ioCreateNew: flags |= O_CREAT | O_EXCL; break;
    case ioCreateAlways: flags |= O_CREAT; break;   // truncated after the share check
    default: break;
    }
    // The share markers are read locks, which need a readable descriptor, so
    // a write-only open asks for read access too and falls back when the
    // file's permissions refuse it. The stream still refuses reads itself.
    int fd = OpenRetrying(path, flags | (write ? O_RDWR : O_RDONLY));
    bool markers = true;
    if (fd < 0 && write && !read && errno == EACCES) {
        fd = OpenRetrying(path, flags | O_WRONLY);
        markers = false;
    }
    if (fd < 0) return LastError();

    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? errAccessDenied : LastError();
        ::close(fd);
        return error;
    }
    if (S_ISREG(st.st_mode) && markers) {
        if (const int error = AcquireShareLocks(fd, read, write, shareBits); error != errNone) {
            ::close(fd);
            return error;
        }
    }
    if ((creation & ioCreateMask) == ioCreateAlways && S_ISREG(st.st_mode) && st.st_size != 0) {
        if (ftruncate(fd, 0) != 0) {
            const int error = LastError();
            ::close(fd);
            return error;
        }
    }
    return Finish(fd);
}

int CSystemFile::OpenDevice(const std::string& path, bool read, bool write)
{
    if (IsOpen()) return errNotSupported;
    const int access = read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    const int fd = OpenRetrying(path, access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // Only a refusal of the user (EACCES, EPERM) is a permission problem,
    // which callers answer with the dialout group; a folder is no device.
    if (fd < 0) return errno == EISDIR ? errOpenFailed : LastError();
    // A serial port belongs to one user at a time: the lock keeps out other
    // Sonarklink streams and other programs that use it, and TIOCEXCL keeps
    // out ordinary opens (which then fail with EBUSY). Either way the port is
    // in use, which callers tell apart from a permission problem (5).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? errSharingViolation : LastError();
        ::close(fd);
        return error;
    }
    if (isatty(fd)) exclusive_ = ioctl(fd, TIOCEXCL) == 0;
    return Finish(fd);
}

int CSystemFile::Finish(int fd)
{
    terminal_ = isatty(fd) != 0;
    struct stat st {};
    // Only terminals keep O_NONBLOCK (their transfers poll with time-outs);
    // regular files ignore it and other devices get blocking transfers.
    if (!terminal_ && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    fd_ = fd;
    return errNone;
}

int CSystemFile::Close()
{
    if (fd_ < 0) return errNone;
    const int fd = fd_;
    fd_ = -1;
    terminal_ = false;
    // The flag belongs to the terminal, not to this descriptor: left set, it
    // would keep every ordinary user out while the other end stays open
    // (a pseudo-terminal, a getty).
    if (exclusive_) ioctl(fd, TIOCNXCL);
    exclusive_ = false;
    if (::close(fd) != 0 && errno != EINTR) return LastError();
    return errNone;
}

int CSystemFile::Read(void* buffer, int count, int& done)
{
    done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(fd_, p + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        if (n == 0) break;
        done += static_cast<int>(n);
    }
    return errNone;
}

int CSystemFile::Write(const void* buffer, int count, int& done)
{
    done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        if (n == 0) break;
        done += static_cast<int>(n);
    }
    return errNone;
}

int CSystemFile::Seek(std::int64_t offset, int whence, std::int64_t& position)
{
    const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (result < 0) return errno == EINVAL ? errNegativeSeek : LastError();
    position = result;
    return errNone;
}

int CSystemFile::Length(std::int64_t& length)
{
    struct stat st {};
    if (fstat(fd_, &st) != 0) return LastError();
    length = st.st_size;
    return errNone;
}

int CSystemFile::SetLength(std::int64_t length)
{
    int result;
    do {
        result = ftruncate(fd_, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? errNone : LastError();
}

int CSystemFile::Sync()
{
    if (terminal_) {
        while (ioctl(fd_, TCSBRK, 1) != 0) {   // tcdrain: wait until sent
            if (errno != EINTR) return LastError();
        }
        return errNone;
    }
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    return errNone;  // scratch files of a fuzzing build: no wait for the disk
#else
    if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return LastError();
    return errNone;
#endif
}

}  // namespace StreamIO

