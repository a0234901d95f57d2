/*
 * Converts between SLineSettings and the kernel's termios2 record of a terminal descriptor.
 * ApplyLineSettings checks the line, reads the current record, and clears the raw-mode, framing
 * and speed bits. It then adds the bits from EncodeLineFlags and the speed, writes the record, and
 * reads it back through ReadLineSettings to check the rate the driver achieved. ReadLineSettings
 * goes the other way with DecodeLineFlags, and SetModemLines drives DTR and RTS.
 */
#include "streamio/SerialLine.h"

#include "streamio/ErrorCodes.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace StreamIO {
namespace {

struct SSpeed {
    std::uint32_t rate;
    unsigned code;
};

// Rates that have their own speed code. Any rate not listed is set through BOTHER, with the exact
// number in c_ispeed and c_ospeed.
constexpr SSpeed kStandardSpeeds[] = {
    {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
    {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    {460800, B460800}, {500000, B500000}, {576000, B576000}, {921600, B921600},
    {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
    {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// 160000 is not listed and gives BOTHER, while 115200 gives B115200.
unsigned SpeedCode(std::uint32_t rate)
{
    for (const SSpeed& s : kStandardSpeeds) {
        if (s.rate == rate) return s.code;
    }
    return BOTHER;
}

// BOTHER is not in the table, so that code falls back to other, which is the rate the terminal
// reports in c_ospeed.
std::uint32_t SpeedFromCode(unsigned code, std::uint32_t other)
{
    for (const SSpeed& s : kStandardSpeeds) {
        if (s.code == code) return s.rate;
    }
    return other;
}

// Values outside 5..8 become CS8; ApplyLineSettings rejects them before encoding.
unsigned SizeBits(std::uint8_t dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

std::uint8_t DataBits(unsigned cflag)
{
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

// The record's parity codes and the terminal's bits, in both directions.
unsigned ParityBits(std::uint32_t parity)
{
    switch (parity) {
    case 1: return PARENB;                   // even
    case 2: return PARENB | PARODD;          // odd
    case 3: return PARENB | CMSPAR | PARODD; // mark
    case 4: return PARENB | CMSPAR;          // space
    default: return 0;
    }
}

// Mark is CMSPAR with PARODD and space is CMSPAR alone, matching ParityBits, so codes 0 to 4
// survive a round trip.
std::uint32_t ParityCode(unsigned cflag)
{
    if ((cflag & PARENB) == 0) return 0;
    const bool odd = (cflag & PARODD) != 0;
    if ((cflag & CMSPAR) != 0) return odd ? 3 : 4;
    return odd ? 2 : 1;
}

int Get(int fd, termios2& t)
{
    return ioctl(fd, TCGETS2, &t) == 0 ? errNone : ErrorFromErrno(errno);
}

}  // namespace

SLineFlags EncodeLineFlags(const SLineSettings& line)
{
    SLineFlags f;
    f.cflag = SizeBits(line.dataBits) | ParityBits(line.parity);
    if (line.stopBits == 1 || line.stopBits == 2) f.cflag |= CSTOPB;   // 1.5 with 5 data bits
    if (line.rtsCts) f.cflag |= CRTSCTS;
    if (line.xonXoff) f.iflag |= IXON | IXOFF;
    return f;
}

void DecodeLineFlags(const SLineFlags& flags, SLineSettings& line)
{
    line.dataBits = DataBits(flags.cflag);
    line.parity = ParityCode(flags.cflag);
    // CSTOPB alone does not say whether there are 1.5 or 2 stop bits, so the data bits decide:
    // with 5 it reads back as code 1, otherwise as 2.
    line.stopBits = (flags.cflag & CSTOPB) == 0 ? 0 : (line.dataBits == 5 ? 1 : 2);
    // Either flag counts as XON/XOFF, although encoding always sets both.
    line.xonXoff = (flags.iflag & (IXON | IXOFF)) != 0;
    line.rtsCts = (flags.cflag & CRTSCTS) != 0;
}

int ApplyLineSettings(int fd, const SLineSettings& line)
{
    // These checks come before any ioctl, so an invalid line leaves the terminal untouched.
    if (line.baudRate == 0 || line.dataBits < 5 || line.dataBits > 8) return errInvalidParameter;
    if ((line.stopBits == 1 && line.dataBits != 5) || (line.stopBits == 2 && line.dataBits == 5)) {
        return errInvalidParameter;
    }
    termios2 t {};
    if (const int error = Get(fd, t); error != errNone) return error;

    // Raw binary mode. Parity errors are not checked by the terminal
    // (INPCK): Linux would replace such bytes by NUL, while the port is meant
    // to pass them on unchanged.
    t.c_iflag &= ~static_cast<unsigned>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK | IUCLC | IMAXBEL);
    t.c_oflag &= ~static_cast<unsigned>(OPOST);
    t.c_lflag &= ~static_cast<unsigned>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CBAUD and CIBAUD are cleared so that the speed code added below does not mix with the old
    // one.
    t.c_cflag &= ~static_cast<unsigned>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | CIBAUD);
    const SLineFlags flags = EncodeLineFlags(line);
    // CREAD enables the receiver and CLOCAL makes the line ignore the modem control lines.
    t.c_cflag |= CREAD | CLOCAL | flags.cflag;
    t.c_iflag |= flags.iflag;
    if (line.xonXoff) {
        // 0x11 and 0x13 are the ASCII DC1 and DC3 characters, which serve as XON and XOFF.
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    // Transfers poll with their own time-outs; VMIN 1 makes a non-blocking
    // read without data say EAGAIN, so that 0 only ever means hang-up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cflag |= SpeedCode(line.baudRate);
    t.c_ispeed = line.baudRate;
    t.c_ospeed = line.baudRate;
    if (ioctl(fd, TCSETS2, &t) != 0) return ErrorFromErrno(errno);

    // A driver reports the rate its divisor really gives. A UART link works
    // within about 3 %; a driver that went further off cannot do the rate.
    SLineSettings back;
    if (const int error = ReadLineSettings(fd, back); error != errNone) return error;
    // Example: asking for 200000 and getting 205000 gives 5000 * 100 = 500000 against 200000 * 3 =
    // 600000, so it passes. Getting 210000 gives 1000000, which fails with errInvalidParameter.
    // The arithmetic is 64-bit so that a rate times 100 cannot overflow.
    const std::uint64_t diff = back.baudRate > line.baudRate ? back.baudRate - line.baudRate
                                                             : line.baudRate - back.baudRate;
    constexpr std::uint64_t kRateTolerancePercent = 3;
    return diff * 100 <= static_cast<std::uint64_t>(line.baudRate) * kRateTolerancePercent ? errNone
                                                                                           : errInvalidParameter;
}

int ReadLineSettings(int fd, SLineSettings& line)
{
    termios2 t {};
    if (const int error = Get(fd, t); error != errNone) return error;
    line.baudRate = SpeedFromCode(t.c_cflag & CBAUD, t.c_ospeed);
    DecodeLineFlags({t.c_cflag, t.c_iflag}, line);
    return errNone;
}

int SetModemLines(int fd, bool dtr, bool rts)
{
    // TIOCMBIS raises the single bit passed and TIOCMBIC drops it.
    const struct { bool on; int bit; } lines[] = {{dtr, TIOCM_DTR}, {rts, TIOCM_RTS}};
    for (const auto& l : lines) {
        if (ioctl(fd, l.on ? TIOCMBIS : TIOCMBIC, &l.bit) == 0) continue;
        // Returning here also skips RTS, which a device without modem lines lacks as well.
        if (errno == ENOTTY || errno == EINVAL) return errNone;   // no modem lines
        return ErrorFromErrno(errno);
    }
    return errNone;
}

}  // namespace StreamIO
