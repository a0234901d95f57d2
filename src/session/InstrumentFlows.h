#pragma once
// CInstrumentFlows: the instrument commands of the main window as core
// operations, shared by the GUI and the command line: download (replace or
// append), delete all, reset the object counter, the instrument check that
// sets the clock and watches the instrument's data structure, the curve
// slots and a remote reading.
//
// Each flow is a task of the user-interface thread (CTask): it asks the
// questions, changes the document and saves there, and awaits every
// exchange with the instrument as a job on the instrument's worker
// (CInstrument, InstrumentJobs.h), so the user-interface thread never waits
// on the instrument. A flow borrows the instrument for its whole length (a
// flow lease): it waits while the live view finishes a short step, and is
// refused with a message while a live run measures. Cancel stops the
// running job promptly; a stopped download changes nothing in the document
// and leaves the instrument's objects in place. One flow at a time: a flow
// started while another runs ends at once with NFlowResult::busy.
//
// Questions and messages go through the document's user interface, the
// transfer progress through IProgressUi (on the user-interface thread,
// one rising position per flow that reaches 1000 only when the flow
// succeeded).
//
// The data-structure flow deletes the instrument's objects only when every
// object the instrument reported is held by a project that was saved: when
// saving is cancelled (twice), the objects could not all be read, or they
// were not taken into the project, nothing is deleted; an empty instrument
// is neither saved nor cleared.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "curves/ConvCurve.h"
#include "data/DocumentUi.h"
#include "device/lab/SonarkSettings.h"
#include "session/FastLink.h"
#include "session/Instrument.h"
#include "session/InstrumentJobs.h"
#include "session/Task.h"
#include "update/FirmwareCheck.h"

class CSonarkDoc;

/// The progress window of instrument transfers (user-interface thread).
class IProgressUi {
public:
    virtual ~IProgressUi() = default;
    virtual void ShowProgress(bool /*show*/) {}
    /// Position 0-1000; rises during a flow.
    virtual void SetProgress(int /*permille*/) {}
    /// While a download's objects arrive: `arrived` of about `expected`
    /// (expected 0: not known yet). ShowProgress(true) clears it.
    virtual void SetObjectsArrived(int /*arrived*/, int /*expected*/) {}
};

enum class NFlowResult {
    done,
    notConnected,  // no instrument (the delete and reset flows said so)
    cancelled,     // a question was answered with No or Cancel, or a save question cancelled
    failed,        // the failure message was shown
    noObjects,     // download: the instrument holds no objects (message 1293 shown)
    incomplete,    // download: an object could not be read; those before it were taken (message shown)
    stopped,       // Cancel stopped the instrument work; nothing was changed
    busy,          // another flow or a live run holds the instrument; nothing was done
};

/// Instrument check flags.
enum NCheckFlags : int {
    checkClock = 2,
    checkStructure = 4,
    checkStructureNoDownload = 8,  // also checks the structure; the objects were just downloaded
};

/// What a remote reading brought.
struct SReadingResult {
    NFlowResult result = NFlowResult::failed;
    TSonarkObject object;  // the reading as it was added to the project
};

/// What a settings read or write brought.
struct SSettingsResult {
    NFlowResult result = NFlowResult::failed;
    TSonarkSettings settings;        // the instrument's record (after a write: as read back)
    bool labPlus = false;
    std::u16string softwareVersion;  // the instrument's firmware version text
};

/// What a curve-slot read brought.
struct SSlotsResult {
    NFlowResult result = NFlowResult::failed;
    std::vector<TConvCurve> curves;  // the five slots in order
};

class CInstrumentFlows {
public:
    /// All of them must outlive the flows; `progress` may be null. The
    /// document's extended mode follows the connected instrument from now on.
    CInstrumentFlows(CInstrument& instrument, CSonarkDoc& doc, IDocumentUi& ui, IUiQueue& queue,
                     IProgressUi* progress = nullptr);
    /// The document's extended mode no longer asks the instrument.
    ~CInstrumentFlows();
    CInstrumentFlows(const CInstrumentFlows&) = delete;
    CInstrumentFlows& operator=(const CInstrumentFlows&) = delete;

    /// Replace mode closes the project first (its save question may cancel).
    /// Then connects, downloads the objects (and on a Lab+ the curve slots),
    /// adds them with the synchronize question and runs the instrument check
    /// with flags 10.
    CTask<NFlowResult> Download(bool append);
    /// Connects, asks, deletes every object on the instrument, then checks the clock.
    CTask<NFlowResult> DeleteAll();
    /// Connects, asks, runs the instrument check (clock, structure), then sets the
    /// instrument's object counter to 1; the next live reading starts a new object.
    CTask<NFlowResult> ResetCounter();
    /// Connects and sets the instrument's clock (whether or not it was set on
    /// this connection); failure message 60100.
    CTask<NFlowResult> SetClock();
    /// Connects and reads the five curve slots of a Lab+; curves the library
    /// does not have yet are kept in it. Messages 1360 (not a Lab+; the
    /// instrument is disconnected) and 1342.
    CTask<SSlotsResult> ReadCurveSlots();
    /// Connects and writes curves[start] into slot `start` (0-4), or with
    /// `all` curves[0..4] into the five slots; `deleting` only selects the
    /// failure message (1345, else 1343).
    CTask<NFlowResult> WriteCurveSlots(int start, std::vector<TConvCurve> curves, bool all, bool deleting);
    /// Connects, takes one remote reading and appends it to the project as
    /// the live view does. Messages 60101 (failed) and 60122 (remote mode
    /// not left; the reading is kept).
    /// With `sameObject` the reading replaces the measurement of the object
    /// the previous reading of this document made (the live view's "add to
    /// the current object"); without it, or when that object is gone, it is
    /// appended as a new object.
    CTask<SReadingResult> TakeReading(SReadingOptions options, bool sameObject = false);

