/*
 * Presents a serial port as a CFileStream. A port number becomes a "\\.\COMn" name, OpenSystemFile
 * maps that name through the port table to a device, and OpenPort then applies the caller's
 * settings or re-applies the port's own. GetSettings and ApplySettings convert between the
 * settings record and SerialLine's line settings, and keep the last applied record in settings_ so
 * that Reopen can restore it.
 */
#include "streamio/Rs232Stream.h"

#include "base/Text.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/PortTable.h"
#include "streamio/SerialLine.h"


namespace StreamIO {
namespace {

constexpr std::u16string_view kDevicePrefix = u"\\\\.\\COM";

}  // namespace

// When OpenPort fails without recording an error, errGenFailure is thrown instead of 0. The stream
// is aborted first because a constructor that throws never reaches this class's destructor.
CRs232Stream::CRs232Stream(int port, std::uint32_t flags, const SRs232Settings* settings)
{
    if (!OpenPort(port, flags, settings)) {
        const int error = GetLastError() != errNone ? GetLastError() : errGenFailure;
        CIoStream::Abort();
        Throw(error);
    }
}

std::u16string CRs232Stream::PortName(int port)
{
    return std::u16string(kDevicePrefix) + Text::FromUtf8(std::to_string(port));
}

// Accepts the prefix in any letter case followed by one to three decimal digits, so "\\.\com12"
// gives 12, while "\\.\COM", "\\.\COM1234", "\\.\COM1a" and "\\.\COM0" give nothing. The
// three-digit limit also keeps the number far from int overflow.
std::optional<int> CRs232Stream::PortNumber(std::u16string_view name)
{
    if (name.size() <= kDevicePrefix.size() || name.size() > kDevicePrefix.size() + 3) return std::nullopt;
    if (!Text::EqualsNoCase(name.substr(0, kDevicePrefix.size()), kDevicePrefix)) return std::nullopt;
    int number = 0;
    for (char16_t c : name.substr(kDevicePrefix.size())) {
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    if (number < 1 || number > kMaxPortNumber) return std::nullopt;
    return number;
}

// Only a name that PortNumber accepts is looked up in the port table, and an empty device path
// means there is no device for that number. Any other name is opened unchanged as a path.
int CRs232Stream::OpenSystemFile()
{
    std::u16string path = name_;
    if (const auto port = PortNumber(name_)) {
        path = GetPortTable()->DevicePath(*port);
        if (path.empty()) return errFileNotFound;
    }
    return file_.OpenDevice(Text::ToUtf8(path), (openFlags_ & ioRead) != 0, (openFlags_ & ioWrite) != 0);
}

bool CRs232Stream::OpenPort(int port, std::uint32_t flags, const SRs232Settings* settings)
{
    ClearError();
    if (settings != nullptr && settings->tag != kRs232SettingsTag) {
        SetError(errInvalidParameter);
        return false;
    }
    if (!Open(PortName(port), flags & ~static_cast<std::uint32_t>(ioCreateMask))) return false;
    // A given record replaces settings_ before it is applied. Without one, GetSettings refills
    // settings_ from the port and takes the queue sizes and the DTR/DSR bit from the previous
    // settings_.
    if (settings != nullptr) {
        settings_ = *settings;
        ApplySettings(settings_);
    } else if (GetSettings(settings_)) {
        // The port keeps its rate and framing, but a terminal's own defaults
        // (echo, line editing, CR/NL translation) would change binary data.
        ApplySettings(settings_);
    }
    // A failure in ApplySettings or GetSettings is recorded, so the last error decides the result.
    return GetLastError() == errNone;
}

bool CRs232Stream::Reopen()
{
    ClearError();
    if (name_.empty()) return true;
    if (!Open(name_, openFlags_)) return false;
    // The stored settings are applied to the new descriptor so that the line matches what was last
    // set.
    return ApplySettings(settings_);
}

bool CRs232Stream::GetSettings(SRs232Settings& settings)
{
    ClearError();
    SLineSettings line;
    int error = IsOpen() ? (terminal_ ? ReadLineSettings(file_.Fd(), line) : errNotSupported) : errInvalidHandle;
    int readTimeout = -1;
    int writeTimeout = -1;
    if (error == errNone && !GetTimeouts(readTimeout, writeTimeout)) error = GetLastError();
    if (error != errNone) {
        settings = SRs232Settings{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        SetError(error);
        return false;
    }
    const SRs232Settings stored = settings_;   // settings may be settings_ itself
    settings.tag = kRs232SettingsTag;
    settings.baudRate = line.baudRate;
    settings.dataBits = line.dataBits;
    settings.parity = line.parity;
    settings.stopBits = line.stopBits;
    // XON/XOFF and RTS/CTS are read back from the terminal. The DTR/DSR bit cannot be read, so it
    // is carried over from the stored record.
    settings.handshake = static_cast<std::uint8_t>((line.xonXoff ? hsXonXoff : 0) | (line.rtsCts ? hsRtsCts : 0) |
                                                   (stored.handshake & hsDtrDsr));
    settings.receiveQueue = stored.receiveQueue;
    settings.transmitQueue = stored.transmitQueue;
    settings.readTimeout = readTimeout;
    settings.writeTimeout = writeTimeout;
    return true;
}

bool CRs232Stream::ApplySettings(const SRs232Settings& settings)
{
    ClearError();
    int error = IsOpen() ? (terminal_ ? errNone : errNotSupported) : errInvalidHandle;
    if (error == errNone) {
        const SLineSettings line{settings.baudRate, settings.dataBits, settings.parity, settings.stopBits,
                                 (settings.handshake & hsXonXoff) != 0, (settings.handshake & hsRtsCts) != 0};
        error = ApplyLineSettings(file_.Fd(), line);
    }
    if (error == errNone) {
        // DTR is on with and without the DTR/DSR handshake; RTS is on unless
        // RTS/CTS drives it or it is held off.
        const bool rts = (settings.handshake & hsRtsOff) == 0;
        error = SetModemLines(file_.Fd(), true, rts);
    }
    if (error != errNone) {
        SetError(error);
        return false;
    }
    settings_ = settings;
    // Time-outs are set only when at least one is nonzero, so a record with both at 0 leaves the
    // current time-outs in place. A failure there still fails the call through the last error.
    if (settings.readTimeout != 0 || settings.writeTimeout != 0) {
        SetTimeouts(settings.readTimeout, settings.writeTimeout);
    }
    return GetLastError() == errNone;
}

void CRs232Stream::ClearInput()
{
    ClearError();
    // A port that is not a terminal, or is not open for reading, has no input to discard. A purge
    // failure throws instead of being recorded.
    if (!terminal_ || (openFlags_ & ioRead) == 0) return;
    if (const int error = terminal_->Purge(true, false); error != errNone) Throw(error);
}

int CRs232Stream::GetInputCount()
{
    ClearError();
    if (!terminal_ || (openFlags_ & ioRead) == 0) return 0;
    int count = 0;
    if (const int error = terminal_->InputCount(count); error != errNone) Throw(error);
    return count;
}

int CRs232Stream::GetBytesPerSecond()
{
    constexpr int kFrameBits = 10;   // start bit, eight bits, stop bit
    // Example: 9600 baud, 7 data bits, even parity and two stop bits give a divisor of 12. That is
    // 800 frames per second, and 800 * 7 / 8 = 700 bytes.
    const int divisor = kFrameBits + (settings_.parity != 0 ? 1 : 0) + (settings_.stopBits != 0 ? 1 : 0);
    return static_cast<int>(settings_.baudRate / static_cast<std::uint32_t>(divisor) * settings_.dataBits / 8);
}

// A port has no position or length, so these report 0 and only clear the error.
bool CRs232Stream::IsSeekable() const { return false; }
int CRs232Stream::GetLength() { ClearError(); return 0; }
int CRs232Stream::GetPosition() { ClearError(); return 0; }
int CRs232Stream::Seek(int, int) { ClearError(); return 0; }
int CRs232Stream::SetPosition(int) { ClearError(); return 0; }
void CRs232Stream::Truncate() { ClearError(); }

}  // namespace StreamIO
