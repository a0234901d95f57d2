/*
 * Wraps each driver call of the live view so that it can run as a worker job, and turns the
 * driver's answers into plain results: an optional settings record, a bool, or a reading with its
 * timing. Every function opens the driver's cancel scope on the given token before it talks to the
 * instrument and keeps it until it returns.
 */
#include "liveview/LiveExchanges.h"

#include <chrono>

#include "base/CancelToken.h"
#include "streamio/FileException.h"

namespace {
using Scope = Device::CZvDevice::CCancelScope;
}

std::optional<TSonarkSettings> ReadSettingsExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel)
{
    Scope scope(lab, cancel);
    TSonarkSettings record;
    if (!lab.ReadSettings(record)) return std::nullopt;
    return record;
}

bool WriteSettingsExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const TSonarkSettings& record)
{
    Scope scope(lab, cancel);
    return lab.WriteSettings(record);
}

bool LinkSpeedExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, int baud)
{
    Scope scope(lab, cancel);
    return lab.SetLinkSpeed(baud);
}

bool RemoteModeExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, bool enter)
{
    Scope scope(lab, cancel);
    try {
        return enter ? lab.EnterRemoteMode() : lab.LeaveRemoteMode();
    } catch (const StreamIO::CFileException&) {
        // A port that went away: the run's start or end goes on as after a refusal.
        return false;
    }
}

void LeaveLinkExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, bool leaveRemote)
{
    Scope scope(lab, cancel);
    if (leaveRemote) lab.LeaveRemoteMode();
    // Both results are ignored, so the restore gives no report; 0 asks for the default link speed.
    lab.SetLinkSpeed(0);
}

SLiveReading ReadingExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel,
                             const Device::SReadingRequest& request)
{
    Scope scope(lab, cancel);
    SLiveReading reading;
    const auto start = std::chrono::steady_clock::now();
    // An empty answer counts as a failure even when the call itself succeeded.
    reading.ok = lab.TakeReadings(reading.objects, request) && !reading.objects.empty();
    // Only the TakeReadings call is timed, on the monotonic clock; a call of 350 ms gives 0.35.
    reading.callSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return reading;
}
