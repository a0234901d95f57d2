// The curve-slot flows of CInstrumentFlows: the five slots of a Lab+ read
// into the curve library, or written from it.
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/InstrumentFlows.h"

// What a curve-slot transfer means for its flow; a failure is told with
// `failText`, and an instrument without slots is told so and let go.
NFlowResult CInstrumentFlows::SlotOutcome(NCurveTransfer result, int failText)
{
    switch (result) {
    case NCurveTransfer::done: return NFlowResult::done;
    case NCurveTransfer::cancelled: return NFlowResult::stopped;
    case NCurveTransfer::notLabPlus:
        Message(StringId::labPlusOnly, NMessageKind::Information);
        lease_.Disconnect();
        return NFlowResult::failed;
    case NCurveTransfer::failed: break;
    }
    Message(failText, NMessageKind::Information);
    return NFlowResult::failed;
}

CTask<SSlotsResult> CInstrumentFlows::ReadCurveSlots()
{
    if (busy_) co_return SSlotsResult{NFlowResult::busy, {}};
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return SSlotsResult{NotBorrowed(), {}};
    auto connect = ConnectLab();
    Device::CSonarkLabDevice* lab = co_await connect;
    if (!lab) co_return SSlotsResult{NotConnected(), {}};
    auto job = RunAtTransferRate(lab, [lab](CCancelToken& cancel) { return ReadCurveSlotsJob(*lab, cancel); });
    SCurveSlotsRead read = co_await job;
    const NFlowResult result = SlotOutcome(read.result, StringId::slotsReadFailed);
    if (result != NFlowResult::done) co_return SSlotsResult{result, {}};
    doc_.KeepInstrumentCurves(read.curves);
    co_return SSlotsResult{result, std::move(read.curves)};
}

CTask<NFlowResult> CInstrumentFlows::WriteCurveSlots(int start, std::vector<TConvCurve> curves, bool all,
                                                     bool deleting)
{
    if (busy_) co_return NFlowResult::busy;
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return NotBorrowed();
    auto connect = ConnectLab();
    Device::CSonarkLabDevice* lab = co_await connect;
    if (!lab) co_return NotConnected();
    // The job owns its curves: the flow's frame may end while the worker still writes.
    auto job = RunAtTransferRate(lab, [lab, start, curves = std::move(curves), all](CCancelToken& cancel) {
        return WriteCurveSlotsJob(*lab, cancel, start, curves, all);
    });
    const NCurveTransfer written = co_await job;
    co_return SlotOutcome(written, deleting ? StringId::slotsDeleteFailed : StringId::slotsUploadFailed);
}

