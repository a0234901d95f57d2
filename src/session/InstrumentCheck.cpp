// The instrument check: the clock once per connection, and the instrument's
// data-structure versions (commands 23 and 24), whose change makes the
// program save the instrument's objects in a project and then clear them.
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/InstrumentFlows.h"

// 1. Flag 2: set the clock when it was not set yet on this connection; a
//    refused clock is told as a warning.
// 2. Flags 4 or 8: read both structure version pairs when they were not read
//    yet on this connection; a pair whose two versions differ starts the
//    data-structure flow. An instrument that never answers with exactly two
//    bytes is not judged.
// 3. A reported reconnection has now been dealt with.
CTask<> CInstrumentFlows::InstrumentCheck(int flags)
{
    Device::CSonarkLabDevice* lab = Lab();
    const bool reconnected = instrument_.IsReconnected();
    const bool clock = (flags & checkClock) != 0 && (!clockSet_ || reconnected) && lab;
    const bool wantStructure = (flags & (checkStructure | checkStructureNoDownload)) != 0;
    const bool structure = wantStructure && (!structureChecked_ || reconnected) && lab && !inStructureFlow_;
    if (clock || structure) {
        auto job = lease_.Run(
            [lab, clock, structure](CCancelToken& cancel) { return CheckJob(*lab, cancel, clock, structure); });
        const SCheckRead read = co_await job;
        if (lease_.IsCancelled()) co_return;
        if (read.clockTried) {
            clockSet_ = true;
            if (!read.clockSet) Message(StringId::clockNotSet, NMessageKind::Warning);
        }
        if (read.first) structureChecked_ = true;
        const bool changed = (read.first && read.first->Changed()) || (read.second && read.second->Changed());
        if (structureChecked_ && changed) {
            auto flow = StructureChanged(flags);
            co_await flow;
        }
    }
    if (instrument_.IsReconnected()) instrument_.ClearReconnected();
}

// The instrument's objects must be kept in a saved project before they are
// deleted: with flag 8 they were just downloaded into the open project,
// otherwise the project is closed and they are downloaded now. Then the
// user saves the project (asked twice); only a saved project that holds
// every object the instrument reported lets the objects on the instrument
// go. An empty instrument has nothing to keep: neither save (it would write
// an empty project) nor delete.
CTask<> CInstrumentFlows::StructureChanged(int flags)
{
    inStructureFlow_ = true;
    structureDeleted_ = false;
    structureChangeSeen_ = true;
    Message(StringId::structureChanged, NMessageKind::Warning);
    bool kept = false;
    if ((flags & checkStructureNoDownload) != 0) {
        kept = lastDownloadKept_;
    } else {
        // The download asks to save the open project once objects arrived.
        auto download = DownloadObjects(false);
        co_await download;
        kept = lastDownloadKept_;
    }
    if (kept) {
        bool saved = doc_.SaveAs();
        if (!saved) {
            Message(StringId::saveOrLoseWarning, NMessageKind::Warning);
            saved = doc_.SaveAs();
        }
        if (saved) {
            auto deleting = DeleteAllObjects(false);
            structureDeleted_ = co_await deleting == NFlowResult::done;
        }
    }
    inStructureFlow_ = false;
}
