// The live run's runs: data logging and live mode driven by the run timer,
// one reading at a time as a step whose exchanges run on the instrument's
// worker, with the link check before it and the reading added to the
// project; the run's start (connected, remote mode entered) and end
// (remote mode left) are steps of their own.
#include <algorithm>
#include <utility>

#include "data/SonarkDoc.h"
#include "device/lab/LinkRate.h"
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/LiveRules.h"
#include "session/InstrumentJobs.h"
#include "session/LiveRun.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kWaitTick = 100ms;  // data logging before the next event
constexpr auto kEventGap = 333ms;  // after an event's last reading
constexpr auto kNextReading = 1ms;
constexpr auto kRetry = 10ms;      // a step still runs: the timer tries again
constexpr int kLinkCheckEvery = 20;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct SReadingCall {
    bool ok = false;
    std::vector<TSonarkObject> objects;
    double callSeconds = 0;  // how long the reading call took
};

}  // namespace

void CLiveRun::Start(const SLiveRunPlan& plan)
{
    // One start at a time, and none while the strip opens, shows or hides;
    // a settings exchange that runs ends first.
    if (running_ || IsLinkBusy() || !opened_ || !shown_) return;
    if (IsBusy()) {
        pendingStart_ = plan;
        return;
    }
    pendingStart_.reset();
    // A start that fails leaves the last run's kind ("logging" means the
    // active or last run).
    lastRunLogging_ = plan_.logging;
    plan_ = plan;
    stopRequested_ = false;
    running_ = true;
    StartStep(BeginStep(), NLinkWork::start);
}

CTask<> CLiveRun::BeginStep()
{
    auto request = instrument_.Acquire(NLeaseHolder::liveRun);
    SLeaseRequest got = co_await request;
    if (got.end != NLeaseEnd::granted) {
        if (const int text = CInstrument::RefusalText(got.end))
            ui_.ShowMessage(Strings::Load(text), NMessageKind::Information);
        RunNotStarted();
        co_return;
    }
    runLease_ = std::move(got.lease);
    auto connect = Connect(false);
    const bool connected = co_await connect;
    if (!connected || !runLease_.Lab()) {
        runLease_.Release();
        RunNotStarted();
        co_return;
    }
    // A command between two runs may have set the link back.
    auto speed = EnsureLinkRate();
    co_await speed;
    auto enter = runLease_.SetRemote(true);
    (void)co_await enter;
    readingCount_ = 0;
    ++runCount_;
    runStart_ = Now();
    if (stopRequested_) {
        // Stopped while it started: remote mode is left at once, with no reading.
        NarrowRunLease();
        auto end = EndStep();
        co_await end;
        co_return;
    }
    PrepareRun();
    if (view_) view_->LiveRunStarted(plan_.logging);
}

void CLiveRun::RunNotStarted()
{
    running_ = false;
    stopRequested_ = true;
    plan_.logging = lastRunLogging_;
}

void CLiveRun::PrepareRun()
{
    if (!plan_.logging) {
        liveLeft_ = plan_.liveLimit;
        return runTimer_.Start(kNextReading);
    }
    nextEventTime_ = Now() + std::chrono::seconds(plan_.intervalSeconds);
    beepAllowed_ = plan_.intervalSeconds > 4;
    lastBeepCount_ = -1;
    eventsLeft_ = plan_.events;
    readingsLeft_ = plan_.readingsPerEvent;
    runTimer_.Start(kWaitTick);
}

void CLiveRun::PressNext()
{
    if (running_) return;
    nextPressed_ = true;
    StateChanged();
}

void CLiveRun::EndRun()
{
    NarrowRunLease();
    StartStep(EndStep(), NLinkWork::end);
}

CTask<> CLiveRun::EndStep()
{
    if (Lease().Lab()) {
        auto leave = Lease().SetRemote(false);
        (void)co_await leave;
    }
    running_ = false;
    if (plan_.logging) nextPressed_ = true;
}

void CLiveRun::RunTick()
{
    // A step still runs, or the start's end is not yet taken in.
    if (IsBusy() || IsLinkBusy()) return runTimer_.Start(kRetry);
    if (stopRequested_) return EndRun();
    if (plan_.logging) {
        const auto now = Now();
        if (now < nextEventTime_) {
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(nextEventTime_ - now);
            const int remaining = static_cast<int>(left.count());
            if (beepAllowed_ && remaining < 3 && remaining != lastBeepCount_) {
                lastBeepCount_ = remaining;
                if (view_) view_->LiveBeep(false);
            }
            return runTimer_.Start(kWaitTick);
        }
    }
    StartStep(RunStep());
}

CTask<> CLiveRun::RunStep()
{
    auto reading = TakeOneReading();
    co_await reading;
    if (!plan_.logging) {
        if (plan_.liveLimit > 0 && liveLeft_-- == 1) stopRequested_ = true;
        runTimer_.Start(kNextReading);
        co_return;
    }
    if (beepAllowed_ && view_) view_->LiveBeep(true);
    if (--readingsLeft_ >= 1) {
        runTimer_.Start(kNextReading);
        co_return;
    }
    readingsLeft_ = plan_.readingsPerEvent;
    if (eventsLeft_-- == 1) stopRequested_ = true;
    nextEventTime_ = Now() + std::chrono::seconds(plan_.intervalSeconds);
    lastBeepCount_ = -1;
    runTimer_.Start(kEventGap);
}

