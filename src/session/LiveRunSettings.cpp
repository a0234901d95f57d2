// The live run's settings: the settings timer that sends pending settings
// or reads the instrument's, and the user's changes sent as they come.
#include <cstring>

#include "device/lab/SonarkLabDevice.h"
#include "session/LiveRun.h"
#include "session/SettingsJobs.h"

namespace {

constexpr std::chrono::milliseconds kSettingsPeriod{1000};
constexpr std::chrono::milliseconds kRetry{10};  // a step still runs: the timer tries again

bool SameRecord(const TSonarkSettings& a, const TSonarkSettings& b)
{
    return std::memcmp(a.bytes.data(), b.bytes.data(), a.bytes.size()) == 0;
}

}  // namespace

void CLiveRun::Refresh(const TSonarkSettings& before, bool all)
{
    if (view_) view_->LiveSettingsChanged(before, all);
}

void CLiveRun::SettingsTick()
{
    if (IsBusy()) return settingsTimer_.Start(kRetry);
    // A command of the window holds the instrument: the reads wait for it.
    if (!runLease_) {
        stepLease_ = instrument_.TryAcquire(NLeaseHolder::liveStep);
        if (!stepLease_) return settingsTimer_.Start(kSettingsPeriod);
    }
    StartStep(SettingsStep());
}

CTask<> CLiveRun::SettingsStep()
{
    if (settingsPending_) {
        settingsPending_ = false;
        auto send = SendSettings(true);
        co_await send;
    } else if (Device::CSonarkLabDevice* lab = Lease().Lab()) {
        auto job = Lease().Run([lab](CCancelToken& cancel) { return ReadSettingsJob(*lab, cancel); });
        const SSettingsRead read = co_await job;
        // A change the user made meanwhile is sent next instead.
        if (read.end == NJobEnd::done && !settingsPending_) {
            ++settingsReads_;
            const TSonarkSettings before = sentSettings_;
            settings_ = read.settings;
            sentSettings_ = settings_;
            if (!SameRecord(settings_, before)) Refresh(before, false);
        }
    }
    if (shown_) settingsTimer_.Start(kSettingsPeriod);
}

void CLiveRun::ChangeSettings(const TSonarkSettings& record)
{
    settings_ = record;
    // While the instrument is busy the settings go before the next reading
    // or at the next settings tick.
    if (running_ || IsBusy() || IsLinkBusy() || runLease_ || instrument_.Holder() != NLeaseHolder::none) {
        settingsPending_ = true;
        return;
    }
    stepLease_ = instrument_.TryAcquire(NLeaseHolder::liveStep);
    if (!stepLease_) {
        settingsPending_ = true;
        return;
    }
    StartStep(SendStep());
}

CTask<> CLiveRun::SendStep()
{
    auto send = SendSettings(false);
    co_await send;
}

CTask<bool> CLiveRun::SendSettings(bool forced)
{
    if (!forced && SameRecord(settings_, sentSettings_)) co_return true;
    settingsTimer_.Stop();
    Device::CSonarkLabDevice* lab = Lease().Lab();
    const TSonarkSettings record = settings_;
    bool ok = false;
    if (lab) {
        auto job = Lease().Run([lab, record](CCancelToken& cancel) {
            Device::CZvDevice::CCancelScope scope(*lab, cancel);
            return lab->WriteSettings(record);
        });
        ok = co_await job;
    }
    settingsSent_ = ok;
    if (ok) {
        sentSettings_ = record;
    } else {
        // The instrument refused: the user's change is undone everywhere.
        const TSonarkSettings shown = settings_;
        settings_ = sentSettings_;
        settingsPending_ = false;
        Refresh(shown, true);
    }
    if (shown_) settingsTimer_.Start(kSettingsPeriod);
    co_return ok;
}
