/*
 * Runs the lease protocol and the connection steps of one instrument on the user-interface thread.
 * Each request is decided from the current holder and whether the worker is quiet (Decide). A
 * request that must wait parks as a CTurn in waiters_. Release, the worker's quiet callback and
 * CancelWaits wake the parked turns through a posted call, and each one then looks again. Leases
 * hand their exchanges to the owner's CJobRunner, wrapped so that the link rate is noted after
 * every job. A driver that goes is handed to the worker by Dispose, behind the jobs that may still
 * use it, and alive_ keeps posted calls from touching a destroyed instrument.
 */
#include "session/Instrument.h"

#include <algorithm>
#include <coroutine>

#include "base/CancelToken.h"
#include "device/lab/LinkRate.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/search/SearchWaiter.h"
#include "resources/StringIds.h"
#include "session/InstrumentFirmwareCheck.h"
#include "session/InstrumentJobs.h"
#include "session/UiQueue.h"
#include "streamio/FileException.h"

namespace {

// Only a CSonarkLabDevice adds the identity table, firmware version and lab-plus flag; for any
// other driver the type name is its display name.
SInstrumentInfo InfoOf(Device::CZvDevice& device)
{
    SInstrumentInfo info;
    info.portName = device.GetPortName();
    info.infoText = device.GetInfoText();
    info.serialNumber = device.GetSerialNumber();
    auto* lab = dynamic_cast<Device::CSonarkLabDevice*>(&device);
    if (!lab) {
        info.typeName = device.GetDisplayName();
        return info;
    }
    const Device::TIdentity& id = lab->GetIdentity();
    info.typeName = id[itDeviceName];
    info.firmwareText = id[itSoftwareVersion];
    info.firmware = lab->GetFirmwareVersion();
    info.hardwareRevision = id[itHardwareRevision];
    info.signature = id[itSignature];
    info.extra = id[itExtra];
    info.labPlus = lab->IsLabPlus();
    return info;
}

}  // namespace

// --- the lease ------------------------------------------------------------------------

CInstrumentLease::CInstrumentLease(CInstrumentLease&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), holder_(std::exchange(other.holder_, NLeaseHolder::none))
{
}

// This lease's own hold is released before it takes the other's. The other is left with a null
// owner and holder none, so its destructor releases nothing.
CInstrumentLease& CInstrumentLease::operator=(CInstrumentLease&& other) noexcept
{
    if (this != &other) {
        Release();
        owner_ = std::exchange(other.owner_, nullptr);
        holder_ = std::exchange(other.holder_, NLeaseHolder::none);
    }
    return *this;
}

// Both fields are cleared before the owner is called, so a second Release, or the destructor after
// a move, does nothing.
void CInstrumentLease::Release()
{
    if (CInstrument* owner = std::exchange(owner_, nullptr)) owner->Release(std::exchange(holder_, NLeaseHolder::none));
}

// Only a live run's lease narrows. Afterwards lease and owner both record liveStep, so Decide
// answers a flow with wait instead of refuse.
void CInstrumentLease::Narrow()
{
    if (!owner_ || holder_ != NLeaseHolder::liveRun) return;
    holder_ = NLeaseHolder::liveStep;
    owner_->holder_ = NLeaseHolder::liveStep;
    owner_->Changed();
}

Device::CZvDevice* CInstrumentLease::Device() const
{
    return owner_ ? owner_->connection_.GetDevice() : nullptr;
}

Device::CSonarkLabDevice* CInstrumentLease::Lab() const
{
    return owner_ ? owner_->connection_.GetLab() : nullptr;
}

bool CInstrumentLease::IsCancelled() const
{
    return owner_ && owner_->jobs_.IsCancelled();
}

CTask<bool> CInstrumentLease::Connect(bool silent)
{
    return owner_->ConnectNow(silent);
}

CTask<std::optional<Update::SFirmwareTarget>> CInstrumentLease::ReadFirmwareTarget()
{
    return owner_->ReadFirmwareTargetNow();
}

