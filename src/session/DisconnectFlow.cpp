// Letting the instrument go: the goodbye exchanges run on the worker, so
// an instrument that no longer answers keeps nobody waiting.
#include "session/Connection.h"
#include "session/InstrumentFlows.h"

CTask<NFlowResult> CInstrumentFlows::Disconnect(bool defaultSpeed)
{
    if (busy_) co_return NFlowResult::busy;
    CFlowScope flow(*this);
    auto link = AwaitLink();
    const bool free = co_await link;
    if (!free) co_return NFlowResult::stopped;
    connection_.AdoptSearchResults();
    Device::CZvDevice* device = connection_.GetDevice();
    if (!device) co_return NFlowResult::notConnected;
    auto job = jobs_.Run([device, defaultSpeed](CCancelToken& cancel) {
        LetGoJob(*device, cancel, defaultSpeed);
        return true;
    });
    co_await job;
    // The goodbye is said (or the instrument is gone): the driver goes
    // without another word, as a lost one does.
    connection_.DropLost();
    co_return NFlowResult::done;
}
