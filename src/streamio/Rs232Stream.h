#pragma once
// A serial port as a stream. Ports are numbered ("COM3"); the active port
// table (PortTable.h) names the device behind each number. The port is used
// exclusively while open. Line settings go through termios2, so rates such
// as 160000 and 200000 are set exactly.
//
// Transfers honour the time-outs (SetTimeouts): a read that got nothing in
// time returns 0 with error 38, a write that moved nothing 1460 (IsTimeout
// is true for both); a partial transfer returns its count without error. A
// device that went away (hang-up, unplugged adapter) throws 1117.
//
// The port is driven with POSIX terminal calls; libserialport only lists the
// devices (PortTable.cpp), because it refuses to open pseudo-terminals, which
// the simulator and the tests use as ports.
//
// Linux has no per-port driver queues to size and no DSR output flow
// control: the queue sizes and the DTR/DSR handshake bit are kept as given
// and reported back by GetSettings; DTR is raised.

#include "streamio/FileStream.h"
#include "streamio/Rs232Settings.h"

#include <optional>

namespace StreamIO {

class CRs232Stream : public CFileStream {
public:
    /// A closed stream with the default settings.
    CRs232Stream() = default;
    /// Opens the port (OpenPort); throws CFileException with the last error
    /// when that fails. settings may be null (keep the port's own settings).
    CRs232Stream(int port, std::uint32_t flags, const SRs232Settings* settings);

    /// The Windows device name of a port number, "\\.\COM3".
    static std::u16string PortName(int port);
    /// The port number in a "\\.\COMn" name, or nothing.
    static std::optional<int> PortNumber(std::u16string_view name);

    bool Reopen() override;
    /// Discards the received bytes not yet read (when readable).
    void ClearInput() override;
    /// Bytes waiting in the input queue (when readable), else 0.
    int GetInputCount() override;
    /// baud / (10 + parity + extra stop) * data bits / 8: 115200 8N1 gives 11520.
    int GetBytesPerSecond() override;
    bool IsSeekable() const override;
    int GetLength() override;
    int GetPosition() override;
    int Seek(int offset, int origin) override;
    int SetPosition(int position) override;
    void Truncate() override;

    /// A settings record whose tag is not 0xA500 gives error 87 and false
    /// without touching the port. Opens "\\.\COMn" (open-existing), then
    /// applies the given settings or reads the port's own. A port that cannot
    /// be opened throws; true when the last error is 0.
    virtual bool OpenPort(int port, std::uint32_t flags, const SRs232Settings* settings);
    /// Reads the port's settings; on failure the record is zeroed, the error
    /// recorded and false returned.
    virtual bool GetSettings(SRs232Settings& settings);
    /// Applies and stores settings; a failure is recorded and gives false.
    virtual bool ApplySettings(const SRs232Settings& settings);

protected:
    int OpenSystemFile() override;

private:
    SRs232Settings settings_;
};

}  // namespace StreamIO
