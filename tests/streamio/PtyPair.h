#pragma once
// A real pseudo-terminal pair for the serial tests: the stream opens the
// slave device through the port table, the test plays the instrument on the
// master side. The master sees the slave's line settings through termios2,
// which a pseudo-terminal keeps exactly as they were set (rates included);
// it has no modem lines and no real transmission.
//
// Only this header sees the kernel's termios2 (it clashes with <termios.h>).

#include <asm/termbits.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace StreamTest {

class CPtyPair {
public:
    CPtyPair()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
        slavePath_ = ptsname(master_);
    }
    ~CPtyPair()
    {
        if (master_ >= 0) ::close(master_);
    }
    CPtyPair(const CPtyPair&) = delete;
    CPtyPair& operator=(const CPtyPair&) = delete;

    const std::string& SlavePath() const { return slavePath_; }

    /// The slave's settings as the kernel holds them.
    termios2 Settings() const
    {
        termios2 t {};
        if (ioctl(master_, TCGETS2, &t) != 0) throw std::runtime_error("TCGETS2 failed");
        return t;
    }

    void Send(const std::string& bytes) const
    {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("master write failed");
        }
    }

    /// Reads exactly n bytes from the master, waiting as long as the test
    /// runner allows; the content is what the test checks, not the time.
    std::string Receive(std::size_t n) const
    {
        std::string got;
        char buf[256];
        while (got.size() < n) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) throw std::runtime_error("poll failed");
            const ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - got.size()));
            if (r > 0) got.append(buf, static_cast<std::size_t>(r));
            else if (r < 0 && errno != EINTR && errno != EAGAIN) throw std::runtime_error("master read failed");
        }
        return got;
    }

    void CloseMaster()
    {
        ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string slavePath_;
};

}  // namespace StreamTest
