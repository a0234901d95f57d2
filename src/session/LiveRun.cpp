// The live run's steps and its link work: opening, showing and hiding. Each
// is a step whose exchanges run as jobs on the instrument's worker, so the
// window stays free while the instrument answers, is searched for or times
// out; what they change in the document happens here, on the
// user-interface thread, between the jobs.
#include "session/LiveRun.h"

#include <exception>
#include <utility>

#include "data/SonarkDoc.h"
#include "device/lab/LinkRate.h"
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/InstrumentJobs.h"
#include "session/LiveRules.h"
#include "session/SettingsJobs.h"

namespace {

// The data version of a Lab+'s objects; a project of an older one cannot take them.
const CVersion kLabPlusData(2, 0, 0, 0);

}  // namespace

CLiveRun::CLiveRun(CInstrument& instrument, CSonarkDoc& doc, IDocumentUi& ui, IUiQueue& queue)
    : instrument_(instrument), doc_(doc), ui_(ui), queue_(queue), settingsTimer_(queue, [this] { SettingsTick(); }),
      runTimer_(queue, [this] { RunTick(); })
{
    instrument_.AddObserver(this, [this] { StateChanged(); });
}

// What the strip still owes the instrument (remote mode left, the link back
// at 115200) is said by the instrument's own end, which comes right after
// and stops the worker first: here the step is only dropped.
CLiveRun::~CLiveRun()
{
    *alive_ = false;
    instrument_.RemoveObserver(this);
    settingsTimer_.Stop();
    runTimer_.Stop();
    if (step_) {
        instrument_.Cancel(runLease_ ? NLeaseHolder::liveRun : NLeaseHolder::liveStep);
        step_.reset();
    }
}

bool CLiveRun::IsLabPlus() const
{
    return instrument_.Info() && instrument_.Info()->labPlus;
}

bool CLiveRun::CanStart() const
{
    // A settings exchange of the strip's own may run: the start follows it.
    const NLeaseHolder holder = instrument_.Holder();
    const bool free = holder == NLeaseHolder::none || (holder == NLeaseHolder::liveStep && stepLease_);
    return opened_ && shown_ && stopRequested_ && !running_ && !IsLinkBusy() && free && !instrument_.IsLinkRestoring();
}

void CLiveRun::StateChanged()
{
    if (view_) view_->LiveStateChanged();
}

void CLiveRun::StartStep(CTask<> step, NLinkWork work)
{
    if (work != NLinkWork::none) linkWork_ = work;
    step_.emplace(std::move(step));
    // The step calls back from its last line: it is taken apart from the
    // event loop, never from inside itself.
    step_->Start([this, alive = alive_] {
        queue_.Post([this, alive] {
            if (*alive) FinishStep();
        });
    });
    // Told last: what the view does on hearing it (hiding the strip, say)
    // may already replace this step.
    StateChanged();
}

void CLiveRun::FinishStep()
{
    if (!step_ || !step_->IsDone()) return;
    try {
        step_->Result();
    } catch (const std::exception&) {
        // A failed exchange counts as a lost link; the next reading checks it.
        linkOk_ = false;
    }
    step_.reset();
    stepLease_.Release();
    if (linkWork_ != NLinkWork::none) LinkWorkEnded(std::exchange(linkWork_, NLinkWork::none));
    if (!step_ && pendingStart_) Start(*std::exchange(pendingStart_, std::nullopt));
    StateChanged();
}

void CLiveRun::StopSteps()
{
    pendingStart_.reset();
    if (!step_) return;
    instrument_.Cancel(runLease_ ? NLeaseHolder::liveRun : NLeaseHolder::liveStep);
    step_.reset();
    linkWork_ = NLinkWork::none;
}

void CLiveRun::NarrowRunLease()
{
    if (!runLease_) return;
    runLease_.Narrow();
    stepLease_ = std::move(runLease_);
}

CTask<bool> CLiveRun::BorrowStep()
{
    if (CInstrumentLease& lease = Lease()) {
        // Held across a dropped step: its job ends first.
        auto settle = lease.Settle();
        co_await settle;
        co_return true;
    }
    auto request = instrument_.Acquire(NLeaseHolder::liveStep);
    SLeaseRequest got = co_await request;
    if (got.end != NLeaseEnd::granted) co_return false;
    stepLease_ = std::move(got.lease);
    co_return true;
}

CTask<bool> CLiveRun::Connect(bool silent)
{
    auto connect = Lease().Connect(silent);
    const bool connected = co_await connect;
    if (connected && view_) view_->LiveInstrumentChanged();
    co_return connected;
}

// --- opening ---------------------------------------------------------------------------

void CLiveRun::Open()
{
    if (IsLinkBusy()) return;
    StopSteps();
    StartStep(OpenStep(), NLinkWork::open);
}

