// The remote reading of CInstrumentFlows: one reading taken as the live
// view takes it and appended to the project.
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "session/InstrumentFlows.h"

// Takes one reading and adds it to the document. Every early return carries an empty object, and
// the reading is returned only when the job ends done.
CTask<SReadingResult> CInstrumentFlows::TakeReading(SReadingOptions options, bool sameObject)
{
    // If a flow is already running, this returns busy at once, without borrowing or connecting.
    if (busy_) co_return SReadingResult{NFlowResult::busy, {}};
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return SReadingResult{NotBorrowed(), {}};
    auto connect = ConnectLab();
    Device::CSonarkLabDevice* lab = co_await connect;
    if (!lab) co_return SReadingResult{NotConnected(), {}};
    const bool labPlus = lab->IsLabPlus();
    auto job = lease_.Run([lab, options](CCancelToken& cancel) { return TakeReadingJob(*lab, cancel, options); });
    SReading reading = co_await job;
    // The warning is given whatever the job's end, before cancellation or failure is checked.
    if (reading.stuckInRemoteMode) Message(StringId::stillInRemoteMode, NMessageKind::Warning);
    if (reading.end == NJobEnd::cancelled) co_return SReadingResult{NFlowResult::stopped, {}};
    if (reading.end != NJobEnd::done) {
        Message(StringId::readingFailed, NMessageKind::Error);
        co_return SReadingResult{NFlowResult::failed, {}};
    }
    // This is reached only after a reading that ended done, and only when IsLabPlus held at
    // connection.
    if (labPlus) doc_.SetDataVersion(CVersion(2, 0, 0, 0));
    const CSonarkData& objects = doc_.Objects();
    // The live object is updated only if the caller asks and the document still finds its live
    // GUID. For example, sameObject true with no live object gives amAppend.
    const bool update = sameObject && objects.FindByGuid(objects.GetLiveGuid(), false) >= 0;
    bool needRefresh = false;
    doc_.AddObjects(std::span(&reading.object, 1), update ? amUpdateLive : amAppend, false, true, needRefresh);
    co_return SReadingResult{NFlowResult::done, std::move(reading.object)};
}
