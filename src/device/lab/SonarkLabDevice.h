#pragma once
// CSonarkLabDevice: the driver of the Sonark Lab and Lab+ instruments. It
// identifies the instrument, keeps its identity texts, sets the link speed,
// reads and writes the settings record, downloads and deletes the stored
// objects, sets the clock, switches remote mode and takes remote readings.
// Every operation is synchronous, never throws, and returns false on any
// protocol result other than success (and when no stream is attached).
// One thread at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/lab/Identification.h"
#include "device/lab/LinkRate.h"
#include "device/lab/SonarkObject.h"
#include "device/lab/SonarkSettings.h"
#include "device/ZvDevice.h"

namespace Device {

/// Lab command codes.
enum NLabCommand : std::uint8_t {
    labReading = 5,
    labReadSettings = 12,
    labWriteSettings = 13,
    labDeleteAll = 16,
    labDownload = 17,
    labEnterRemote = 20,
    labLeaveRemote = 21,
    labSetClock = 22,
    labStructureVersion1 = 23,
    labStructureVersion2 = 24,
};

/// The two data-structure version pairs the instrument keeps.
enum class NStructurePair { first, second };

/// One pair: each byte a version, major in the high nibble, minor in the low.
struct SStructureVersions {
    std::uint8_t current = 0;
    std::uint8_t expected = 0;
    bool Changed() const { return current != expected; }
};

inline constexpr std::size_t kDownloadCapacity = 2200000;
inline constexpr std::size_t kReadingCapacity = 100000;

/// Overall time budget of a download on a link of `bytesPerSecond` (0 when
/// the transport has no rate): 80 s, or 1.25 times the time a full-size
/// reply needs on a link too slow to bring it in 80 s, so that a download
/// that keeps flowing is never cut off.
int DownloadBudgetMs(int bytesPerSecond);

/// One remote reading request (command 5).
struct SReadingRequest {
    int count = 1;                   // readings to take one after the other
    std::uint8_t mode = 2;           // the live view sends 2
    std::uint16_t sampleCount = 0;   // waveform samples wanted
    bool newObject = false;          // the instrument starts a new object
    bool eightBit = false;           // 8-bit instead of 16-bit samples
    bool readSettingsFirst = false;  // fill the objects' settings area
    int pulsesAveraged = 1;          // 2 or more adds the ninth request byte
};

class CSonarkLabDevice : public CZvDevice {
public:
    CSonarkLabDevice();

    std::unique_ptr<CZvDevice> CreateInstance() const override;
    /// "@ID@", or the boot loader when the application does not answer.
    /// True when the identity is complete and the signature family is 9.
    bool Identify(SDeviceInfo& info) override;
    /// The identity as a multi-line text (string 20030).
    std::u16string GetInfoText() override;
    std::u16string GetSerialNumber() const override { return identity_[itSerialNumber]; }
    /// One entry: the firmware version (identifies first when needed).
    bool GetVersions(std::vector<SComponentVersion>& list) override;
    /// "ID"; when that fails, the result of Identify.
    bool QuickIdentify(SDeviceInfo& info) override;
    /// Looks for the instrument at 200000, 160000 and 115200 (each one the
    /// port takes, other than its own) and switches it back to the port's rate.
    bool FindAtOtherRates() override;
    /// Identifies and returns the signature as a number; 0 on failure.
    int GetSignature() override;

    const TIdentity& GetIdentity() const { return identity_; }
    /// The firmware version text read as a version (0 when unknown).
    CVersion GetFirmwareVersion() const;
    /// The boot loader's identification text.
    bool BootIdentify(std::string& text);
    std::uint8_t GetOperationMode() const { return operationMode_; }
    std::uint8_t GetFirmwareState() const { return firmwareState_; }

    /// The type name is "Sonark Lab+" in any case.
    bool IsLabPlus() const;
    /// Settings record size (322 or 59) and measurement block size (108 or 50).
    std::size_t SettingsSize() const;
    std::size_t BlockSize() const;

    /// Changes the link speed (0 = 115200) on the instrument and the port.
    /// An instrument that cannot change, or a port that cannot take the
    /// rate, keeps the old speed untouched. When the instrument switched but
    /// the new rate does not answer (the port did not follow, or the line
    /// garbles), the instrument is looked for at both rates and brought back
    /// to the old one, so that the next exchange finds it; the port is then
    /// at the rate it answers at. True when the link runs at `baud`
    /// afterwards. A new driver starts at 115200; the search finds an
    /// instrument left at another rate (FindAtOtherRates).
    bool SetLinkSpeed(int baud);
    /// The rate the driver's port runs at now. The driver's thread.
    int LinkSpeed() const { return static_cast<int>(serial_.baudRate); }

    /// Reads the settings record; bytes beyond what arrived are zero.
    bool ReadSettings(TSonarkSettings& record);
    bool WriteSettings(const TSonarkSettings& record);
    /// Every stored object, with the settings record and identity texts.
    /// Progress goes to the callback for the objects' transfer only. When
    /// a record runs past the received bytes the objects before it are kept
    /// and `unreadObject` (when given) receives its number, counted from 1;
    /// otherwise 0.
    bool DownloadAllObjects(std::vector<TSonarkObject>& objects, int* unreadObject = nullptr);
    /// The last DownloadAllObjects failed because the instrument sent more
    /// than kDownloadCapacity bytes (the rest was read and dropped).
    bool DownloadWasTooLarge() const { return downloadTooLarge_; }
    bool DeleteAllObjects(bool flag);
    bool EnterRemoteMode();
    bool LeaveRemoteMode();
    /// The instrument's data-structure versions (commands 23 and 24): both
    /// bytes of the pair, or nothing when the instrument does not answer
    /// with exactly two bytes.
    std::optional<SStructureVersions> ReadStructureVersions(NStructurePair pair);
    /// Lab+: sends the local wall-clock time counted as if it were UTC.
    /// A Lab has no settable clock: true without an exchange.
    bool SetClock();
    /// Takes request.count readings; objects taken before a failure stay
    /// in `objects` while the result is false.
    bool TakeReadings(std::vector<TSonarkObject>& objects, const SReadingRequest& request);

private:
    /// One exchange; progress goes to the callback when `withProgress`.
    NError_code Run(std::uint8_t command, std::span<const std::uint8_t> payload, int& received,
                    std::span<std::uint8_t> buffer, int readTimeout, int overallTimeout, bool withProgress = true);
    bool ReadSettingsInto(std::span<std::uint8_t> buffer);
    bool ApplyBaud(std::uint32_t baud);
    bool AcceptsRateChange(int timeout);
    bool HearsAt(std::uint32_t baud);
    bool PortTakes(std::uint32_t baud);
    bool Switch(std::uint32_t baud);
    std::uint32_t Rejoin(std::uint32_t home, std::uint32_t away);
    bool BootStep(const char* text, std::uint8_t expected);

    TIdentity identity_;
    std::u16string infoText_;
    std::uint8_t operationMode_ = 0;
    bool downloadTooLarge_ = false;
    std::uint8_t firmwareState_ = 8;
};

}  // namespace Device
