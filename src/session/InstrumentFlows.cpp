#include "session/InstrumentFlows.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The progress positions of a download: the objects' transfer, then the
// curve slots; 1000 is reached only by a download that succeeded.
constexpr int kProgressStart = 50;
constexpr int kProgressObjectsEnd = 900;
constexpr int kProgressDone = 1000;

// Keeps the wait cursor for the length of a step.
class CBusy {
public:
    explicit CBusy(IDocumentUi& ui) : ui_(ui) { ui_.SetBusy(true); }
    ~CBusy() { ui_.SetBusy(false); }
    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    IDocumentUi& ui_;
};

}  // namespace

CInstrumentFlows::CInstrumentFlows(CInstrument& instrument, CSonarkDoc& doc, IDocumentUi& ui, IUiQueue& queue,
                                   IProgressUi* progress)
    : instrument_(instrument), doc_(doc), ui_(ui), queue_(queue), progress_(progress)
{
    doc_.SetInstrumentNameProvider([&instrument] { return instrument.Name(); });
}

CInstrumentFlows::~CInstrumentFlows()
{
    *alive_ = false;
    doc_.SetInstrumentNameProvider(nullptr);
}

void CInstrumentFlows::Message(int stringId, NMessageKind kind)
{
    ui_.ShowMessage(Strings::Load(stringId), kind);
}

Device::CSonarkLabDevice* CInstrumentFlows::Lab() const
{
    return lease_.Lab();
}

void CInstrumentFlows::ShowProgress(bool show)
{
    position_ = 0;
    if (progress_) progress_->ShowProgress(show);
}

void CInstrumentFlows::Progress(int permille)
{
    if (!progress_ || permille <= position_) return;
    position_ = permille;
    progress_->SetProgress(permille);
}

// A job's transfer percent as positions from..to, handed to the
// user-interface thread; each position once.
JobProgress CInstrumentFlows::TransferProgress(int from, int to)
{
    auto last = std::make_shared<std::atomic<int>>(-1);
    return [this, from, to, last](int percent) {
        const int permille = from + (to - from) * std::clamp(percent, 0, 100) / 100;
        if (last->exchange(permille) == permille) return;
        queue_.Post([this, alive = alive_, permille] {
            if (*alive) Progress(permille);
        });
    };
}

// A download's object count, handed to the user-interface thread.
JobObjectsArriving CInstrumentFlows::ObjectsArriving()
{
    return [this](int arrived, int expected) {
        queue_.Post([this, alive = alive_, arrived, expected] {
            if (*alive && progress_) progress_->SetObjectsArrived(arrived, expected);
        });
    };
}

CTask<bool> CInstrumentFlows::Borrow()
{
    auto request = instrument_.Acquire(NLeaseHolder::flow);
    SLeaseRequest got = co_await request;
    borrowEnd_ = got.end;
    if (got.end == NLeaseEnd::granted) {
        lease_ = std::move(got.lease);
        co_return true;
    }
    if (const int text = CInstrument::RefusalText(got.end)) Message(text, NMessageKind::Information);
    co_return false;
}

// A held instrument is probed on the worker; one that no longer answers is
// dropped, and then a new connection is made through the wizard.
CTask<bool> CInstrumentFlows::Connect()
{
    auto connect = lease_.Connect(false);
    co_return co_await connect;
}

CTask<Device::CSonarkLabDevice*> CInstrumentFlows::ConnectLab()
{
    auto connect = Connect();
    const bool connected = co_await connect;
    co_return connected ? Lab() : nullptr;
}

NFlowResult CInstrumentFlows::NotConnected() const
{
    return lease_.IsCancelled() ? NFlowResult::stopped : NFlowResult::notConnected;
}

// --- download ---------------------------------------------------------------------

