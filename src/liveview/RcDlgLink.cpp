// The live view's link work: opening, showing and hiding the strip. Each is
// a step whose exchanges run as jobs on the strip's worker, so the window
// stays free while the instrument answers, is searched for or times out;
// what they change in the document and the controls happens here, on the
// user-interface thread, between the jobs.
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

#include "data/SonarkDoc.h"
#include "device/lab/SonarkLabDevice.h"
#include "liveview/LiveExchanges.h"
#include "liveview/LiveTexts.h"
#include "liveview/RcDlg.h"
#include "resources/StringTable.h"
#include "session/Connection.h"
#include "session/InstrumentJobs.h"

namespace {

// The data version of a Lab+'s objects; a project of an older one cannot take them.
const CVersion kLabPlusData(2, 0, 0, 0);

}  // namespace

void CRcDlg::Open(bool diagnostics)
{
    if (IsLinkBusy()) return;
    diagnostics_ = diagnostics;
    diagnosticsText_->setVisible(diagnostics_);
    StopSteps();
    StartLinkStep(NLinkWork::open, OpenStep());
}

void CRcDlg::StartLinkStep(NLinkWork work, CTask<> step)
{
    linkWork_ = work;
    StartStep(std::move(step));
    UpdateControls();
    Q_EMIT stateChanged();
}

void CRcDlg::LinkWorkEnded(NLinkWork ended)
{
    if (ended == NLinkWork::open) Q_EMIT openFinished(opened_);
    // A show that came while the link was set back goes on now.
    if (std::exchange(showQueued_, false) && isVisible()) return StartShow();
    if (ended == NLinkWork::show && isVisible()) settingsTimer_.start();
    UpdateControls();
    if (QPushButton* button = std::exchange(focusAfterLink_, nullptr)) button->setFocus();
    Q_EMIT stateChanged();
}

CTask<bool> CRcDlg::ConnectStep()
{
    connection_.AdoptSearchResults();
    if (Device::CZvDevice* device = connection_.GetDevice()) {
        auto probe = jobs_->Run([device](CCancelToken& cancel) { return ProbeJob(*device, cancel); });
        const bool alive = co_await probe;
        if (alive) co_return true;
        connection_.DropLost();
    }
    co_return connection_.ConnectNew(false);
}

CTask<> CRcDlg::OpenStep()
{
    const bool projectLoaded = doc_.Objects().GetCount() > 0 || !doc_.GetPath().empty();
    const CVersion projectVersion = doc_.GetDataVersion();
    auto connect = ConnectStep();
    const bool connected = co_await connect;
    Device::CSonarkLabDevice* lab = connected ? Lab() : nullptr;
    if (!lab) co_return;
    auto read = jobs_->Run([lab](CCancelToken& cancel) { return ReadSettingsExchange(*lab, cancel); });
    const std::optional<TSonarkSettings> record = co_await read;
    if (!record) co_return;
    settings_ = *record;
    if (lab->IsLabPlus()) {
        if (projectLoaded && projectVersion < kLabPlusData) {
            ui_.ShowMessage(Strings::Load(LiveText::structureMismatch), NMessageKind::Warning);
            co_return;
        }
        doc_.SetDataVersion(kLabPlusData);
        auto curves = jobs_->Run([lab](CCancelToken& cancel) { return ReadCurveSlotsJob(*lab, cancel); });
        const SCurveSlotsRead slots = co_await curves;
        if (slots.result != NCurveTransfer::done) co_return;
        doc_.KeepInstrumentCurves(slots.curves);
    }
    firmware_ = lab->GetFirmwareVersion();
    sentSettings_ = settings_;
    linkOk_ = true;
    diagnosticsText_->clear();
    filling_ = true;
    FillAmplitudeList();
    FillGainList();
    RefreshControls(true);
    filling_ = false;
    stopRequested_ = true;
    opened_ = true;
}

void CRcDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window coming back from the task bar changes nothing.
    if (event->spontaneous()) return;
    Place();
    if (!opened_) return;
    // The link is being set back after a hide: the show waits for it.
    if (linkWork_ == NLinkWork::hide) {
        showQueued_ = true;
        UpdateControls();
        return;
    }
    StartShow();
}

void CRcDlg::StartShow()
{
    StopSteps();
    StartLinkStep(NLinkWork::show, ShowStep());
}

CTask<> CRcDlg::ShowStep()
{
    auto connect = ConnectStep();
    co_await connect;
    Device::CSonarkLabDevice* lab = Lab();
    if (!lab) co_return;
    filling_ = true;
    FillGainList();
    filling_ = false;
    Q_EMIT reconnected();
    auto read = jobs_->Run([lab](CCancelToken& cancel) { return ReadSettingsExchange(*lab, cancel); });
    const std::optional<TSonarkSettings> record = co_await read;
    // A change the user made meanwhile is sent next instead.
    if (record && !settingsPending_) {
        settings_ = *record;
        sentSettings_ = *record;
    }
    filling_ = true;
    RefreshControls(true);
    filling_ = false;
    linkRate_ = LiveRules::LinkRate(firmware_, forceDefaultSpeed_);
    auto speed = LinkSpeedStep(linkRate_);
    co_await speed;
}

CTask<> CRcDlg::LinkSpeedStep(int baud)
{
    Device::CSonarkLabDevice* lab = Lab();
    if (!lab || baud == Device::CSonarkLabDevice::GetCurrentLinkSpeed()) co_return;
    auto job = jobs_->Run([lab, baud](CCancelToken& cancel) { return LinkSpeedExchange(*lab, cancel, baud); });
    (void)co_await job;
}

void CRcDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window goes on measuring.
    if (event->spontaneous()) return;
    settingsTimer_.stop();
    const bool wasRunning = running_;
    runTimer_.stop();
    stopRequested_ = true;
    running_ = false;
    logging_ = false;
    if (wasRunning) doc_.liveActive = false;
    if (showQueued_) {
        // Shown and hidden again while the link is set back: that restore
        // is all the instrument is owed.
        showQueued_ = false;
    } else {
        StopSteps();
        hideLeavesRemote_ = wasRunning;
        if (Lab()) StartLinkStep(NLinkWork::hide, HideStep(wasRunning));
    }
    UpdateControls();
    Q_EMIT stateChanged();
}

CTask<> CRcDlg::HideStep(bool leaveRemote)
{
    Device::CSonarkLabDevice* lab = Lab();
    if (!lab) co_return;
    auto job = jobs_->Run(
        [lab, leaveRemote](CCancelToken& cancel) { LeaveLinkExchange(*lab, cancel, leaveRemote); return true; });
    (void)co_await job;
}
