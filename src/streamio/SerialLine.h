#pragma once
// Line settings of a serial device through termios2, so that any rate is set
// as it is (160000 and 200000 included) instead of being rounded to the next
// standard rate. This is the only file that sees the kernel's termios
// headers, which clash with <termios.h>.

#include <cstdint>

namespace StreamIO {

struct SLineSettings {
    std::uint32_t baudRate = 9600;
    std::uint8_t dataBits = 8;
    std::uint32_t parity = 0;    // record codes: 0 none, 1 even, 2 odd, 3 mark, 4 space
    std::uint8_t stopBits = 0;   // record codes: 0 one, 1 one and a half, 2 two
    bool xonXoff = false;
    bool rtsCts = false;

    bool operator==(const SLineSettings&) const = default;
};

/// Puts the terminal into raw binary mode with the given line. Standard rates
/// use their B-code, every other rate BOTHER with the exact number. Returns a
/// Windows error code: 87 for a rate of 0, data bits outside 5..8, one and a
/// half stop bits with more than 5 data bits or two with 5 (combinations a
/// UART cannot send). An unknown parity code means none, an unknown stop-bit
/// code one.
int ApplyLineSettings(int fd, const SLineSettings& line);

/// The terminal's control and input flags for a line: character size,
/// parity, stop bits, RTS/CTS (c_cflag) and XON/XOFF (c_iflag). Pure.
struct SLineFlags {
    std::uint32_t cflag = 0;
    std::uint32_t iflag = 0;
};
SLineFlags EncodeLineFlags(const SLineSettings& line);
/// The other direction; the rate is left alone. Pure.
void DecodeLineFlags(const SLineFlags& flags, SLineSettings& line);

/// Reads the line back from the terminal.
int ReadLineSettings(int fd, SLineSettings& line);

/// Raises or drops DTR and RTS. Devices without modem lines (pseudo-terminals)
/// are not an error.
int SetModemLines(int fd, bool dtr, bool rts);

}  // namespace StreamIO
