#pragma once
// A serial line with nobody behind it: a pseudo-terminal whose master side
// the test holds and never answers. The program's port waits on it until
// its time-out, or until it is aborted.

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace devicetest {

class SilentLine {
public:
    SilentLine()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("SilentLine: no pseudo-terminal");
        const char* name = ::ptsname(master_);
        if (!name) throw std::runtime_error("SilentLine: no terminal name");
        path_ = name;
    }
    ~SilentLine()
    {
        if (master_ >= 0) ::close(master_);
    }
    SilentLine(const SilentLine&) = delete;
    SilentLine& operator=(const SilentLine&) = delete;

    const std::string& Path() const { return path_; }

    /// Waits up to `timeoutMs` for the program to send something; true when
    /// bytes arrived (they are read and dropped).
    bool WaitForRequest(int timeoutMs)
    {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0 || (p.revents & POLLIN) == 0) return false;
        char buffer[256];
        return ::read(master_, buffer, sizeof buffer) > 0;
    }

    /// True when no program holds the terminal open (its side hung up).
    bool IsReleased() const
    {
        pollfd p{master_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0;
    }

private:
    int master_ = -1;
    std::string path_;
};

}  // namespace devicetest
