// The live view's runs: data logging and live mode driven by the run
// timer, one reading at a time as a step whose exchanges run on the worker
// (and the run's start and end as steps of their own),
// with the link check before it, the readings added to the project, the
// beeps, the trend plot and the diagnostics text.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>

#include <utility>

#include "app/QtText.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/search/SearchWaiter.h"
#include "liveview/LiveExchanges.h"
#include "liveview/LiveFlags.h"
#include "liveview/LiveSounds.h"
#include "liveview/LiveTexts.h"
#include "liveview/LiveTrendPlot.h"
#include "liveview/RcDlg.h"
#include "resources/StringTable.h"
#include "session/Connection.h"
#include "session/InstrumentJobs.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kWaitTick = 100ms;     // data logging before the next event
constexpr auto kEventGap = 333ms;     // after an event's last reading
constexpr auto kNextReading = 1ms;
constexpr int kLinkCheckEvery = 20;
constexpr auto kRetry = 10ms;  // a step still runs: the timer tries again

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

void CRcDlg::BeginRun(bool logging)
{
    // One start at a time, and none while the strip opens, shows or hides.
    if (IsLinkBusy()) return;
    const bool wasLogging = std::exchange(logging_, logging);
    stopRequested_ = false;
    running_ = true;
    sampleCount_ = LiveRules::SampleCount(FromQString(timeFrame_->currentText()), settings_.SamplingRate());
    // The strip holds the instrument from the press on: the window's
    // commands that need it stay off, as during the run.
    doc_.liveActive = true;
    UpdateControls();
    (logging ? stopLogging_ : stopLive_)->setFocus();
    StartLinkStep(NLinkWork::start, BeginStep(wasLogging));
}

CTask<> CRcDlg::BeginStep(bool wasLogging)
{
    auto connect = ConnectStep();
    const bool connected = co_await connect;
    // Connecting may have found another driver: it is asked for anew.
    Device::CSonarkLabDevice* lab = connected ? Lab() : nullptr;
    if (!lab) {
        RunNotStarted(wasLogging);
        co_return;
    }
    auto enter = jobs_->Run([lab](CCancelToken& cancel) { return RemoteModeExchange(*lab, cancel, true); });
    (void)co_await enter;
    readingCount_ = 0;
    ++runCount_;
    runStart_ = Now();
    if (stopRequested_) {
        // Stopped while it started: remote mode is left at once, with no reading.
        auto end = EndStep();
        co_await end;
        co_return;
    }
    if (logging_) PrepareLogging();
    else PrepareLive();
}

void CRcDlg::RunNotStarted(bool wasLogging)
{
    focusAfterLink_ = logging_ ? startLogging_ : startLive_;
    running_ = false;
    stopRequested_ = true;
    logging_ = wasLogging;
    doc_.liveActive = false;
}

void CRcDlg::PrepareLogging()
{
    intervalSeconds_ = IntervalSeconds();
    nextEventTime_ = Now() + std::chrono::seconds(intervalSeconds_);
    beepAllowed_ = intervalSeconds_ > 4;
    lastBeepCount_ = -1;
    eventsLeft_ = LiveRules::EditNumber(FromQString(events_->text()));
    readingsLeft_ = LiveRules::EditNumber(FromQString(perEvent_->text()));
    trend_->Clear(Imperial());
    diagnosticsText_->clear();
    runTimer_.start(kWaitTick);
}

void CRcDlg::PrepareLive()
{
    liveLeft_ = LiveRules::EditNumber(FromQString(limitedCount_->text()));
    runTimer_.start(kNextReading);
}

void CRcDlg::StartLogging()
{
    if (running_) return;
    // The settings timer's exchange ends first; starting talks to the instrument.
    if (IsBusy()) return void(QTimer::singleShot(kRetry, this, &CRcDlg::StartLogging));
    BeginRun(true);
}

void CRcDlg::StartLive()
{
    if (running_) return;
    if (IsBusy()) return void(QTimer::singleShot(kRetry, this, &CRcDlg::StartLive));
    BeginRun(false);
}