CTask<bool> CLiveRun::CheckLink()
{
    if (Device::CZvDevice* device = runLease_.Device()) {
        auto probe = runLease_.Run([device](CCancelToken& cancel) { return ProbeJob(*device, cancel); });
        const bool alive = co_await probe;
        if (alive) co_return true;
        runLease_.DropLost();
    }
    auto reconnect = Reconnect();
    co_return co_await reconnect;
}

// Finds the instrument again after a lost link: silently on the ports (a
// worker waits), else through the wizard after the user was told.
CTask<bool> CLiveRun::Reconnect()
{
    // The search finds the instrument at whatever rate it runs: one that
    // was switched off starts again at 115200.
    auto silent = runLease_.Connect(true);
    const bool ok = co_await silent;
    if (!ok) {
        ui_.ShowMessage(Strings::Load(StringId::lostConnection), NMessageKind::Information);
        auto connect = runLease_.Connect(false);
        if (!co_await connect) {
            stopRequested_ = true;
            settingsTimer_.Stop();
            co_return false;
        }
    }
    if (view_) view_->LiveInstrumentChanged();
    auto speed = EnsureLinkRate();
    co_await speed;
    if (runLease_.Lab() && running_) {
        auto enter = runLease_.SetRemote(true);
        (void)co_await enter;
    }
    linkOk_ = true;
    co_return true;
}

CTask<bool> CLiveRun::TakeOneReading()
{
    const bool check =
        settingsPending_ || !settingsSent_ || readingCount_ % kLinkCheckEvery == kLinkCheckEvery - 1 || !linkOk_;
    if (check) {
        auto link = CheckLink();
        if (!co_await link) co_return false;
    }
    ++readingCount_;
    if (!runLease_.Lab()) co_return false;
    if (settingsPending_ || !settingsSent_) {
        settingsPending_ = false;
        auto send = SendSettings(true);
        co_await send;
    }
    Device::CSonarkLabDevice* lab = runLease_.Lab();
    if (!lab) co_return false;
    LiveRules::SReadingState state;
    state.objectCount = doc_.Objects().GetCount();
    state.lastObjectCount = lastObjectCount_;
    state.nextPressed = nextPressed_;
    state.logging = plan_.logging;
    state.forceNew = instrument_.IsCounterReset();
    state.refreshPending = doc_.IsRefreshPending();
    Device::SReadingRequest request;
    request.sampleCount = static_cast<std::uint16_t>(std::min(plan_.sampleCount, 65535));
    request.newObject = LiveRules::NewObjectFlag(state);
    request.eightBit = plan_.eightBit;
    request.pulsesAveraged = LiveRules::PulsesAveraged(firmware_, plan_.averaging);
    auto job = runLease_.Run([lab, request](CCancelToken& cancel) {
        Device::CZvDevice::CCancelScope scope(*lab, cancel);
        SReadingCall call;
        const auto start = std::chrono::steady_clock::now();
        call.ok = lab->TakeReadings(call.objects, request) && !call.objects.empty();
        call.callSeconds = Seconds(std::chrono::steady_clock::now() - start);
        return call;
    });
    SReadingCall reading = co_await job;
    if (!reading.ok) {
        linkOk_ = false;
        co_return false;
    }
    settings_.CompleteReading(reading.objects.front(), lab->SettingsSize(), request.newObject);
    const int mode = LiveRules::MergeMode(state);
    nextPressed_ = false;
    bool needRefresh = doc_.IsRefreshPending();
    if (IsLabPlus()) doc_.SetDataVersion(CVersion(2, 0, 0, 0));
    doc_.AddObjects(reading.objects, mode, false, true, needRefresh);
    lastObjectCount_ = doc_.Objects().GetCount();
    instrument_.ClearCounterReset();
    doc_.ClearRefreshPending();
    SLiveReadingNews news;
    news.secondsSinceStart = Seconds(Now() - runStart_);
    news.hasObject = lastObjectCount_ > 0;
    if (news.hasObject) {
        // The newest reading is the first object after a live add.
        const CSonarkData& objects = doc_.Objects();
        const bool metric = settings_.UnitSystem() != 1;
        news.velocity = std::max(objects.GetVelocity(0, metric), 0.0);
        news.time1Us = objects.GetTime1Us(0);
    }
    Tell(news, reading.callSeconds);
    co_return true;
}

void CLiveRun::Tell(const SLiveReadingNews& base, double callSeconds)
{
    const auto now = Now();
    if (readingCount_ <= 1) firstReading_ = now;
    SLiveReadingNews news = base;
    news.readingCount = readingCount_;
    news.callSeconds = callSeconds;
    news.cycleSeconds = readingCount_ <= 1 ? 0.0 : Seconds(now - lastReading_);
    const double total = Seconds(now - firstReading_);
    news.averageRate = total > 0 ? (readingCount_ - 1) / total : 0.0;
    lastReading_ = now;
    if (view_) view_->LiveReading(news);
    StateChanged();
}
