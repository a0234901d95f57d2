#pragma once
// What a test asks of the instrument itself, through the session as every
// front end does: it borrows the instrument as a flow, connects (the
// wizard, or silently) and runs its job on the instrument's worker, with
// the event loop running meanwhile.

#include <functional>
#include <optional>

#include "device/lab/SonarkLabDevice.h"
#include "session/EventLoop.h"
#include "session/Instrument.h"

namespace sessiontest {

/// The task that borrows, connects and runs `job`; for front ends whose
/// event loop the test runs itself.
template <class R>
CTask<std::optional<R>> Borrowed(CInstrument& instrument, bool silent,
                                 std::function<R(Device::CSonarkLabDevice&)> job)
{
    auto request = instrument.Acquire(NLeaseHolder::flow);
    SLeaseRequest got = co_await request;
    if (got.end != NLeaseEnd::granted) co_return std::nullopt;
    auto connect = got.lease.Connect(silent);
    if (!co_await connect) co_return std::nullopt;
    Device::CSonarkLabDevice* lab = got.lease.Lab();
    if (!lab) co_return std::nullopt;
    auto run = got.lease.Run([lab, job](CCancelToken&) { return job(*lab); });
    R result = co_await run;
    co_return result;
}

/// `job` with the connected instrument; nothing when none could be borrowed
/// or connected.
template <class R>
std::optional<R> OnInstrument(CEventLoop& loop, CInstrument& instrument,
                              std::function<R(Device::CSonarkLabDevice&)> job, bool silent = false)
{
    return loop.Run(Borrowed<R>(instrument, silent, std::move(job)));
}

/// Connects (a held instrument is probed first); true when one is held.
inline bool ConnectInstrument(CEventLoop& loop, CInstrument& instrument, bool silent = false)
{
    return OnInstrument<bool>(loop, instrument, [](Device::CSonarkLabDevice&) { return true; }, silent).has_value();
}

}  // namespace sessiontest
