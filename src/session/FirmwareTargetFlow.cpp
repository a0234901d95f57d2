// What a firmware check needs to know of the connected instrument, asked
// as a flow: the exchanges run on the instrument's worker.
#include "session/InstrumentFlows.h"

CTask<std::optional<Update::SFirmwareTarget>> CInstrumentFlows::ReadFirmwareTarget()
{
    if (busy_) co_return std::nullopt;
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return std::nullopt;
    auto connect = Connect();
    if (!co_await connect) co_return std::nullopt;
    auto read = lease_.ReadFirmwareTarget();
    co_return co_await read;
}
