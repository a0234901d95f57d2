#pragma once
// CInstrument: the one owner of the instrument of one connection. It holds
// the driver (through the connection object), the one worker every
// exchange runs on, the link rate the port runs at and whether the
// instrument is in remote mode. Nobody else talks to the driver: the
// instrument flows, the live run and the command line borrow the
// instrument through a lease (CInstrumentLease) and run their exchanges
// as jobs through it.
//
// One holder at a time. What a request gets, by who holds the instrument:
//
//   asked by \ held by   free     flow        live step   live run
//   flow                 granted  waits       waits       refused
//   live step            granted  waits       waits       refused
//   live run             granted  refused     waits       refused
//
// A flow is one instrument command (download, delete, ...); a live step is
// one short exchange of the live view (opening, showing, hiding, reading
// the settings); a live run holds the instrument from its start until it
// ends, when its lease narrows to a step's for the goodbye (remote mode
// left, the link set back), so that a command waits for that. A download never runs inside a live run, nor a live
// run inside a download: the later one is refused, and its owner tells the
// user (RefusalText). Every grant also waits until the worker is quiet: a
// link restore after a cancelled fast transfer, and a job whose flow went
// away, end first (the first is told through SetLinkWait).
//
// The link rate and remote mode are the instrument's facts and live here,
// for this connection only: a new driver starts at 115200, and the search
// finds an instrument left at another rate.
//
// User-interface thread, unless a function says otherwise. Jobs run on the
// worker with the driver the lease shows; they capture what they use by
// value, as the flow that awaits one may go away before it ends.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Version.h"
#include "session/Connection.h"
#include "session/JobRunner.h"
#include "session/Task.h"

class IUiQueue;

namespace Device {
class CSonarkLabDevice;
class CZvDevice;
}

/// Who holds, or asks for, the instrument.
enum class NLeaseHolder { none, flow, liveStep, liveRun };

/// How a request for the instrument ended.
enum class NLeaseEnd {
    granted,
    refusedLiveRun,  // a live run measures: stop it first
    refusedFlow,     // an instrument command runs: wait for its end
    cancelled,       // the requester's Cancel came while it waited
};

/// The identity of the connected instrument as values, for front ends.
struct SInstrumentInfo {
    std::u16string typeName;
    std::u16string firmwareText;
    CVersion firmware;
    std::u16string serialNumber;
    std::u16string hardwareRevision;
    std::u16string signature;
    std::u16string extra;
    std::u16string portName;  // the driver's stream ("COM3")
    std::u16string infoText;  // the identity as the program shows it
    bool labPlus = false;
};

class CInstrument;

/// A borrowed instrument; released when destroyed. Move-only.
class CInstrumentLease {
public:
    CInstrumentLease() = default;
    CInstrumentLease(CInstrumentLease&& other) noexcept;
    CInstrumentLease& operator=(CInstrumentLease&& other) noexcept;
    ~CInstrumentLease() { Release(); }
    CInstrumentLease(const CInstrumentLease&) = delete;
    CInstrumentLease& operator=(const CInstrumentLease&) = delete;

    explicit operator bool() const { return owner_ != nullptr; }
    NLeaseHolder Holder() const { return holder_; }
    void Release();
    /// A live run's lease that is kept for its last short step (remote mode
    /// left, the link set back): from now on a command waits for it
    /// instead of being refused.
    void Narrow();

    /// The connected driver, for the jobs of this lease; null when none.
    Device::CZvDevice* Device() const;
    Device::CSonarkLabDevice* Lab() const;

    /// Runs `job` (R(CCancelToken&)) on the worker; `co_await` the result.
    template <class Job>
    auto Run(Job job);
    /// The job with a tail owed to the instrument afterwards (CJobRunner).
    template <class Job>
    auto Run(Job job, CJobRunner::Tail tail);
    bool IsCancelled() const;
    /// Waits until a job of a flow that went away has ended on the worker,
    /// then lets this lease's next jobs run (its cancel is over).
    CTask<> Settle();

