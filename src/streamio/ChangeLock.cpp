#include "streamio/ChangeLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "base/Text.h"
#include "streamio/ShareLock.h"

namespace StreamIO {
namespace {

constexpr std::chrono::milliseconds kPause{20};

// Whether fd still is the file the name leads to.
bool StillNamed(int fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

SFileStamp StampOf(const std::u16string& path)
{
    return FileStampOf(Text::ToUtf8(path));
}

CChangeLock::CChangeLock(const std::u16string& path, std::chrono::milliseconds wait)
{
    const std::string name = Text::ToUtf8(path);
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        fd_ = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            // Nothing there yet, nothing to lose until the first save; a file
            // that cannot be opened fails that save with its own reason.
            granted_ = true;
            return;
        }
        bool locked = TryChangeLock(fd_);
        while (!locked && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(kPause);
            locked = TryChangeLock(fd_);
        }
        granted_ = locked && StillNamed(fd_, name);
        if (granted_ || !locked) return;
        // A save renamed another file over the name while this one waited.
        ::close(fd_);
        fd_ = -1;
    }
}

CChangeLock::~CChangeLock()
{
    if (fd_ >= 0) ::close(fd_);  // the OFD lock goes with its descriptor
}

}  // namespace StreamIO
