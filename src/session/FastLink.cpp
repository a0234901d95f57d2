#include "session/FastLink.h"

#include <string>

#include "base/CancelToken.h"
#include "base/SettingsStore.h"
#include "device/lab/SonarkLabDevice.h"
#include "streamio/FileException.h"

namespace {

constexpr std::string_view kFastLinkSetting = "FastLink";
constexpr int kChoices[] = {Device::kDefaultLinkSpeed, Device::kMidLinkSpeed, Device::kFastLinkSpeed};

}  // namespace

bool AtDefaultLink(Device::CSonarkLabDevice& lab)
{
    return lab.GetSerialSettings()->baudRate == static_cast<std::uint32_t>(Device::kDefaultLinkSpeed);
}

int TransferRateSetting(const ISettingsStore& settings)
{
    const std::optional<int> fast = settings.ReadInt(kFastLinkSetting);
    return fast && *fast == 0 ? Device::kDefaultLinkSpeed : kTransferRateAuto;
}

void WriteFastLinkSetting(ISettingsStore& settings, bool fast)
{
    settings.WriteInt(kFastLinkSetting, fast ? 1 : 0);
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

void SwitchLink(Device::CSonarkLabDevice& lab, int choice)
{
    const int rate = TransferRateFor(lab, choice);
    if (rate == Device::kDefaultLinkSpeed) return;
    try {
        // A refusal leaves the link at the default: the transfer goes on there.
        lab.SetLinkSpeed(rate);
    } catch (const StreamIO::CFileException&) {
        // A port that went away fails the transfer that follows.
    }
}

void RestoreLink(Device::CSonarkLabDevice& lab, CCancelToken& stop)
{
    if (AtDefaultLink(lab)) return;
    // Not the job's token: that one may be cancelled, and the rest of a
    // cancelled reply must be waited out (bounded by the channel) before
    // the instrument hears the switch.
    Device::CZvDevice::CCancelScope scope(lab, stop);
    try {
        lab.SetLinkSpeed(0);
    } catch (const StreamIO::CFileException&) {
        // A port that went away needs no goodbye.
    }
}

CFastLink::CFastLink(Device::CSonarkLabDevice& lab, int choice) : lab_(lab)
{
    SwitchLink(lab_, choice);
}

CFastLink::~CFastLink()
{
    CCancelToken own;
    RestoreLink(lab_, own);
}
