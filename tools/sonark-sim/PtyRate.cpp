// The peer's bit rate through the termios2 interface, which also reports
// rates without a B-constant (160000, 200000). Kept apart because its kernel
// header clashes with <termios.h>.

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "Pty.h"

namespace sim {

std::uint32_t Pty::PeerRate() const
{
    struct termios2 t {};
    // On the master, terminal-mode requests address the slave's settings.
    if (::ioctl(fd_, TCGETS2, &t) != 0) return 0;
    return t.c_ospeed;
}

}  // namespace sim