// Replace mode asks its save question first but empties the project only
// once the instrument's objects are here: a download that fails or is
// stopped leaves the open project as it was.
CTask<NFlowResult> CInstrumentFlows::Download(bool append)
{
    if (busy_) co_return NFlowResult::busy;
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return NotBorrowed();
    NFlowResult result = NFlowResult::failed;
    for (;;) {
        auto download = DownloadObjects(append);
        result = co_await download;
        // An instrument that stopped answering: the one failure to tell,
        // and the offer to try again once the cable is back.
        if (!instrumentGone_ || !ui_.OfferRetry(Strings::Load(StringId::downloadInstrumentGone))) break;
    }
    // An instrument that went away has nothing more to be asked.
    if (result != NFlowResult::notConnected && result != NFlowResult::stopped && lease_.Device()) {
        auto check = InstrumentCheck(checkClock | checkStructureNoDownload);
        co_await check;
    }
    co_return result;
}

// On a Lab+ the curve slots are read as well. A download counts as done only
// when both the objects and the curves arrived: a failed object download is
// reported even when the curves came.
CTask<NFlowResult> CInstrumentFlows::DownloadObjects(bool append)
{
    lastDownloadKept_ = false;
    instrumentGone_ = false;
    auto connect = ConnectLab();
    Device::CSonarkLabDevice* lab = co_await connect;
    if (!lab) co_return NotConnected();
    CBusy busy(ui_);
    ShowProgress(true);
    Progress(kProgressStart);
    const bool extended = doc_.IsExtended();
    auto objects = RunAtTransferRate(lab, [lab, progress = TransferProgress(kProgressStart, kProgressObjectsEnd),
                                           arriving = ObjectsArriving()](CCancelToken& cancel) {
        return ReadObjectsJob(*lab, cancel, progress, arriving);
    });
    const SObjectsRead read = co_await objects;
    SCurveSlotsRead slots{NCurveTransfer::done, {}};
    if (extended && read.end != NJobEnd::cancelled) {
        auto curves = RunAtTransferRate(lab, [lab](CCancelToken& cancel) { return ReadCurveSlotsJob(*lab, cancel); });
        slots = co_await curves;
    }
    // What follows are questions and results: the progress window goes first.
    const bool arrived =
        read.end == NJobEnd::done && read.unreadObject == 0 && slots.result == NCurveTransfer::done;
    if (arrived) Progress(kProgressDone);
    ShowProgress(false);
    const bool stopped = read.end == NJobEnd::cancelled || slots.result == NCurveTransfer::cancelled;
    if (!arrived && !stopped) {
        // An instrument that stopped answering is the one cause to tell.
        auto probe = lease_.Run([lab](CCancelToken& cancel) { return ProbeJob(*lab, cancel); });
        if (!co_await probe) {
            lease_.DropLost();
            instrumentGone_ = true;
            co_return NFlowResult::failed;
        }
    }
    co_return TakeObjects(read, slots, append);
}

NFlowResult CInstrumentFlows::TakeObjects(const SObjectsRead& read, const SCurveSlotsRead& slots, bool append)
{
    if (read.end == NJobEnd::cancelled || slots.result == NCurveTransfer::cancelled) return NFlowResult::stopped;
    const NFlowResult curves = SlotOutcome(slots.result, StringId::slotsReadFailed);
    if (curves == NFlowResult::done) doc_.KeepInstrumentCurves(slots.curves);
    if (read.tooLarge) {
        ui_.ShowMessage(Text::Format(Strings::Load(StringId::downloadTooLarge),
                                     {static_cast<int>(Device::kDownloadCapacity)}),
                        NMessageKind::Error);
        return NFlowResult::failed;
    }
    if (read.end != NJobEnd::done || curves != NFlowResult::done) {
        Message(StringId::downloadFailed, NMessageKind::Error);
        return NFlowResult::failed;
    }
    if (read.objects.empty() && read.unreadObject == 0) {
        // Nothing arrived: the open project stays as it is.
        Message(StringId::noObjectsOnInstrument, NMessageKind::Information);
        return NFlowResult::noObjects;
    }
    // The save question comes only when something will replace the project.
    if (!append && !doc_.AskToSaveChanges()) return NFlowResult::cancelled;
    if (!append) doc_.Clear();
    if (doc_.IsExtended()) doc_.SetDataVersion(CVersion(2, 0, 0, 0));
    bool needRefresh = false;
    const bool taken = read.objects.empty() ||
                       doc_.AddObjects(read.objects, append ? amAppend : amReplace, true, false, needRefresh);
    if (!taken) return NFlowResult::cancelled;
    if (read.unreadObject > 0) {
        ui_.ShowMessage(Text::Format(Strings::Load(StringId::objectNotRead), {read.unreadObject}),
                        NMessageKind::Warning);
        return NFlowResult::incomplete;
    }
    // Every object the instrument reported is in the project now.
    lastDownloadKept_ = true;
    return NFlowResult::done;
}

