#pragma once
// The link rate of transfers. A download, a delete and the curve-slot
// transfers run at the fastest rate the instrument takes (the live view's
// rule: 160000 for firmware 1.0.9, 200000 from 1.1.0 on), unless the user
// chose one rate for every instrument or stays at the default 115200
// (setting "FastLink", the command line's --link-speed).
//
// CFastLink switches the link for one instrument job and back to the
// default when the job is over, whatever happened, so the instrument is at
// 115200 between commands and after the program. An instrument that
// refuses the rate keeps 115200 and the transfer goes on there. The flows
// use its two halves apart: SwitchLink in the job, RestoreLink as the
// job's tail, which after a cancel goes on in the background.

#include <optional>
#include <string_view>

class CCancelToken;
class ISettingsStore;

namespace Device {
class CSonarkLabDevice;
}

/// The transfer rate that follows the instrument's firmware.
inline constexpr int kTransferRateAuto = 0;

/// The choice of the "FastLink" value in the "Settings" group: missing or
/// not 0 means kTransferRateAuto, 0 means 115200. Any thread.
int TransferRateSetting(const ISettingsStore& settings);
/// Stores "FastLink": 1 (transfers at the fastest link) or 0 (115200).
void WriteFastLinkSetting(ISettingsStore& settings, bool fast);

/// "auto", "115200", "160000" or "200000" as a choice; nothing otherwise.
std::optional<int> ParseTransferRate(std::string_view text);

/// The rate a transfer with this choice asks for from this instrument.
int TransferRateFor(const Device::CSonarkLabDevice& lab, int choice);

/// Switches `lab` to the rate of `choice` (nothing when that is the
/// default). The job's thread, outside the job's cancel scope: the switch
/// is short and never left half done.
void SwitchLink(Device::CSonarkLabDevice& lab, int choice);
/// Sets the link back to 115200. After a cancelled or failed exchange the
/// instrument may still be sending its reply; the line is first read until
/// it falls quiet, since the instrument takes the switch only then. `stop`
/// ends that wait (and the switch) at its next step; the instrument may
/// then stay at the fast rate.
void RestoreLink(Device::CSonarkLabDevice& lab, CCancelToken& stop);
/// Whether the port of `lab` is at 115200.
bool AtDefaultLink(Device::CSonarkLabDevice& lab);

class CFastLink {
public:
    /// Switches `lab` to the rate of `choice` (nothing when that is the
    /// default). The job's thread, before the job's cancel scope: the switch
    /// is short and never left half done.
    CFastLink(Device::CSonarkLabDevice& lab, int choice);
    /// Sets the link back to 115200. After a cancelled or failed exchange
    /// the instrument may still be sending its reply; the line is first read
    /// until it falls quiet, since the instrument takes the switch only then.
    ~CFastLink();
    CFastLink(const CFastLink&) = delete;
    CFastLink& operator=(const CFastLink&) = delete;

private:
    Device::CSonarkLabDevice& lab_;
};