void CRcDlg::PressNext()
{
    if (running_) return;
    LiveFlags::nextPressed = true;
    next_->setEnabled(false);
    startLive_->setFocus();
}

void CRcDlg::EndRun() { StartLinkStep(NLinkWork::end, EndStep()); }

CTask<> CRcDlg::EndStep()
{
    if (Device::CSonarkLabDevice* lab = Lab()) {
        auto leave = jobs_->Run([lab](CCancelToken& cancel) { return RemoteModeExchange(*lab, cancel, false); });
        (void)co_await leave;
    }
    running_ = false;
    if (logging_) LiveFlags::nextPressed = true;
    focusAfterLink_ = logging_ ? startLogging_ : startLive_;
    doc_.liveActive = false;
}

void CRcDlg::RunTick()
{
    runTimer_.stop();
    // A step still runs, the start's end is not yet taken in, or a flow of
    // the window (the close's goodbye, say) holds the instrument.
    if (IsBusy() || IsLinkBusy() || paused_) return runTimer_.start(kRetry);
    if (stopRequested_) return EndRun();
    if (logging_) {
        const auto now = Now();
        if (now < nextEventTime_) {
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(nextEventTime_ - now);
            const int remaining = static_cast<int>(left.count());
            if (beepAllowed_ && remaining < 3 && remaining != lastBeepCount_ && beep_->isChecked()) {
                lastBeepCount_ = remaining;
                sounds_->Play(CLiveSounds::countdown);
            }
            return runTimer_.start(kWaitTick);
        }
    }
    StartStep(RunStep());
}

CTask<> CRcDlg::RunStep()
{
    auto reading = TakeOneReading();
    co_await reading;
    if (!logging_) {
        if (limited_->isChecked() && liveLeft_-- == 1) stopRequested_ = true;
        runTimer_.start(kNextReading);
        co_return;
    }
    if (beepAllowed_ && beep_->isChecked()) sounds_->Play(CLiveSounds::captured);
    if (--readingsLeft_ >= 1) {
        runTimer_.start(kNextReading);
        co_return;
    }
    readingsLeft_ = LiveRules::EditNumber(FromQString(perEvent_->text()));
    if (eventsLeft_-- == 1) stopRequested_ = true;
    nextEventTime_ = Now() + std::chrono::seconds(intervalSeconds_);
    lastBeepCount_ = -1;
    runTimer_.start(kEventGap);
}

CTask<bool> CRcDlg::CheckLink()
{
    if (Device::CZvDevice* device = connection_.GetDevice()) {
        auto probe = jobs_->Run([device](CCancelToken& cancel) { return ProbeJob(*device, cancel); });
        const bool alive = co_await probe;
        if (alive) co_return true;
        connection_.DropLost();
    }
    auto reconnect = Reconnect();
    co_return co_await reconnect;
}

CTask<bool> CRcDlg::SearchSilently()
{
    connection_.AdoptSearchResults();
    if (connection_.GetDevice()) co_return true;
    const std::shared_ptr<Device::CSearchWaiter> search = connection_.StartSilentSearch();
    if (!search) co_return false;
    // The search may take its whole wait: the window stays usable meanwhile.
    const std::chrono::milliseconds wait = connection_.SilentWait();
    auto found = jobs_->Run([search, wait](CCancelToken& cancel) {
        return CSonarkConnection::WaitForFind(*search, wait, cancel);
    });
    (void)co_await found;
    connection_.AdoptSearchResults();
    co_return connection_.GetDevice() != nullptr;
}

CTask<bool> CRcDlg::Reconnect()
{
    auto first = SearchSilently();
    bool ok = co_await first;
    if (!ok && linkRate_ > Device::kDefaultLinkSpeed) {
        // An instrument that was switched off starts again at the default speed.
        Device::CSonarkLabDevice::SetCurrentLinkSpeed(0);
        auto again = SearchSilently();
        ok = co_await again;
    }
    if (ok) {
        Q_EMIT reconnected();
    } else {
        ui_.ShowMessage(Strings::Load(LiveText::lostConnection), NMessageKind::Information);
        auto connect = ConnectStep();
        if (!co_await connect) {
            stopRequested_ = true;
            settingsTimer_.stop();
            co_return false;
        }
    }
    auto speed = LinkSpeedStep(linkRate_);
    co_await speed;
    if (Device::CSonarkLabDevice* lab = Lab(); lab && running_) {
        auto enter = jobs_->Run([lab](CCancelToken& cancel) { return RemoteModeExchange(*lab, cancel, true); });
        (void)co_await enter;
    }
    linkOk_ = true;
    co_return true;
}