CTask<> CLiveRun::OpenStep()
{
    const bool projectLoaded = doc_.Objects().GetCount() > 0 || !doc_.GetPath().empty();
    const CVersion projectVersion = doc_.GetDataVersion();
    auto borrow = BorrowStep();
    if (!co_await borrow) co_return;
    auto connect = Connect(false);
    const bool connected = co_await connect;
    Device::CSonarkLabDevice* lab = connected ? Lease().Lab() : nullptr;
    if (!lab) co_return;
    auto read = Lease().Run([lab](CCancelToken& cancel) { return ReadSettingsJob(*lab, cancel); });
    const SSettingsRead record = co_await read;
    if (record.end != NJobEnd::done) co_return;
    settings_ = record.settings;
    if (IsLabPlus()) {
        if (projectLoaded && projectVersion < kLabPlusData) {
            ui_.ShowMessage(Strings::Load(StringId::structureMismatch), NMessageKind::Warning);
            co_return;
        }
        doc_.SetDataVersion(kLabPlusData);
        auto curves = Lease().Run([lab](CCancelToken& cancel) { return ReadCurveSlotsJob(*lab, cancel); });
        const SCurveSlotsRead slots = co_await curves;
        if (slots.result != NCurveTransfer::done) co_return;
        doc_.KeepInstrumentCurves(slots.curves);
    }
    firmware_ = instrument_.Info() ? instrument_.Info()->firmware : CVersion();
    const TSonarkSettings before = sentSettings_;
    sentSettings_ = settings_;
    linkOk_ = true;
    stopRequested_ = true;
    opened_ = true;
    Refresh(before, true);
}

void CLiveRun::LinkWorkEnded(NLinkWork ended)
{
    if (ended == NLinkWork::open && view_) view_->LiveOpened(opened_);
    // A show that came while the link was set back goes on now.
    if (std::exchange(showQueued_, false) && shown_) return StartShow();
    if (ended == NLinkWork::show && shown_) settingsTimer_.Start(std::chrono::seconds(1));
}

// --- showing and hiding ------------------------------------------------------------------

void CLiveRun::Show(bool forceDefaultSpeed)
{
    shown_ = true;
    forceDefaultSpeed_ = forceDefaultSpeed;
    if (!opened_) return;
    // The link is being set back after a hide: the show waits for it.
    if (linkWork_ == NLinkWork::hide) {
        showQueued_ = true;
        StateChanged();
        return;
    }
    StartShow();
}

void CLiveRun::StartShow()
{
    StopSteps();
    StartStep(ShowStep(), NLinkWork::show);
}

CTask<> CLiveRun::ShowStep()
{
    auto borrow = BorrowStep();
    if (!co_await borrow) co_return;
    auto connect = Connect(false);
    co_await connect;
    Device::CSonarkLabDevice* lab = Lease().Lab();
    if (!lab) co_return;
    auto read = Lease().Run([lab](CCancelToken& cancel) { return ReadSettingsJob(*lab, cancel); });
    const SSettingsRead record = co_await read;
    // A change the user made meanwhile is sent next instead.
    const TSonarkSettings before = sentSettings_;
    if (record.end == NJobEnd::done && !settingsPending_) {
        settings_ = record.settings;
        sentSettings_ = record.settings;
    }
    Refresh(before, true);
    linkRate_ = LiveRules::LinkRate(firmware_, forceDefaultSpeed_);
    auto speed = EnsureLinkRate();
    co_await speed;
}

CTask<> CLiveRun::EnsureLinkRate()
{
    if (instrument_.LinkRate() == linkRate_ || !Lease().Lab()) co_return;
    auto speed = Lease().SetLinkSpeed(linkRate_);
    (void)co_await speed;
}

void CLiveRun::Hide()
{
    shown_ = false;
    settingsTimer_.Stop();
    runTimer_.Stop();
    const bool wasRunning = running_ || linkWork_ == NLinkWork::start || linkWork_ == NLinkWork::end;
    stopRequested_ = true;
    running_ = false;
    if (showQueued_) {
        // Shown and hidden again while the link is set back: that restore
        // is all the instrument is owed.
        showQueued_ = false;
    } else {
        // A run's start or end that is dropped here may have left remote
        // mode entered: the hide leaves it.
        const bool leaveRemote = wasRunning || (linkWork_ == NLinkWork::hide && hideOwesRemote_);
        StopSteps();
        NarrowRunLease();
        hideOwesRemote_ = leaveRemote;
        // Without an instrument nothing is owed: what a dropped step held goes.
        if (instrument_.IsConnected()) StartStep(HideStep(leaveRemote), NLinkWork::hide);
        else stepLease_.Release();
    }
    StateChanged();
}

CTask<> CLiveRun::HideStep(bool leaveRemote)
{
    auto borrow = BorrowStep();
    if (!co_await borrow) co_return;
    if (Lease().Lab()) {
        if (leaveRemote) {
            auto leave = Lease().SetRemote(false);
            (void)co_await leave;
        }
        auto speed = Lease().SetLinkSpeed(Device::kDefaultLinkSpeed);
        (void)co_await speed;
    }
}