// A baud of 0 means 115200, and when the noted rate already matches, no job runs. The new rate
// itself is recorded by NoteLink through Wrap, not here.
CTask<bool> CInstrumentLease::SetLinkSpeed(int baud)
{
    Device::CSonarkLabDevice* lab = Lab();
    if (!lab) co_return false;
    if (baud == 0) baud = Device::kDefaultLinkSpeed;
    if (owner_->linkRate_ == baud) co_return true;
    // The job captures what it uses by value, since the awaiting coroutine may be gone before the
    // worker runs it. The scope ties the driver's waits to this job's token.
    auto job = Run([lab, baud](CCancelToken& cancel) {
        Device::CZvDevice::CCancelScope scope(*lab, cancel);
        try {
            return lab->SetLinkSpeed(baud);
        } catch (const StreamIO::CFileException&) {
            return false;  // a port that went away
        }
    });
    co_return co_await job;
}

CTask<bool> CInstrumentLease::SetRemote(bool enter)
{
    Device::CSonarkLabDevice* lab = Lab();
    if (!lab) co_return false;
    // The job writes the owner's atomic remote flag from the worker, and only when the instrument
    // accepted the change.
    auto job = Run([lab, enter, remote = &owner_->remote_](CCancelToken& cancel) {
        Device::CZvDevice::CCancelScope scope(*lab, cancel);
        try {
            const bool ok = enter ? lab->EnterRemoteMode() : lab->LeaveRemoteMode();
            if (ok) *remote = enter;
            return ok;
        } catch (const StreamIO::CFileException&) {
            return false;  // a port that went away: as after a refusal
        }
    });
    co_return co_await job;
}

// Finished search results are adopted first, so the goodbye goes to the current driver. The job's
// outcome is ignored: remote mode counts as left and the driver goes either way.
CTask<bool> CInstrumentLease::LetGo(bool defaultSpeed)
{
    owner_->connection_.AdoptSearchResults();
    Device::CZvDevice* device = Device();
    if (!device) co_return false;
    auto job = Run([device, defaultSpeed](CCancelToken& cancel) {
        LetGoJob(*device, cancel, defaultSpeed);
        return true;
    });
    co_await job;
    owner_->remote_ = false;
    // The goodbye is said (or the instrument is gone): the driver goes
    // without another word, as a lost one does.
    owner_->DropLost();
    co_return true;
}

void CInstrumentLease::DropLost()
{
    if (owner_) owner_->DropLost();
}

// With goodbye true, Dispose queues the goodbye on the worker behind its jobs. Clearing info_
// makes IsConnected false at once.
void CInstrumentLease::Disconnect()
{
    if (!owner_) return;
    owner_->Dispose(owner_->connection_.Release(false), true);
    owner_->info_.reset();
    owner_->Changed();
}

// --- waiting for a turn ------------------------------------------------------------------

class CInstrument::CTurn {
public:
    // Parks one coroutine in the owner's waiters_ until WakeWaiters resumes it. The destructor
    // erases it from the list, so a turn that ends, woken or not, leaves no pointer behind.
    CTurn(CInstrument& owner, NLeaseHolder asker, std::uint64_t request)
        : owner_(owner), asker_(asker), request_(request)
    {
    }
    ~CTurn() { std::erase(owner_.waiters_, this); }
    CTurn(const CTurn&) = delete;
    CTurn& operator=(const CTurn&) = delete;

    bool await_ready() const noexcept { return false; }
    // The handle is stored before the turn is listed, so a resume always finds it.
    void await_suspend(std::coroutine_handle<> waiting)
    {
        handle_ = waiting;
        owner_.waiters_.push_back(this);
    }
    /// False when the asker's Cancel ended the wait.
    bool await_resume() const { return !cancelled_; }

    NLeaseHolder Asker() const { return asker_; }
    std::uint64_t Request() const { return request_; }
    void Cancel() { cancelled_ = true; }
    void Resume() { handle_.resume(); }

private:
    CInstrument& owner_;
    NLeaseHolder asker_;
    std::uint64_t request_;
    std::coroutine_handle<> handle_;
    bool cancelled_ = false;
};