    /// A held instrument is probed on the worker and dropped when it no
    /// longer answers; then a new one is connected, silently (a search
    /// awaited on the worker) or through the wizard. True when one is held.
    CTask<bool> Connect(bool silent);
    /// What a firmware check needs to know of the held instrument
    /// (identity, signature, installed components), asked as a job.
    CTask<std::optional<Update::SFirmwareTarget>> ReadFirmwareTarget();
    /// The instrument and the port at `baud` (0: 115200), as a job; true
    /// when the link runs at that rate afterwards.
    CTask<bool> SetLinkSpeed(int baud);
    /// Remote mode entered or left, as a job; false when the instrument did
    /// not take it (or is gone).
    CTask<bool> SetRemote(bool enter);
    /// The goodbye as a job (the link back to 115200 when `defaultSpeed`,
    /// remote mode left, the remote time-out off), then the driver goes.
    /// False when no instrument was held.
    CTask<bool> LetGo(bool defaultSpeed);
    /// The held instrument no longer answers: it goes without a word.
    void DropLost();
    /// It goes with a goodbye on the worker (not by the user).
    void Disconnect();

private:
    friend class CInstrument;
    CInstrumentLease(CInstrument& owner, NLeaseHolder holder) : owner_(&owner), holder_(holder) {}
    CInstrument* owner_ = nullptr;
    NLeaseHolder holder_ = NLeaseHolder::none;
};

/// What a request brought: the lease when granted.
struct SLeaseRequest {
    NLeaseEnd end = NLeaseEnd::cancelled;
    CInstrumentLease lease;
};

class CInstrument {
public:
    explicit CInstrument(IUiQueue& queue);
    /// Stops the worker; then the instrument is let go: with its goodbye
    /// (the link back to 115200 when it is not there, remote mode left),
    /// or without a word when a link restore was given up.
    ~CInstrument();
    CInstrument(const CInstrument&) = delete;
    CInstrument& operator=(const CInstrument&) = delete;

    // --- set-up by the front end --------------------------------------------------------
    /// The interactive connection; not owned, may be null.
    void SetWizard(IConnectWizard* wizard) { connection_.SetWizard(wizard); }
    void SetSilentWait(std::chrono::milliseconds wait) { connection_.SetSilentWait(wait); }
    void SetFirmwareCheckFactory(FirmwareCheckFactory factory) { connection_.SetFirmwareCheckFactory(std::move(factory)); }
    /// Called whenever a fact below changed (holder, connection, link rate).
    void AddObserver(const void* key, std::function<void()> changed);
    void RemoveObserver(const void* key);
    /// Called with true when a command (or any request, for a link
    /// restore) starts to wait for the instrument, with false when it goes on.
    void SetLinkWait(std::function<void(bool waiting)> call) { linkWait_ = std::move(call); }

    // --- facts ----------------------------------------------------------------------------
    bool IsConnected() const { return info_.has_value(); }
    /// The connected instrument's identity (taken when it was connected).
    const std::optional<SInstrumentInfo>& Info() const { return info_; }
    /// The type name of the connected instrument; nothing when none.
    std::optional<std::u16string> Name() const;
    NLeaseHolder Holder() const { return holder_; }
    /// The rate the port runs at (115200 between transfers). Any thread.
    int LinkRate() const { return linkRate_; }
    /// Remote mode was entered here and not yet left. Any thread.
    bool IsRemote() const { return remote_; }
    /// A link restore after a cancelled transfer still runs.
    bool IsLinkRestoring() const { return jobs_.IsTailBusy(); }
    /// Something holds the instrument or the worker still works.
    bool IsBusy() const { return holder_ != NLeaseHolder::none || !jobs_.IsQuiet(); }
    /// A silent search started here has not ended.
    bool IsSearching() const { return connection_.IsSearching(); }
    /// The connection ended since the per-connection checks last ran.
    bool IsReconnected() const { return connection_.IsReconnected(); }
    void ClearReconnected() { connection_.ClearReconnected(); }
    /// The string that tells a refusal to the user (0: none to tell).
    static int RefusalText(NLeaseEnd end);
    /// The instrument's object counter was set back: the next live reading
    /// starts a new object. Told by the counter reset, taken by the reading.
    void NoteCounterReset() { counterReset_ = true; }
    bool IsCounterReset() const { return counterReset_; }
    void ClearCounterReset() { counterReset_ = false; }

