/*
 * Runs the settings read, and the write followed by a read-back, on the worker. Each runs inside a
 * cancel scope on the device.
 */
#include "session/SettingsJobs.h"

#include "base/CancelToken.h"

namespace {

NJobEnd Ended(bool ok, const CCancelToken& cancel)
{
    if (ok) return NJobEnd::done;
    // A false device result counts as cancelled only when the token was cancelled; otherwise it is
    // failed.
    return cancel.IsCancelled() ? NJobEnd::cancelled : NJobEnd::failed;
}

}  // namespace

SSettingsRead ReadSettingsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel)
{
    Device::CZvDevice::CCancelScope scope(lab, cancel);
    SSettingsRead read;
    read.end = Ended(lab.ReadSettings(read.settings), cancel);
    return read;
}

SSettingsRead WriteSettingsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const TSonarkSettings& record)
{
    Device::CZvDevice::CCancelScope scope(lab, cancel);
    SSettingsRead read;
    // The && skips the read-back after a failed write.
    const bool ok = lab.WriteSettings(record) && lab.ReadSettings(read.settings);
    read.end = Ended(ok, cancel);
    return read;
}