// The turn's answer is ignored: a cancel only wakes it to look again. The loop ends once the
// worker is quiet, and ResetCancel then lets this lease's next jobs run.
CTask<> CInstrumentLease::Settle()
{
    while (!owner_->jobs_.IsQuiet()) {
        CInstrument::CTurn turn(*owner_, holder_, 0);
        (void)co_await turn;
    }
    owner_->jobs_.ResetCancel();
}

// --- the instrument ------------------------------------------------------------------------

CInstrument::CInstrument(IUiQueue& queue) : queue_(queue), linkRate_(Device::kDefaultLinkSpeed), jobs_(queue)
{
    // A driver the connection drops by itself goes without a goodbye.
    connection_.SetDisposer([this](std::unique_ptr<Device::CZvDevice> device) { Dispose(std::move(device), false); });
    // A grant needs a quiet worker, so quiet wakes the waiters.
    jobs_.SetQuiet([this] {
        WakeWaiters();
        Changed();
    });
}

// Set first, so every call posted earlier skips its work once it runs.
CInstrument::~CInstrument()
{
    *alive_ = false;
    jobs_.Shutdown();
    // A driver let go from here on is no longer handed to the stopped worker.
    connection_.SetDisposer(nullptr);
    if (jobs_.TakeTailStopped()) {
        // A restore cut short may leave the instrument sending, or at the
        // fast rate: a goodbye would only wait for it.
        connection_.DropLost();
        return;
    }
    // The worker has stopped: the goodbye is said here, the last exchange
    // of this connection. The link goes back to 115200 first.
    if (Device::CSonarkLabDevice* lab = connection_.GetLab(); lab && linkRate_ != Device::kDefaultLinkSpeed) {
        // A token that is never cancelled: the goodbye on this thread runs to its end. It is said
        // only when the link is not at 115200.
        CCancelToken never;
        LetGoJob(*lab, never, true);
        connection_.DropLost();
    }
}

std::optional<std::u16string> CInstrument::Name() const
{
    if (!info_) return std::nullopt;
    return info_->typeName;
}

int CInstrument::RefusalText(NLeaseEnd end)
{
    switch (end) {
    case NLeaseEnd::refusedLiveRun: return StringId::liveRunRefusal;
    case NLeaseEnd::refusedFlow: return StringId::flowRefusal;
    default: return 0;
    }
}

void CInstrument::AddObserver(const void* key, std::function<void()> changed)
{
    observers_.emplace_back(key, std::move(changed));
}

void CInstrument::RemoveObserver(const void* key)
{
    std::erase_if(observers_, [key](const auto& entry) { return entry.first == key; });
}

// The loop runs over a copy and calls an observer only while its key is still registered, so one
// removed earlier in the round is skipped.
void CInstrument::Changed()
{
    // An observer may remove itself (or another) while told.
    const auto observers = observers_;
    for (const auto& [key, call] : observers) {
        if (std::any_of(observers_.begin(), observers_.end(), [key = key](const auto& e) { return e.first == key; }))
            call();
    }
}

// For example, a live run asking while a flow holds the instrument is refused, and a live step
// asking then waits. A free instrument is granted only when the worker is quiet.
CInstrument::NDecision CInstrument::Decide(NLeaseHolder asker) const
{
    switch (holder_) {
    case NLeaseHolder::none: return jobs_.IsQuiet() ? NDecision::grant : NDecision::wait;
    case NLeaseHolder::flow: return asker == NLeaseHolder::liveRun ? NDecision::refuse : NDecision::wait;
    case NLeaseHolder::liveStep: return NDecision::wait;
    case NLeaseHolder::liveRun: return NDecision::refuse;
    }
    return NDecision::refuse;
}

