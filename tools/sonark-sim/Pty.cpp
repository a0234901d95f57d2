/*
 * Opens the master side of a pseudo-terminal in raw, nonblocking mode and moves bytes across it
 * with reads and writes guarded by poll. The constructor owns the descriptor from the moment it is
 * opened, and the destructor closes it. Read reports a hang-up as NoPeer, so the caller can back
 * off and try again. Write waits for room until all bytes are sent, the line takes nothing for
 * stallMs, or stop() asks to quit.
 */
#include "Pty.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

[[noreturn]] void ThrowErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

Pty::Pty()
{
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) ThrowErrno("posix_openpt");
    // The destructor never runs for a constructor that throws, so the descriptor is closed here.
    // errno is saved first because close may overwrite it.
    if (::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
        const int e = errno;
        ::close(fd_);
        throw std::system_error(e, std::generic_category(), "grantpt/unlockpt");
    }
    char name[128];
    if (::ptsname_r(fd_, name, sizeof name) != 0) {
        const int e = errno;
        ::close(fd_);
        throw std::system_error(e, std::generic_category(), "ptsname");
    }
    slavePath_ = name;
    // Raw on the line: no echo, no CR/LF translation, no signals from bytes.
    // Settings made on the master apply to the slave's line discipline.
    termios t{};
    // A failing tcgetattr is ignored: the terminal keeps its default mode rather than the
    // constructor failing.
    if (::tcgetattr(fd_, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
}

Pty::~Pty()
{
    if (fd_ >= 0) ::close(fd_);
}

Pty::ReadResult Pty::Read(Bytes& out, int timeoutMs)
{
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    // A poll error other than a signal is reported as NoPeer, so it goes down the caller's
    // wait-and-retry path.
    if (r < 0) return errno == EINTR ? ReadResult::Interrupted : ReadResult::NoPeer;
    if (r == 0) return ReadResult::Timeout;
    if (!(p.revents & POLLIN)) return ReadResult::NoPeer;   // hang-up: the slave is closed
    std::uint8_t buffer[4096];
    // At most 4096 bytes are taken per call; any further bytes waiting come with the next Read.
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
        out.insert(out.end(), buffer, buffer + n);
        return ReadResult::Data;
    }
    if (n < 0 && errno == EINTR) return ReadResult::Interrupted;
    // The descriptor is nonblocking, so a wake-up that finds nothing to read gives EAGAIN, which
    // is treated like a timeout.
    if (n < 0 && errno == EAGAIN) return ReadResult::Timeout;
    return ReadResult::NoPeer;   // EIO
}

std::size_t Pty::Write(std::span<const std::uint8_t> bytes, int stallMs, const std::function<bool()>& stop)
{
    std::size_t done = 0;
    while (done < bytes.size() && !stop()) {
        pollfd p{fd_, POLLOUT, 0};
        const int r = ::poll(&p, 1, stallMs);
        if (r < 0 && errno == EINTR) continue;
        // The loop ends when poll times out after stallMs, when poll fails, or on a hang-up or
        // error. The unwritten rest is then dropped and done counts what went out.
        if (r <= 0 || (p.revents & (POLLHUP | POLLERR)) || !(p.revents & POLLOUT)) break;
        // A partial write advances done and the loop polls again. For example, 10 bytes of which 6
        // are taken leave 4 for the next pass.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace sim
