// The live view's runs: data logging and live mode driven by the run
// timer, one reading at a time with the link check before it, the
// readings added to the project, the beeps, the trend plot and the
// diagnostics text.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>

#include "app/QtText.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "device/lab/SonarkLabDevice.h"
#include "liveview/LiveFlags.h"
#include "liveview/LiveSounds.h"
#include "liveview/LiveTexts.h"
#include "liveview/LiveTrendPlot.h"
#include "liveview/RcDlg.h"
#include "resources/StringTable.h"
#include "session/Connection.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kWaitTick = 100ms;     // data logging before the next event
constexpr auto kEventGap = 333ms;     // after an event's last reading
constexpr auto kNextReading = 1ms;
constexpr int kLinkCheckEvery = 20;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

bool CRcDlg::BeginRun(bool logging)
{
    if (!connection_.Connect(false)) return false;
    if (Device::CSonarkLabDevice* lab = Lab()) lab->EnterRemoteMode();
    stopRequested_ = false;
    running_ = true;
    logging_ = logging;
    readingCount_ = 0;
    UpdateControls();
    sampleCount_ = LiveRules::SampleCount(FromQString(timeFrame_->currentText()), settings_.SamplingRate());
    doc_.liveActive = true;
    runStart_ = Now();
    Q_EMIT stateChanged();
    return true;
}

void CRcDlg::StartLogging()
{
    if (running_ || !BeginRun(true)) return;
    intervalSeconds_ = IntervalSeconds();
    nextEventTime_ = Now() + std::chrono::seconds(intervalSeconds_);
    beepAllowed_ = intervalSeconds_ > 4;
    lastBeepCount_ = -1;
    eventsLeft_ = LiveRules::EditNumber(FromQString(events_->text()));
    readingsLeft_ = LiveRules::EditNumber(FromQString(perEvent_->text()));
    trend_->Clear(Imperial());
    diagnosticsText_->clear();
    runTimer_.start(kWaitTick);
    stopLogging_->setFocus();
}

void CRcDlg::StartLive()
{
    if (running_ || !BeginRun(false)) return;
    liveLeft_ = LiveRules::EditNumber(FromQString(limitedCount_->text()));
    runTimer_.start(kNextReading);
    stopLive_->setFocus();
}

void CRcDlg::PressNext()
{
    if (running_) return;
    LiveFlags::nextPressed = true;
    next_->setEnabled(false);
    startLive_->setFocus();
}

void CRcDlg::EndRun()
{
    running_ = false;
    if (logging_) LiveFlags::nextPressed = true;
    UpdateControls();
    (logging_ ? startLogging_ : startLive_)->setFocus();
    if (Device::CSonarkLabDevice* lab = Lab()) lab->LeaveRemoteMode();
    doc_.liveActive = false;
    Q_EMIT stateChanged();
}

void CRcDlg::RunTick()
{
    runTimer_.stop();
    if (stopRequested_) return EndRun();
    if (!logging_) {
        TakeOneReading();
        if (limited_->isChecked() && liveLeft_-- == 1) stopRequested_ = true;
        return runTimer_.start(kNextReading);
    }
    const auto now = Now();
    if (now < nextEventTime_) {
        const int remaining = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(nextEventTime_ - now).count());
        if (beepAllowed_ && remaining < 3 && remaining != lastBeepCount_ && beep_->isChecked()) {
            lastBeepCount_ = remaining;
            sounds_->Play(CLiveSounds::countdown);
        }
        return runTimer_.start(kWaitTick);
    }
    TakeOneReading();
    if (beepAllowed_ && beep_->isChecked()) sounds_->Play(CLiveSounds::captured);
    if (--readingsLeft_ >= 1) return runTimer_.start(kNextReading);
    readingsLeft_ = LiveRules::EditNumber(FromQString(perEvent_->text()));
    if (eventsLeft_-- == 1) stopRequested_ = true;
    nextEventTime_ = Now() + std::chrono::seconds(intervalSeconds_);
    lastBeepCount_ = -1;
    runTimer_.start(kEventGap);
}

bool CRcDlg::CheckLink()
{
    if (connection_.IsAlive()) return true;
    bool ok = connection_.Connect(true);
    if (!ok && linkRate_ > Device::kDefaultLinkSpeed) {
        // An instrument that was switched off starts again at the default speed.
        Device::CSonarkLabDevice::SetCurrentLinkSpeed(0);
        ok = connection_.Connect(true);
    }
    if (!ok) {
        ui_.ShowMessage(Strings::Load(LiveText::lostConnection), NMessageKind::Information);
        if (!connection_.Connect(false)) {
            stopRequested_ = true;
            settingsTimer_.stop();
            return false;
        }
    } else {
        Q_EMIT reconnected();
    }
    SetLinkSpeed(linkRate_);
    if (Device::CSonarkLabDevice* lab = Lab(); lab && running_) lab->EnterRemoteMode();
    linkOk_ = true;
    return true;
}

bool CRcDlg::TakeOneReading()
{
    const bool check = settingsPending_ || !LiveFlags::settingsSent || readingCount_ % kLinkCheckEvery == kLinkCheckEvery - 1 ||
                       !linkOk_;
    if (check && !CheckLink()) return false;
    ++readingCount_;
    Device::CSonarkLabDevice* lab = Lab();
    if (!lab) return false;
    if (settingsPending_ || !LiveFlags::settingsSent) {
        SendSettings(true);
        settingsPending_ = false;
    }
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
    std::vector<TSonarkObject> taken;
    const auto callStart = Now();
    const bool ok = lab->TakeReadings(taken, request) && !taken.empty();
    const double callSeconds = Seconds(Now() - callStart);
    if (!ok) {
        linkOk_ = false;
        return false;
    }
    settings_.CompleteReading(taken.front(), lab->SettingsSize(), request.newObject);
    const int mode = LiveRules::MergeMode(state);
    LiveFlags::nextPressed = false;
    bool needRefresh = doc_.refreshPending;
    if (lab->IsLabPlus()) doc_.SetDataVersion(CVersion(2, 0, 0, 0));
    doc_.AddObjects(taken, mode, false, true, needRefresh);
    lastObjectCount_ = doc_.Objects().GetCount();
    doc_.counterReset = false;
    doc_.refreshPending = false;
    if (logging_ && doc_.Objects().GetCount() > 0) {
        // The newest reading is the first object after a live add.
        const CSonarkData& objects = doc_.Objects();
        const double velocity = objects.GetVelocity(0, !Imperial());
        trend_->AddPoint(Seconds(Now() - runStart_), velocity > 0 ? velocity : objects.GetTime1Us(0), velocity > 0);
    }
    ShowDiagnostics(callSeconds);
    UpdateControls();
    return true;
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
