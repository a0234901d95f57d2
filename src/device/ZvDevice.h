#pragma once
// CZvDevice: the abstract instrument driver. It owns the attached stream and
// the command channel on it and gives the program one set of operations.
// A driver is created empty, gets a stream by Attach, answers Identify, and
// is then handed over as the connected instrument. One thread at a time.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/CancelToken.h"
#include "base/Version.h"
#include "device/protocol/ErrorCode.h"
#include "device/protocol/ZvCommands.h"
#include "streamio/Rs232Settings.h"

namespace StreamIO {
class CIoStream;
}

namespace Device {

class CCallback;

/// Connection kinds, also used as a bit mask. The Lab is reached only through
/// a serial port (its USB cable presents itself as one).
enum NPorts : int { portSerial = 1 };

/// Instrument types; the Lab is the only one this program knows.
enum NTypes : int { typeSonarkLab = 6 };

/// What an identification tells the caller.
struct SDeviceInfo {
    std::u16string typeName;
    std::u16string firmwareVersion;
    std::u16string serialNumber;
};

/// One installed component as the update check reads it.
struct SComponentVersion {
    int kind = 1;       // 1 = firmware
    int index = 1;
    int count = 1;
    CVersion version;
};

class CZvDevice {
public:
    virtual ~CZvDevice();
    CZvDevice(const CZvDevice&) = delete;
    CZvDevice& operator=(const CZvDevice&) = delete;

    /// A new, empty driver of the same class.
    virtual std::unique_ptr<CZvDevice> CreateInstance() const = 0;

    /// Takes an open stream of connection kind portSerial and creates the
    /// command channel in CR line mode. False (the stream handed back
    /// untouched in `stream`) when a stream is attached already, the kind is
    /// wrong or the stream is not open.
    bool Attach(std::unique_ptr<StreamIO::CIoStream>& stream, int kind);
    /// Returns the stream to the caller and drops the channel.
    std::unique_ptr<StreamIO::CIoStream> Detach();
    StreamIO::CIoStream* GetStream() const { return stream_.get(); }
    /// Name of the attached stream; empty when none.
    std::u16string GetPortName() const;
    int GetConnectionKind() const { return kind_; }

    /// False when one is set already or the argument is null. Not owned.
    bool SetCallback(CCallback* callback);
    /// Returns the callback and clears it.
    CCallback* TakeCallback();
    CCallback* GetCallback() const { return callback_; }

    /// While a scope exists, the driver's exchanges stop at their next step
    /// once `token` is cancelled, and the cancel also ends a read that waits
    /// right now. The thread that uses the driver creates it around its work.
    class CCancelScope {
    public:
        CCancelScope(CZvDevice& device, CCancelToken& token);
        ~CCancelScope();
        CCancelScope(const CCancelScope&) = delete;
        CCancelScope& operator=(const CCancelScope&) = delete;

    private:
        CZvDevice& device_;
        CCancelToken::CRegistration abort_;
    };

    /// The record the search passes to OpenPort.
    StreamIO::SRs232Settings* GetSerialSettings() { return &serial_; }

    /// The instrument ends remote mode by itself after `ms` without a
    /// command (on), or never (off).
    bool SetRemoteTimeout(bool on, int ms);

    virtual bool Identify(SDeviceInfo& info) = 0;
    virtual std::u16string GetInfoText() = 0;
    virtual std::u16string GetSerialNumber() const = 0;
    virtual bool GetVersions(std::vector<SComponentVersion>& list) = 0;
    /// Short identification by "ID": three non-empty fields type name,
    /// firmware version, serial number.
    virtual bool QuickIdentify(SDeviceInfo& info);
    virtual int GetSignature() { return 0; }
    /// An instrument that does not answer at the port's rate may have been
    /// left at another one (a program that ended while it still sent at a
    /// fast link): the driver looks for it at the other rates it knows and
    /// brings it back to the port's rate. True when it answers there now.
    virtual bool FindAtOtherRates() { return false; }

    /// The channel's Query; timeout < 0 means 1000 ms. 0 without channel or text.
    int Query(std::string_view text, std::span<char> out, int timeout);
    /// The channel's Transact with the driver's callback; readTimeout < 0
    /// means 2000 ms. 1 without channel, buffer or capacity.
    NError_code Transact(std::uint8_t command, std::span<const std::uint8_t> payload, int& received,
                         std::span<std::uint8_t> buffer, int readTimeout, int overallTimeout);

    NTypes GetType() const { return type_; }
    int GetPortMask() const { return portMask_; }
    const std::u16string& GetDisplayName() const { return displayName_; }
    std::uint8_t GetSignatureFamily() const { return signatureFamily_; }

protected:
    CZvDevice(NTypes type, int portMask, std::u16string displayName, std::uint8_t signatureFamily);

    /// The command channel; null while no stream is attached.
    CZvCommands* Channel() const { return channel_.get(); }
    bool IsAttached() const { return stream_ != nullptr && channel_ != nullptr; }

    StreamIO::SRs232Settings serial_;

private:
    std::unique_ptr<StreamIO::CIoStream> stream_;
    int kind_ = 0;
    CCallback* callback_ = nullptr;
    std::unique_ptr<CZvCommands> channel_;
    NTypes type_;
    int portMask_;
    std::u16string displayName_;
    std::uint8_t signatureFamily_;
};

}  // namespace Device
