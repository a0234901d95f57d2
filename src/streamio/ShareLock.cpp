#include "streamio/ShareLock.h"

#include "streamio/ErrorCodes.h"
#include "streamio/IoStream.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace StreamIO {
namespace {

constexpr off_t kMarkerBase = 0x7FFF'FFFF'FFFF'FF00;
enum NMarker : int { hasRead = 0, hasWrite = 1, deniesRead = 2, deniesWrite = 3, changing = 4 };

struct flock MarkerLock(short type, int marker)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kMarkerBase + marker;
    lock.l_len = 1;
    return lock;
}

// 1 when another open file holds the marker, 0 when not, -1 when OFD locks
// do not work here.
int MarkerHeld(int fd, int marker)
{
    struct flock lock = MarkerLock(F_WRLCK, marker);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return -1;
    return lock.l_type != F_UNLCK ? 1 : 0;
}

bool TakeMarker(int fd, int marker)
{
    struct flock lock = MarkerLock(F_RDLCK, marker);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Serialises the test-and-take of the markers between all opens of the file.
// Held only for a moment on local file systems. Where flock is emulated with
// byte-range locks (NFS) it would wait for the other opens' markers, so the
// wait is bounded and the open then goes ahead unguarded.
class CGuard {
    static constexpr int kAttempts = 100;
    static constexpr std::chrono::milliseconds kPause{2};   // at most 0.2 s in all

public:
    explicit CGuard(int fd) : fd_(fd)
    {
        for (int attempt = 0; attempt < kAttempts && !held_; ++attempt) {
            held_ = flock(fd_, LOCK_EX | LOCK_NB) == 0;
            if (!held_ && errno != EINTR) std::this_thread::sleep_for(kPause);
        }
    }
    ~CGuard()
    {
        if (held_) flock(fd_, LOCK_UN);
    }
    CGuard(const CGuard&) = delete;
    CGuard& operator=(const CGuard&) = delete;

private:
    int fd_;
    bool held_ = false;
};

}  // namespace

int AcquireShareLocks(int fd, bool read, bool write, unsigned shareBits)
{
    const bool shareRead = (shareBits & (ioShareRead >> 8)) != 0;
    const bool shareWrite = (shareBits & (ioShareWrite >> 8)) != 0;
    const struct { bool needed; int marker; } checks[] = {
        {read, deniesRead}, {write, deniesWrite}, {!shareRead, hasRead}, {!shareWrite, hasWrite}};
    const struct { bool wanted; int marker; } takes[] = {
        {read, hasRead}, {write, hasWrite}, {!shareRead, deniesRead}, {!shareWrite, deniesWrite}};

    CGuard guard(fd);
    for (const auto& c : checks) {
        if (!c.needed) continue;
        const int held = MarkerHeld(fd, c.marker);
        if (held < 0) return errNone;
        if (held > 0) return errSharingViolation;
    }
    for (const auto& t : takes) {
        if (t.wanted && !TakeMarker(fd, t.marker)) return errNone;
    }
    return errNone;
}

bool TryChangeLock(int fd)
{
    struct flock lock = MarkerLock(F_WRLCK, changing);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace StreamIO
