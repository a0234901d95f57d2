/*
 * Implements the header's time-outs by polling the non-blocking port descriptor together with an
 * eventfd that serves as an abort signal. Read and Write turn the time-out fields into one
 * steady-clock deadline, move whatever the descriptor accepts at once, and call Wait whenever it
 * would block. Wait reports ready, timed out, aborted, hung up or failed. AbortPending raises the
 * eventfd counter from any thread, and DrainAbort empties it at the start of each transfer and
 * when a wait takes the abort.
 */
#include "streamio/TerminalIo.h"

#include "streamio/ErrorCodes.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace StreamIO {
namespace {

std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// 0 = no limit.
std::int64_t TotalMs(std::uint32_t multiplier, std::uint32_t constant, int count)
{
    // Worked numbers: multiplier 10, constant 100 and count 50 give 600 ms. A result of 0 (both
    // fields 0) makes the callers pass limited = false, so the wait has no deadline.
    return static_cast<std::int64_t>(multiplier) * count + constant;
}

}  // namespace

// If eventfd fails, abortFd_ stays negative: Wait then polls the port alone and aborts have no
// effect.
CTerminalIo::CTerminalIo(int fd) : fd_(fd), abortFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CTerminalIo::~CTerminalIo()
{
    if (abortFd_ >= 0) ::close(abortFd_);
}

void CTerminalIo::DrainAbort()
{
    std::uint64_t value = 0;
    if (abortFd_ >= 0) {
        // A read from the eventfd returns its whole counter and resets it, so several pending
        // aborts clear at once. An empty counter fails with EAGAIN, which ends the loop.
        while (::read(abortFd_, &value, sizeof value) < 0 && errno == EINTR) {}
    }
}

void CTerminalIo::AbortPending()
{
    const std::uint64_t one = 1;
    if (abortFd_ >= 0) {
        while (::write(abortFd_, &one, sizeof one) < 0 && errno == EINTR) {}
    }
}

CTerminalIo::NWait CTerminalIo::Wait(short events, std::int64_t deadlineMs, bool limited)
{
    for (;;) {
        int waitMs = -1;
        if (limited) {
            const std::int64_t left = deadlineMs - NowMs();
            if (left <= 0) return NWait::timeout;
            // poll takes an int of milliseconds, so a longer remaining time is clamped and the
            // loop simply waits again.
            waitMs = static_cast<int>(left > 0x7FFFFFFF ? 0x7FFFFFFF : left);
        }
        pollfd fds[2] = {{fd_, events, 0}, {abortFd_, POLLIN, 0}};
        const int n = ::poll(fds, abortFd_ >= 0 ? 2 : 1, waitMs);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return NWait::failed;
        if (n == 0) continue;   // the deadline check above ends the wait
        // The abort is tested before the port's events, so it wins even when data is ready at the
        // same moment.
        if (abortFd_ >= 0 && (fds[1].revents & POLLIN) != 0) {
            DrainAbort();
            return NWait::aborted;
        }
        // A hang-up with nothing left to read: the device or the other side is gone.
        if ((fds[0].revents & (POLLHUP | POLLERR)) != 0 && (fds[0].revents & events) == 0) return NWait::hungUp;
        return NWait::ready;
    }
}

bool CTerminalIo::HungUp() const
{
    pollfd probe{fd_, POLLIN, 0};
    // A zero time-out poll only samples the state, telling a hung-up terminal from one that merely
    // has nothing yet.
    return ::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLHUP | POLLERR)) != 0;
}

int CTerminalIo::Read(void* buffer, int count, int& done)
{
    done = 0;
    DrainAbort();   // only transfers pending at the time are aborted
    const std::int64_t total = TotalMs(timeouts_.readMultiplier, timeouts_.readConstant, count);
    const std::int64_t deadline = NowMs() + total;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(fd_, p + done, static_cast<std::size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // After a hard error, bytes already moved count as success so the caller keeps them; the
        // error surfaces only on an empty transfer.
        if (n < 0 && errno != EAGAIN) return done > 0 ? errNone : ErrorFromErrno(errno);
        // Nothing there now: EAGAIN, or 0 from a terminal without VMIN or
        // from one that was hung up (which also polls as readable).
        if (n == 0 && HungUp()) return done > 0 ? errNone : errIoDevice;
        const NWait w = Wait(POLLIN, deadline, total != 0);
        if (w == NWait::failed) return ErrorFromErrno(errno);
        if (w == NWait::hungUp) return done > 0 ? errNone : errIoDevice;
        // A time-out or abort leaves the loop and returns errNone with the partial count in done.
        if (w != NWait::ready) break;
    }
    return errNone;
}

int CTerminalIo::Write(const void* buffer, int count, int& done)
{
    done = 0;
    DrainAbort();
    const std::int64_t total = TotalMs(timeouts_.writeMultiplier, timeouts_.writeConstant, count);
    const std::int64_t deadline = NowMs() + total;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, static_cast<std::size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return done > 0 ? errNone : ErrorFromErrno(errno);
        const NWait w = Wait(POLLOUT, deadline, total != 0);
        if (w == NWait::failed) return ErrorFromErrno(errno);
        if (w == NWait::hungUp) return done > 0 ? errNone : errIoDevice;
        if (w != NWait::ready) break;
    }
    return errNone;
}

int CTerminalIo::Purge(bool input, bool output)
{
    if (!input && !output) return errNone;
    const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    return ::tcflush(fd_, which) == 0 ? errNone : ErrorFromErrno(errno);
}

int CTerminalIo::InputCount(int& count)
{
    count = 0;
    return ::ioctl(fd_, FIONREAD, &count) == 0 ? errNone : ErrorFromErrno(errno);
}

}  // namespace StreamIO
