#include "session/FastLink.h"

#include <string>

#include "base/CancelToken.h"
#include "base/SettingsStore.h"
#include "device/lab/SonarkLabDevice.h"
#include "streamio/FileException.h"

namespace {

constexpr std::string_view kFastLinkSetting = "FastLink";
constexpr int kChoices[] = {Device::kDefaultLinkSpeed, Device::kMidLinkSpeed, Device::kFastLinkSpeed};

bool AtDefault(Device::CSonarkLabDevice& lab)
{
    return lab.GetSerialSettings()->baudRate == static_cast<std::uint32_t>(Device::kDefaultLinkSpeed);
}

}  // namespace

int TransferRateSetting(const ISettingsStore& settings)
{
    const std::optional<int> fast = settings.ReadInt(kFastLinkSetting);
    return fast && *fast == 0 ? Device::kDefaultLinkSpeed : kTransferRateAuto;
}

std::optional<int> ParseTransferRate(std::string_view text)
{
    if (text == "auto") return kTransferRateAuto;
    for (const int rate : kChoices)
        if (text == std::to_string(rate)) return rate;
    return std::nullopt;
}

int TransferRateFor(const Device::CSonarkLabDevice& lab, int choice)
{
    return choice == kTransferRateAuto ? Device::FastLinkRate(lab.GetFirmwareVersion()) : choice;
}

CFastLink::CFastLink(Device::CSonarkLabDevice& lab, int choice) : lab_(lab)
{
    const int rate = TransferRateFor(lab_, choice);
    if (rate == Device::kDefaultLinkSpeed) return;
    try {
        // A refusal leaves the link at the default: the transfer goes on there.
        lab_.SetLinkSpeed(rate);
    } catch (const StreamIO::CFileException&) {
        // A port that went away fails the transfer that follows.
    }
}

CFastLink::~CFastLink()
{
    if (AtDefault(lab_)) return;
    // A token of its own, never cancelled: the job's token may be, and the
    // rest of a cancelled reply must be waited out (bounded by the channel)
    // before the instrument hears the switch.
    CCancelToken own;
    Device::CZvDevice::CCancelScope scope(lab_, own);
    try {
        lab_.SetLinkSpeed(0);
    } catch (const StreamIO::CFileException&) {
        // A port that went away needs no goodbye.
    }
}