// --- delete, counter, clock ---------------------------------------------------------------

CTask<NFlowResult> CInstrumentFlows::DeleteAll()
{
    if (busy_) co_return NFlowResult::busy;
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return NotBorrowed();
    auto deleting = DeleteAllObjects(true);
    co_return co_await deleting;
}

CTask<NFlowResult> CInstrumentFlows::DeleteAllObjects(bool ask)
{
    auto connect = Connect();
    const bool connected = co_await connect;
    Device::CSonarkLabDevice* lab = Lab();
    if (!connected || !lab) {
        if (lease_.IsCancelled()) co_return NFlowResult::stopped;
        Message(StringId::notConnected, NMessageKind::Information);
        co_return NFlowResult::notConnected;
    }
    if (ask && ui_.AskDestructive(Strings::Load(StringId::deleteAllQuestion)) != ynYes)
        co_return NFlowResult::cancelled;
    CBusy busy(ui_);
    auto job = RunAtTransferRate(lab, [lab](CCancelToken& cancel) { return DeleteAllJob(*lab, cancel); });
    const bool ok = co_await job;
    if (!ok && lease_.IsCancelled()) co_return NFlowResult::stopped;
    Message(ok ? StringId::deleteAllDone : StringId::deleteAllFailed,
            ok ? NMessageKind::Information : NMessageKind::Error);
    auto check = InstrumentCheck(checkClock);
    co_await check;
    co_return ok ? NFlowResult::done : NFlowResult::failed;
}

CTask<NFlowResult> CInstrumentFlows::ResetCounter()
{
    if (busy_) co_return NFlowResult::busy;
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return NotBorrowed();
    auto connect = Connect();
    const bool connected = co_await connect;
    if (!connected || !Lab()) {
        if (lease_.IsCancelled()) co_return NFlowResult::stopped;
        Message(StringId::notConnected, NMessageKind::Information);
        co_return NFlowResult::notConnected;
    }
    if (ui_.AskDestructive(Strings::Load(StringId::resetCounterQuestion)) != ynYes) co_return NFlowResult::cancelled;
    auto check = InstrumentCheck(checkClock | checkStructure);
    co_await check;
    // The check may have replaced or dropped the driver.
    Device::CSonarkLabDevice* lab = Lab();
    CBusy busy(ui_);
    bool ok = false;
    if (lab) {
        auto job = lease_.Run([lab](CCancelToken& cancel) { return ResetCounterJob(*lab, cancel); });
        ok = co_await job;
    }
    if (!ok && lease_.IsCancelled()) co_return NFlowResult::stopped;
    if (!ok) {
        Message(StringId::resetCounterFailed, NMessageKind::Error);
        co_return NFlowResult::failed;
    }
    instrument_.NoteCounterReset();
    Message(StringId::resetCounterDone, NMessageKind::Information);
    co_return NFlowResult::done;
}

CTask<NFlowResult> CInstrumentFlows::SetClock()
{
    if (busy_) co_return NFlowResult::busy;
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return NotBorrowed();
    auto connect = ConnectLab();
    Device::CSonarkLabDevice* lab = co_await connect;
    if (!lab) co_return NotConnected();
    auto job = lease_.Run([lab](CCancelToken& cancel) { return CheckJob(*lab, cancel, true, false); });
    const SCheckRead read = co_await job;
    if (!read.clockSet) {
        if (lease_.IsCancelled()) co_return NFlowResult::stopped;
        Message(StringId::clockFailed, NMessageKind::Error);
        co_return NFlowResult::failed;
    }
    clockSet_ = true;
    co_return NFlowResult::done;
}