CTask<bool> CRcDlg::TakeOneReading()
{
    const bool check = settingsPending_ || !LiveFlags::settingsSent ||
                       readingCount_ % kLinkCheckEvery == kLinkCheckEvery - 1 || !linkOk_;
    if (check) {
        auto link = CheckLink();
        const bool linked = co_await link;
        if (!linked) co_return false;
    }
    ++readingCount_;
    if (!Lab()) co_return false;
    if (settingsPending_ || !LiveFlags::settingsSent) {
        settingsPending_ = false;
        auto send = SendSettings(true);
        co_await send;
    }
    Device::CSonarkLabDevice* lab = Lab();
    if (!lab) co_return false;
    LiveRules::SReadingState state;
    state.objectCount = doc_.Objects().GetCount();
    state.lastObjectCount = lastObjectCount_;
    state.nextPressed = LiveFlags::nextPressed;
    state.logging = logging_;
    state.forceNew = doc_.counterReset;
    state.refreshPending = doc_.refreshPending;
    Device::SReadingRequest request;
    request.sampleCount = static_cast<std::uint16_t>(std::min(sampleCount_, 65535));
    request.newObject = LiveRules::NewObjectFlag(state);
    request.eightBit = diagnostics_ && LiveRules::EditNumber(FromQString(events_->text())) % 2 == 1;
    request.pulsesAveraged = LiveRules::PulsesAveraged(firmware_, averaging_->isChecked());
    auto job = jobs_->Run([lab, request](CCancelToken& cancel) { return ReadingExchange(*lab, cancel, request); });
    SLiveReading reading = co_await job;
    if (!reading.ok) {
        linkOk_ = false;
        co_return false;
    }
    settings_.CompleteReading(reading.objects.front(), lab->SettingsSize(), request.newObject);
    const int mode = LiveRules::MergeMode(state);
    LiveFlags::nextPressed = false;
    bool needRefresh = doc_.refreshPending;
    if (lab->IsLabPlus()) doc_.SetDataVersion(CVersion(2, 0, 0, 0));
    doc_.AddObjects(reading.objects, mode, false, true, needRefresh);
    lastObjectCount_ = doc_.Objects().GetCount();
    doc_.counterReset = false;
    doc_.refreshPending = false;
    if (logging_ && lastObjectCount_ > 0) {
        // The newest reading is the first object after a live add.
        const CSonarkData& objects = doc_.Objects();
        const double velocity = objects.GetVelocity(0, !Imperial());
        trend_->AddPoint(Seconds(Now() - runStart_), velocity > 0 ? velocity : objects.GetTime1Us(0), velocity > 0);
    }
    ShowDiagnostics(reading.callSeconds);
    UpdateControls();
    co_return true;
}

void CRcDlg::ShowDiagnostics(double callSeconds)
{
    const auto now = Now();
    if (readingCount_ <= 1) firstReading_ = now;
    const double cycle = readingCount_ <= 1 ? 0.0 : Seconds(now - lastReading_);
    lastReading_ = now;
    if (!diagnostics_ || logging_) return;
    const double total = Seconds(now - firstReading_);
    const int bits = LiveRules::EditNumber(FromQString(events_->text())) % 2 == 1 ? 8 : 12;
    std::u16string text = Text::Format(Strings::Load(LiveText::diagnostics),
                                       {static_cast<long>(readingCount_), linkRate_ / 1000.0, bits, cycle,
                                        cycle > 0 ? 1.0 / cycle : 0.0, total > 0 ? (readingCount_ - 1) / total : 0.0});
    text += Text::Format(Strings::Load(LiveText::diagnosticsTrigger), {callSeconds});
    diagnosticsText_->setText(ToQString(text));
}
