// Letting the instrument go: the goodbye exchanges run on the worker, so
// an instrument that no longer answers keeps nobody waiting.
#include "session/InstrumentFlows.h"

CTask<NFlowResult> CInstrumentFlows::Disconnect(bool defaultSpeed)
{
    if (busy_) co_return NFlowResult::busy;
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return NotBorrowed();
    auto letGo = lease_.LetGo(defaultSpeed);
    const bool held = co_await letGo;
    co_return held ? NFlowResult::done : NFlowResult::notConnected;
}
