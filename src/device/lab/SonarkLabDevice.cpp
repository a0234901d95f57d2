/*
 * Implements the Lab driver on top of the base driver's command channel. Most operations build a
 * payload and call Run, which passes the exchange to the channel's Transact with the user's
 * callback, then read the reply. The download instead calls Transact directly with a
 * CArrivingObjects wrapper, so the user also hears how many objects have arrived. The sizes of the
 * settings record and the measurement block follow IsLabPlus, which needs an attached stream and
 * the type name in identity_.
 */
#include "device/lab/SonarkLabDevice.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/ByteOrder.h"
#include "base/DateTime.h"
#include "base/Text.h"
#include "device/Callback.h"
#include "device/lab/DownloadParser.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"

namespace Device {
namespace {

constexpr std::uint8_t kLabSignatureFamily = 9;
constexpr int kLabReadTimeout = 1500;
constexpr int kLabWriteTimeout = 50;
constexpr int kShortTimeout = 1500;
constexpr int kLongBudget = 80000;
constexpr int kWriteSettingsBudget = 4000;
constexpr int kDeleteTimeout = 200000;
constexpr int kDownloadReadTimeout = 4000;
constexpr std::size_t kStructureReplyCapacity = 100;
constexpr int kStructureReadTimeout = 1000;
constexpr int kStructureBudget = 2000;

// Passes a download's progress on to the user's callback and tells it, from
// the records received so far, how many objects have arrived.
class CArrivingObjects : public CCallback {
public:
    CArrivingObjects(CCallback& user, std::size_t blockSize) : user_(user), blockSize_(blockSize)
    {
        // Marks the wrapper as wanting progress, the same flag DownloadAllObjects checks through
        // WantsProgress on the user's callback.
        SetProgressWanted(true);
    }