CTask<SLeaseRequest> CInstrument::Acquire(NLeaseHolder holder)
{
    // The number is taken once, before the loop, so every retry keeps it and a later Cancel
    // compares against it.
    const std::uint64_t request = ++requestsMade_;
    for (;;) {
        switch (Decide(holder)) {
        case NDecision::grant: {
            SLeaseRequest granted{NLeaseEnd::granted, Grant(holder)};
            co_return granted;
        }
        case NDecision::refuse:
            // The reason follows the current holder: refusedLiveRun while a live run holds the
            // instrument, refusedFlow otherwise (a live run asking during a flow).
            co_return SLeaseRequest{holder_ == NLeaseHolder::liveRun ? NLeaseEnd::refusedLiveRun
                                                                      : NLeaseEnd::refusedFlow,
                                    {}};
        case NDecision::wait: break;
        }
        // A command that waits (for a link restore, or for the live view's
        // step) says so; the live view's own short waits do not.
        const bool told = holder == NLeaseHolder::flow || jobs_.IsTailBusy();
        // linkWaiting_ makes sure the waiting stretch is told only once. It is told false when the
        // wait was cancelled or the next decision is no longer wait.
        if (told && !linkWaiting_ && linkWait_) {
            linkWaiting_ = true;
            linkWait_(true);
        }
        CTurn turn(*this, holder, request);
        const bool going = co_await turn;
        if (linkWaiting_ && (!going || Decide(holder) != NDecision::wait)) {
            linkWaiting_ = false;
            if (linkWait_) linkWait_(false);
        }
        if (!going) co_return SLeaseRequest{NLeaseEnd::cancelled, {}};
    }
}

// Unlike Decide, this never waits: it grants only when there is no holder and the worker is quiet,
// and otherwise returns an empty lease.
CInstrumentLease CInstrument::TryAcquire(NLeaseHolder holder)
{
    if (holder_ != NLeaseHolder::none || !jobs_.IsQuiet()) return {};
    return Grant(holder);
}

CInstrumentLease CInstrument::Grant(NLeaseHolder holder)
{
    holder_ = holder;
    // Clears the previous holder's cancel, so it does not stop the new holder's jobs.
    jobs_.ResetCancel();
    // A restore that was given up leaves an instrument that may still send
    // or sit at the fast rate: it is let go without a word.
    if (jobs_.TakeTailStopped()) DropLost();
    Changed();
    return CInstrumentLease(*this, holder);
}

void CInstrument::Release(NLeaseHolder holder)
{
    // A release from a holder that is no longer current is ignored.
    if (holder_ != holder) return;
    holder_ = NLeaseHolder::none;
    WakeWaiters();
    Changed();
}

void CInstrument::Cancel(NLeaseHolder holder)
{
    // Read before posting, so a request made after this call keeps waiting even if the posted
    // cancel runs later. The running job is cancelled at once, from any thread.
    const std::uint64_t lastRequest = requestsMade_;
    if (holder_ == holder) jobs_.Cancel();
    queue_.Post([this, holder, lastRequest, alive = alive_] {
        if (*alive) CancelWaits(holder, lastRequest);
    });
}

// Example: with lastRequest 5, the holder's turns numbered 3 and 5 end as cancelled, while 6 and
// the turns of other askers keep waiting.
void CInstrument::CancelWaits(NLeaseHolder holder, std::uint64_t lastRequest)
{
    bool any = false;
    for (CTurn* turn : waiters_) {
        if (turn->Asker() != holder || turn->Request() > lastRequest) continue;
        turn->Cancel();
        any = true;
    }
    if (any) WakeWaiters();
}

void CInstrument::WakeWaiters()
{
    queue_.Post([this, alive = alive_] {
        if (!*alive) return;
        // Each looks again in order; one that must wait on queues behind
        // those that were already waiting.
        for (std::size_t n = waiters_.size(); n > 0 && !waiters_.empty(); --n) {
            CTurn* turn = waiters_.front();
            waiters_.erase(waiters_.begin());
            turn->Resume();
        }
    });
}

// Runs on the worker after each wrapped job, from Wrap's destructor, even when the job throws.
// linkRate_ is atomic for that reason.
void CInstrument::NoteLink()
{
    if (const Device::CSonarkLabDevice* lab = connection_.GetLab()) linkRate_ = lab->LinkSpeed();
}

