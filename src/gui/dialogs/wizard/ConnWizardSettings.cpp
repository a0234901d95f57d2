/*
 * Converts between the wizard's choices and the flat key/value entries of a settings group.
 * Reading finds each key by a linear scan and parses it as a non-negative decimal. A value that is
 * missing, unreadable or out of range falls back to its first-start default. Writing produces all
 * seven keys as decimal text (the address as it is) in a fixed order. Load and Save put these
 * rules around an ISettingsStore, and treat an empty group name as no group.
 */
#include "gui/dialogs/wizard/ConnWizardSettings.h"

#include <optional>

#include "base/Text.h"

namespace {

constexpr char kExpress[] = "Express";
constexpr char kDeviceType[] = "DeviceType";
constexpr char kComPort[] = "ComPort";
constexpr char kCommPort[] = "CommPort";
constexpr char kScan[] = "Scan";
constexpr char kStopScan[] = "Stop Scan";
constexpr char kAddress[] = "IP Address";

constexpr int kMaxDeviceType = 16;
constexpr int kMaxStoredPort = 9998;
constexpr int kMaxTypedPort = 9999;

const std::u16string* Find(const std::vector<SSettingEntry>& values, std::string_view key)
{
    for (const SSettingEntry& e : values)
        if (e.key == key) return &e.value;
    return nullptr;
}

// The values are DWORDs: a number that is no unsigned 32-bit value is no value.
std::optional<int> Number(const std::vector<SSettingEntry>& values, std::string_view key)
{
    const std::u16string* text = Find(values, key);
    if (!text) return std::nullopt;
    const std::optional<int> number = ParseDecimalSetting(*text);
    if (!number || *number < 0) return std::nullopt;
    return *number;
}

bool Flag(const std::vector<SSettingEntry>& values, std::string_view key)
{
    // A missing or unreadable value is nullopt, which is unequal to 0 and so reads as true; only a
    // stored 0 gives false, matching the true defaults.
    return Number(values, key) != 0;
}

int InRange(const std::vector<SSettingEntry>& values, std::string_view key, int low, int high, int otherwise)
{
    const auto number = Number(values, key);
    // Example: a DeviceType of "20" is above 16 and gives 0; "-3" is already rejected by Number
    // and also gives 0.
    return number && *number >= low && *number <= high ? *number : otherwise;
}

std::u16string Decimal(int value)
{
    return Text::FromUtf8(std::to_string(value));
}

}  // namespace

SConnWizardSettings ReadConnWizardSettings(const std::vector<SSettingEntry>& values)
{
    SConnWizardSettings s;
    s.express = Flag(values, kExpress);
    s.deviceType = InRange(values, kDeviceType, 0, kMaxDeviceType, 0);
    s.port = InRange(values, kComPort, 1, kMaxStoredPort, 1);
    // The range is the same as ComPort's, but the fallback is 0, the "none yet" value, so a stored
    // 0 also reads as 0.
    s.interface = InRange(values, kCommPort, 1, kMaxStoredPort, 0);
    s.scan = Flag(values, kScan);
    s.stopAtFirst = Flag(values, kStopScan);
    if (const std::u16string* address = Find(values, kAddress)) s.address = *address;
    return s;
}

std::vector<SSettingEntry> ConnWizardValues(const SConnWizardSettings& s)
{
    // Ports outside 1-9999 are saved as 1; e.g. a port of 0 or 12000 writes "1".
    const int port = s.port <= 0 || s.port > kMaxTypedPort ? 1 : s.port;
    return {
        {kExpress, Decimal(s.express ? 1 : 0)},
        {kDeviceType, Decimal(s.deviceType)},
        {kComPort, Decimal(port)},
        {kCommPort, Decimal(s.interface)},
        {kScan, Decimal(s.scan ? 1 : 0)},
        {kStopScan, Decimal(s.stopAtFirst ? 1 : 0)},
        {kAddress, s.address},
    };
}

SConnWizardSettings LoadConnWizardSettings(const ISettingsStore& store, const std::string& group)
{
    if (group.empty()) return {};
    return ReadConnWizardSettings(store.ReadGroup(group));
}

bool SaveConnWizardSettings(ISettingsStore& store, const std::string& group, const SConnWizardSettings& settings)
{
    // With an empty group nothing is written, and the save still counts as successful.
    if (group.empty()) return true;
    // Values written before a failing one stay in the store; nothing is rolled back.
    for (const SSettingEntry& e : ConnWizardValues(settings))
        if (!store.WriteGroupValue(group, e.key, e.value)) return false;
    return true;
}