    void OnProgress(int percent, int phase, int waitMs) override { user_.OnProgress(percent, phase, waitMs); }
    void OnReplyBytes(std::span<const std::uint8_t> received, std::int64_t total) override
    {
        const SArrivingRecords count = CountArrivingRecords(received, static_cast<std::size_t>(total), blockSize_);
        // Reports only changes, because the count is recomputed each time reply bytes are reported
        // and mostly stays the same.
        if (count.complete == last_.complete && count.expected == last_.expected) return;
        last_ = count;
        user_.OnObjectsArriving(count.complete, count.expected);
    }

private:
    CCallback& user_;
    std::size_t blockSize_;
    SArrivingRecords last_;
};

}  // namespace

CSonarkLabDevice::CSonarkLabDevice() : CZvDevice(typeSonarkLab, portSerial, u"Sonark Lab", kLabSignatureFamily)
{
    // A new driver starts at the default rate without handshake.
    serial_.baudRate = static_cast<std::uint32_t>(kDefaultLinkSpeed);
    serial_.handshake = 0;
    serial_.readTimeout = kLabReadTimeout;
    serial_.writeTimeout = kLabWriteTimeout;
}

std::unique_ptr<CZvDevice> CSonarkLabDevice::CreateInstance() const
{
    return std::make_unique<CSonarkLabDevice>();
}

NError_code CSonarkLabDevice::Run(std::uint8_t command, std::span<const std::uint8_t> payload, int& received,
                                  std::span<std::uint8_t> buffer, int readTimeout, int overallTimeout,
                                  bool withProgress)
{
    // No stream gives ecBadArgument, which every caller treats as failure.
    if (!IsAttached()) return ecBadArgument;
    return Channel()->Transact(command, payload, received, buffer, readTimeout, overallTimeout,
                               withProgress ? GetCallback() : nullptr);
}

bool CSonarkLabDevice::IsLabPlus() const
{
    // Without a stream this is false, so the sizes fall back to the Lab's.
    return IsAttached() && Text::EqualsNoCase(identity_[itDeviceName], u"Sonark Lab+");
}

std::size_t CSonarkLabDevice::SettingsSize() const
{
    return TSonarkSettings::Size(IsLabPlus());
}

std::size_t CSonarkLabDevice::BlockSize() const
{
    return IsLabPlus() ? kLabPlusBlockSize : kLabBlockSize;
}

CVersion CSonarkLabDevice::GetFirmwareVersion() const
{
    return CVersion(identity_[itSoftwareVersion]);
}

// --- settings record ---------------------------------------------------------------

// Command 12 into a zero-filled buffer of record size + 2 bytes. The record
// is small: its transfer reports no progress of its own, so that the
// progress of a longer operation around it never jumps.
bool CSonarkLabDevice::ReadSettingsInto(std::span<std::uint8_t> buffer)
{
    // Zeroing makes any bytes that do not arrive read as zero.
    std::fill(buffer.begin(), buffer.end(), 0);
    int received = 0;
    return Run(labReadSettings, {}, received, buffer, kShortTimeout, kLongBudget, false) == ecSuccess;
}

bool CSonarkLabDevice::ReadSettings(TSonarkSettings& record)
{
    std::array<std::uint8_t, kLabPlusSettingsSize + 2> buffer{};
    const std::size_t size = SettingsSize();
    if (!ReadSettingsInto(std::span(buffer).first(size + 2))) return false;
    record.bytes.fill(0);
    // Only the record's bytes are kept; the two extra buffer bytes are not copied.
    std::copy_n(buffer.begin(), size, record.bytes.begin());
    return true;
}

bool CSonarkLabDevice::WriteSettings(const TSonarkSettings& record)
{
    // The payload announces the record size, 322 or 59, as a 16-bit value before the record itself
    // is sent.
    const auto size = static_cast<std::uint16_t>(SettingsSize());
    std::array<std::uint8_t, 2> payload{};
    ByteOrder::Put16(payload.data(), size);
    std::array<std::uint8_t, 2> reply{};
    int received = 0;
    if (Run(labWriteSettings, payload, received, reply, kShortTimeout, kWriteSettingsBudget) != ecSuccess) {
        return false;
    }
    // The record follows as plain bytes; the instrument confirms with 0.
    try {
        CZvCommands& channel = *Channel();
        if (channel.Send(record.bytes.data(), size) != size) return false;
        return channel.ReceiveByte() == 0;
    } catch (const StreamIO::CFileException&) {
        return false;
    }
}

// --- objects ---------------------------------------------------------------------------

int DownloadBudgetMs(int bytesPerSecond)
{
    if (bytesPerSecond <= 0) return kLongBudget;
    // The arithmetic is 64-bit because 2200000 * 1000 exceeds the int range. Example: 11520
    // bytes/s gives wireMs 190972 and a budget of 238715; 40000 bytes/s gives 68750, so 80000
    // stays.
    const std::int64_t wireMs = static_cast<std::int64_t>(kDownloadCapacity) * 1000 / bytesPerSecond;
    return static_cast<int>(std::max<std::int64_t>(kLongBudget, wireMs * 5 / 4));
}

bool CSonarkLabDevice::DownloadAllObjects(std::vector<TSonarkObject>& objects, int* unreadObject)
{
    // The outputs are reset first, so a failure leaves no objects and no stale flag.
    objects.clear();
    if (unreadObject) *unreadObject = 0;
    downloadTooLarge_ = false;
    std::array<std::uint8_t, kLabPlusSettingsSize + 2> settings{};
    const std::size_t size = SettingsSize();
    // The settings are read before the download. A failure here also covers an unattached driver,
    // so Channel() below is non-null.
    if (!ReadSettingsInto(std::span(settings).first(size + 2))) return false;
    std::vector<std::uint8_t> reply(kDownloadCapacity);
    int received = 0;
    const int budget = DownloadBudgetMs(GetStream() != nullptr ? GetStream()->GetBytesPerSecond() : 0);
    std::optional<CArrivingObjects> arriving;
    // The wrapper exists only when the user wants progress; otherwise the transfer runs without a
    // callback.
    if (CCallback* user = GetCallback(); user != nullptr && user->WantsProgress()) arriving.emplace(*user, BlockSize());
    const NError_code result = Channel()->Transact(labDownload, {}, received, reply, kDownloadReadTimeout, budget,
                                                   arriving ? &*arriving : nullptr);
    // Set on every call, so DownloadWasTooLarge describes only the last download.
    downloadTooLarge_ = result == ecBufferTooSmall;
    if (result != ecSuccess) return false;
    // The checksum bytes are not object data.
    const int dataBytes = std::max(received - Channel()->LastChecksumSize(), 0);
    const auto data = std::span<const std::uint8_t>(reply).first(static_cast<std::size_t>(dataBytes));
    const auto records = SplitDownload(data, BlockSize());
    objects.reserve(records.size());
    for (const auto& record : records)
        objects.push_back(MakeDownloadedObject(record, std::span(settings).first(size), identity_));
    // Example: two records parsed with bytes still left over, so object 3 is reported as unread.
    if (unreadObject && !DownloadIsComplete(data, records)) *unreadObject = static_cast<int>(records.size()) + 1;
    return true;
}

bool CSonarkLabDevice::DeleteAllObjects(bool flag)
{
    const std::array<std::uint8_t, 1> payload{static_cast<std::uint8_t>(flag ? 1 : 0)};
    std::array<std::uint8_t, 1> reply{};
    int received = 0;
    // Deleting may take long, so the same long timeout serves both each read and the whole
    // exchange.
    return Run(labDeleteAll, payload, received, reply, kDeleteTimeout, kDeleteTimeout) == ecSuccess;
}

// --- remote mode and clock ------------------------------------------------------------------

// No room for reply data: any data counts as failure.
bool CSonarkLabDevice::EnterRemoteMode()
{
    std::uint8_t none = 0;
    int received = 0;
    return Run(labEnterRemote, {}, received, std::span(&none, 0), kShortTimeout, kLongBudget) == ecSuccess;
}

bool CSonarkLabDevice::LeaveRemoteMode()
{
    std::uint8_t none = 0;
    int received = 0;
    // The same zero-length reply buffer as EnterRemoteMode.
    return Run(labLeaveRemote, {}, received, std::span(&none, 0), kShortTimeout, kLongBudget) == ecSuccess;
}

std::optional<SStructureVersions> CSonarkLabDevice::ReadStructureVersions(NStructurePair pair)
{
    const std::uint8_t command = pair == NStructurePair::first ? labStructureVersion1 : labStructureVersion2;
    std::array<std::uint8_t, kStructureReplyCapacity> reply{};
    int received = 0;
    // A reply of any length but two is rejected, though the buffer takes up to 100 bytes.
    if (Run(command, {}, received, reply, kStructureReadTimeout, kStructureBudget) != ecSuccess || received != 2)
        return std::nullopt;
    return SStructureVersions{reply[0], reply[1]};
}

bool CSonarkLabDevice::SetClock()
{
    if (!IsAttached()) return false;
    // Checked before the Lab+ test, so an unattached driver reports failure rather than the Lab's
    // no-op success.
    if (!IsLabPlus()) return true;
    std::array<std::uint8_t, 8> payload{};
    ByteOrder::Put64(payload.data(), static_cast<std::uint64_t>(DateTime::SecondsToWallClockAsUtc(DateTime::Now())));
    std::array<std::uint8_t, 8> reply{};
    int received = 0;
    return Run(labSetClock, payload, received, reply, kShortTimeout, kLongBudget) == ecSuccess;
}

}  // namespace Device