void CInstrument::TakeInfo()
{
    Device::CZvDevice* device = connection_.GetDevice();
    if (device) info_ = InfoOf(*device);
    else info_.reset();
}

// A later driver starts at 115200 and outside remote mode. The shared_ptr lets the copyable
// callable hold the driver, and Detach keeps it alive behind the queued jobs.
void CInstrument::Dispose(std::unique_ptr<Device::CZvDevice> device, bool goodbye)
{
    if (!device) return;
    linkRate_ = Device::kDefaultLinkSpeed;
    remote_ = false;
    std::shared_ptr<Device::CZvDevice> gone(std::move(device));
    jobs_.Detach([gone, goodbye] {
        if (!goodbye) return;
        CCancelToken never;
        LetGoJob(*gone, never, false);
    });
}

void CInstrument::DropLost()
{
    Dispose(connection_.Release(false), false);
    connection_.NoteLost();
    info_.reset();
    Changed();
}

CTask<bool> CInstrument::Connect()
{
    auto request = Acquire(NLeaseHolder::flow);
    SLeaseRequest got = co_await request;
    if (got.end != NLeaseEnd::granted) co_return false;
    auto connect = ConnectNow(false);
    co_return co_await connect;
}

// Does nothing while any lease holds the instrument.
void CInstrument::Forget()
{
    if (holder_ == NLeaseHolder::none) DropLost();
}

CTask<bool> CInstrument::ConnectNow(bool silent)
{
    connection_.AdoptSearchResults();
    if (Device::CZvDevice* device = connection_.GetDevice()) {
        // The probe is wrapped, so the link rate is noted afterwards.
        auto probe = jobs_.Run(Wrap([device](CCancelToken& cancel) { return ProbeJob(*device, cancel); }));
        const bool alive = co_await probe;
        if (alive) {
            TakeInfo();
            co_return true;
        }
        // A probe that failed because of a cancel keeps the driver, and the call returns false.
        if (jobs_.IsCancelled()) co_return false;
        DropLost();
    }
    bool connected = false;
    if (silent) {
        auto search = SearchSilently();
        connected = co_await search;
    } else {
        // Through the wizard. A firmware check that is owed is started with the target read as a
        // job, which may be nothing.
        connected = connection_.ConnectNew(false);
        if (connected && connection_.IsFirmwareCheckOwed()) {
            auto read = ReadFirmwareTargetNow();
            connection_.StartFirmwareCheck(co_await read);
        }
    }
    TakeInfo();
    Changed();
    co_return connected;
}

// A port that goes away during the read gives nothing, so no check follows.
CTask<std::optional<Update::SFirmwareTarget>> CInstrument::ReadFirmwareTargetNow()
{
    Device::CZvDevice* device = connection_.GetDevice();
    if (!device) co_return std::nullopt;
    auto job = jobs_.Run(Wrap([device](CCancelToken& cancel) -> std::optional<Update::SFirmwareTarget> {
        Device::CZvDevice::CCancelScope scope(*device, cancel);
        try {
            return ReadFirmwareTarget(*device);
        } catch (const StreamIO::CFileException&) {
            return std::nullopt;  // a port that went away: no check
        }
    }));
    co_return co_await job;
}

CTask<bool> CInstrument::SearchSilently()
{
    connection_.AdoptSearchResults();
    if (connection_.GetDevice()) co_return true;
    const std::shared_ptr<Device::CSearchWaiter> search = connection_.StartSilentSearch();
    if (!search) co_return false;
    // The search may take its whole wait: the window stays usable meanwhile.
    const std::chrono::milliseconds wait = connection_.SilentWait();
    // The wait runs on the worker under the job's token. Its answer is ignored: success means that
    // adopting the results produced a driver.
    auto found = jobs_.Run([search, wait](CCancelToken& cancel) {
        return CSonarkConnection::WaitForFind(*search, wait, cancel);
    });
    (void)co_await found;
    connection_.AdoptSearchResults();
    co_return connection_.GetDevice() != nullptr;
}