    /// Connects and asks the instrument what a firmware check needs (its
    /// identity, signature and installed components); nothing when it does
    /// not answer, or no instrument was connected.
    CTask<std::optional<Update::SFirmwareTarget>> ReadFirmwareTarget();

    /// Connects and reads the instrument's settings record. Message 60500
    /// when it cannot be read.
    CTask<SSettingsResult> ReadSettings();
    /// Connects and writes the settings record; the result holds the record
    /// the instrument then reports. Message 60501 when it is refused.
    CTask<SSettingsResult> WriteSettings(TSonarkSettings record);

    /// Lets the connected instrument go without this thread waiting on it:
    /// on the worker the link speed goes back to 115200 (when
    /// `defaultSpeed`), remote mode is left and the remote time-out switched
    /// off; then the connection drops the driver and stops its firmware check,
    /// and the next connection counts as a new one (clock and structure
    /// checked again). notConnected when no instrument was held.
    CTask<NFlowResult> Disconnect(bool defaultSpeed);

    /// The link rate of downloads, deletes and curve-slot transfers:
    /// kTransferRateAuto (the default) follows the instrument's firmware,
    /// 115200 keeps the default link, 160000 or 200000 asks every
    /// instrument for that rate. The link is back at 115200 after each
    /// transfer. User-interface thread, between flows.
    void SetTransferRate(int choice) { transferRate_ = choice; }
    int GetTransferRate() const { return transferRate_; }

    /// Stops the instrument job of the running flow and its later jobs, or
    /// its wait for the instrument. User-interface thread.
    void Cancel() { instrument_.Cancel(NLeaseHolder::flow); }
    /// A flow runs (it may be waiting for a job or for an answer).
    bool IsBusy() const { return busy_; }

    bool IsClockSet() const { return clockSet_; }
    bool IsStructureChecked() const { return structureChecked_; }
    /// The outcome of the last data-structure flow: whether it deleted the
    /// instrument's objects.
    bool StructureFlowDeleted() const { return structureDeleted_; }
    /// The instrument reported a changed data structure (the data-structure
    /// flow ran) since these flows were made.
    bool StructureChangeSeen() const { return structureChangeSeen_; }

private:
    // One top-level flow: marks the flows busy; the flow's lease goes with it.
    class CFlowScope {
    public:
        explicit CFlowScope(CInstrumentFlows& flows) : flows_(flows) { flows_.busy_ = true; }
        ~CFlowScope()
        {
            flows_.lease_.Release();
            flows_.busy_ = false;
        }
        CFlowScope(const CFlowScope&) = delete;
        CFlowScope& operator=(const CFlowScope&) = delete;

    private:
        CInstrumentFlows& flows_;
    };

    /// Runs `job` with the link at the transfer rate; the link goes back
    /// to 115200 as the job's tail (in the background after a cancel). At
    /// 115200 there is no tail: the next exchange settles the line itself.
    template <class Job>
    auto RunAtTransferRate(Device::CSonarkLabDevice* lab, Job job)
    {
        CJobRunner::Tail restore;
        if (TransferRateFor(*lab, transferRate_) != Device::kDefaultLinkSpeed)
            restore = [lab](CCancelToken& stop) { RestoreLink(*lab, stop); };
        return lease_.Run(
            [lab, choice = transferRate_, job = std::move(job)](CCancelToken& cancel) {
                SwitchLink(*lab, choice);
                return job(cancel);
            },
            std::move(restore));
    }

    /// Borrows the instrument for the running flow; false when refused (the
    /// refusal was told) or cancelled.
    CTask<bool> Borrow();
    /// The lease's outcome when it was not granted: stopped after a cancel,
    /// busy after a refusal.
    NFlowResult NotBorrowed() const { return borrowEnd_ == NLeaseEnd::cancelled ? NFlowResult::stopped : NFlowResult::busy; }
    CTask<bool> Connect();
    /// The connected Lab driver, or null (see NotConnected).
    CTask<Device::CSonarkLabDevice*> ConnectLab();
    /// What a flow without an instrument returns: stopped after a cancel.
    NFlowResult NotConnected() const;
    NFlowResult SlotOutcome(NCurveTransfer result, int failText);
    CTask<NFlowResult> DownloadObjects(bool append);
    CTask<NFlowResult> DeleteAllObjects(bool ask);
    CTask<> InstrumentCheck(int flags);
    CTask<> StructureChanged(int flags);
    NFlowResult TakeObjects(const SObjectsRead& read, const SCurveSlotsRead& slots, bool append);
    Device::CSonarkLabDevice* Lab() const;
    void Message(int stringId, NMessageKind kind);
    void ShowProgress(bool show);
    void Progress(int permille);
    JobProgress TransferProgress(int from, int to);
    JobObjectsArriving ObjectsArriving();

    CInstrument& instrument_;
    CSonarkDoc& doc_;
    IDocumentUi& ui_;
    IUiQueue& queue_;
    IProgressUi* progress_;
    bool busy_ = false;
    int transferRate_ = kTransferRateAuto;
    int position_ = 0;
    bool clockSet_ = false;
    bool structureChecked_ = false;
    bool lastDownloadKept_ = false;
    bool instrumentGone_ = false;  // the last download's instrument stopped answering
    bool inStructureFlow_ = false;
    bool structureDeleted_ = false;
    bool structureChangeSeen_ = false;
    NLeaseEnd borrowEnd_ = NLeaseEnd::granted;
    // Progress handed to the user-interface thread checks it: false once the flows are gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The running flow's hold on the instrument.
    CInstrumentLease lease_;
};
