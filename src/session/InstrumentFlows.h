#pragma once
// CInstrumentFlows: the instrument commands of the main window as core
// operations, shared by the GUI and the command line: download (replace or
// append), delete all, reset the object counter, and the instrument check
// that sets the clock and watches the instrument's data structure.
//
// Questions and messages go through the document's user interface, the
// transfer progress through IProgressUi. User-interface thread; every
// instrument exchange is synchronous.
//
// The data-structure flow deletes the instrument's objects only when they
// are held by a project that was saved: when saving is cancelled (twice), or
// the objects could not be taken into the project, nothing is deleted; an
// empty instrument is neither saved nor cleared.

#include <vector>

#include "data/DocumentUi.h"
#include "device/lab/SonarkObject.h"
#include "device/Callback.h"

class CSonarkConnection;
class CSonarkDoc;

namespace Device {
class CSonarkLabDevice;
}

/// The progress window of instrument transfers.
class IProgressUi {
public:
    virtual ~IProgressUi() = default;
    virtual void ShowProgress(bool /*show*/) {}
    /// Position 0-1000.
    virtual void SetProgress(int /*permille*/) {}
};

enum class NFlowResult {
    done,
    notConnected,  // no instrument (the delete and reset flows said so)
    cancelled,     // a question was answered with No or Cancel, or a save question cancelled
    failed,        // the failure message was shown
    noObjects,     // download: the instrument holds no objects (message 1293 shown)
};

/// Instrument check flags.
enum NCheckFlags : int {
    checkClock = 2,
    checkStructure = 4,
    checkStructureNoDownload = 8,  // also checks the structure; the objects were just downloaded
};

class CInstrumentFlows {
public:
    /// All three must outlive the flows; `progress` may be null. The document's
    /// extended mode follows the connected instrument from now on.
    CInstrumentFlows(CSonarkConnection& connection, CSonarkDoc& doc, IDocumentUi& ui, IProgressUi* progress = nullptr);
    /// The document's extended mode no longer asks the connection.
    ~CInstrumentFlows();
    CInstrumentFlows(const CInstrumentFlows&) = delete;
    CInstrumentFlows& operator=(const CInstrumentFlows&) = delete;

    /// Replace mode closes the project first (its save question may cancel).
    /// Then connects, downloads the objects (and on a Lab+ the curve slots),
    /// adds them with the synchronize question and runs the instrument check
    /// with flags 10.
    NFlowResult Download(bool append);
    /// Connects, asks (unless the data-structure flow runs it), deletes every
    /// object on the instrument, then checks the clock.
    NFlowResult DeleteAll();
    /// Connects, asks, runs the instrument check (clock, structure), then sets the
    /// instrument's object counter to 1 and the document's counterReset flag.
    NFlowResult ResetCounter();
    /// Clock (flag 2) and data structure (flags 4, 8); see the .cpp.
    void InstrumentCheck(int flags);

    bool IsClockSet() const { return clockSet_; }
    bool IsStructureChecked() const { return structureChecked_; }
    /// The outcome of the last data-structure flow: whether it deleted the
    /// instrument's objects.
    bool StructureFlowDeleted() const { return structureDeleted_; }

private:
    class CProgressRelay : public Device::CCallback {
    public:
        explicit CProgressRelay(IProgressUi* ui) : ui_(ui) { SetProgressWanted(true); }
        void OnProgress(int percent, int phase, int waitMs) override;

    private:
        IProgressUi* ui_;
    };

    /// Download without the check; sets lastDownloadKept_ when the
    /// instrument's objects are now in the project. An empty instrument
    /// keeps nothing, so the data-structure flow neither saves (an empty
    /// project over the user's file) nor deletes.
    NFlowResult DownloadObjects(bool append);
    bool TransferObjects(Device::CSonarkLabDevice& lab, std::vector<TSonarkObject>& objects);
    bool ReadStructure(int command, int& first, int& second);
    void StructureChanged(int flags);
    void Message(int stringId, NMessageKind kind);

    CSonarkConnection& connection_;
    CSonarkDoc& doc_;
    IDocumentUi& ui_;
    IProgressUi* progress_;
    CProgressRelay relay_;
    bool clockSet_ = false;
    bool structureChecked_ = false;
    bool silentDelete_ = false;
    bool lastDownloadKept_ = false;
    bool inStructureFlow_ = false;
    bool structureDeleted_ = false;
};