    // --- leases ---------------------------------------------------------------------------
    /// Asks for the instrument (see the table above); waits while the table
    /// says so, until granted, refused or cancelled.
    CTask<SLeaseRequest> Acquire(NLeaseHolder holder);
    /// The instrument at once when it is free and the worker quiet.
    CInstrumentLease TryAcquire(NLeaseHolder holder);
    /// The holder's running job stops (when `holder` holds the instrument)
    /// and its requests waiting at the call end as cancelled; a request
    /// made afterwards is not touched, even when the call came from another
    /// thread and its end reaches the user-interface thread late. Any thread.
    void Cancel(NLeaseHolder holder);
    /// Borrows the instrument as a flow does and connects (a held one is
    /// probed; else the wizard); true when one is held afterwards.
    CTask<bool> Connect();
    /// Lets the held instrument go without a word (the command line after
    /// Ctrl+C: it may still be sending). Only while nothing holds it.
    void Forget();
    /// Gives up waiting for a link restore (the program closes): the worker
    /// stops reading at once, the instrument may stay at the fast rate, and
    /// the next grant lets it go without a word.
    void AbandonLinkRestore() { jobs_.StopTail(); }

private:
    friend class CInstrumentLease;
    class CTurn;

    enum class NDecision { grant, wait, refuse };
    NDecision Decide(NLeaseHolder asker) const;
    CInstrumentLease Grant(NLeaseHolder holder);
    void Release(NLeaseHolder holder);
    /// Lets the waiting requests look again (queued, in order).
    void WakeWaiters();
    /// Ends the waits of `holder`'s requests numbered up to `lastRequest`.
    void CancelWaits(NLeaseHolder holder, std::uint64_t lastRequest);
    void Changed();
    /// What the worker found after a job: the link rate of the held driver.
    void NoteLink();
    void TakeInfo();
    /// Hands a driver that goes to the worker, behind the jobs that may use it.
    void Dispose(std::unique_ptr<Device::CZvDevice> device, bool goodbye);
    CTask<bool> ConnectNow(bool silent);
    /// What the firmware check needs of the held instrument, asked on the worker.
    CTask<std::optional<Update::SFirmwareTarget>> ReadFirmwareTargetNow();
    CTask<bool> SearchSilently();
    void DropLost();

    template <class Job>
    auto Wrap(Job job)
    {
        return [this, job = std::move(job)](CCancelToken& cancel) mutable {
            struct SNote {
                CInstrument* owner;
                ~SNote() { owner->NoteLink(); }
            } note{this};
            return job(cancel);
        };
    }

    IUiQueue& queue_;
    CSonarkConnection connection_;
    std::optional<SInstrumentInfo> info_;
    std::atomic<NLeaseHolder> holder_{NLeaseHolder::none};
    std::atomic<int> linkRate_;
    std::atomic<bool> remote_{false};
    std::vector<CTurn*> waiters_;
    // Numbers the requests (Acquire) as they are made, so that a cancel
    // ends only those made before it.
    std::atomic<std::uint64_t> requestsMade_{0};
    std::vector<std::pair<const void*, std::function<void()>>> observers_;
    std::function<void(bool)> linkWait_;
    bool linkWaiting_ = false;
    bool counterReset_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last member: stopped first, so no job outlives what it reports to.
    CJobRunner jobs_;
};

template <class Job>
auto CInstrumentLease::Run(Job job)
{
    return owner_->jobs_.Run(owner_->Wrap(std::move(job)));
}

template <class Job>
auto CInstrumentLease::Run(Job job, CJobRunner::Tail tail)
{
    CJobRunner::Tail noted;
    if (tail) {
        noted = [owner = owner_, tail = std::move(tail)](CCancelToken& stop) {
            tail(stop);
            owner->NoteLink();
        };
    }
    return owner_->jobs_.Run(owner_->Wrap(std::move(job)), std::move(noted));
}
