// Who may borrow the instrument while another holds it: the lease table
// (granted, waits until released, refused with its reason), a cancel that
// ends a wait, and a run's lease narrowed for its goodbye. No instrument is
// needed: the rules are the instrument owner's alone.
#include <gtest/gtest.h>

#include <optional>

#include "session/EventLoop.h"
#include "session/Instrument.h"

namespace {

enum class NOutcome { granted, waits, refusedLiveRun, refusedFlow };

struct SLeaseCase {
    NLeaseHolder held;
    NLeaseHolder asker;
    NOutcome outcome;
};

const char* Name(NLeaseHolder h)
{
    switch (h) {
    case NLeaseHolder::none: return "none";
    case NLeaseHolder::flow: return "flow";
    case NLeaseHolder::liveStep: return "liveStep";
    case NLeaseHolder::liveRun: return "liveRun";
    }
    return "?";
}

class LeaseTable : public ::testing::TestWithParam<SLeaseCase> {
protected:
    CEventLoop loop;
    CInstrument instrument{loop};
};

TEST_P(LeaseTable, ARequestIsGrantedWaitsOrIsRefused)
{
    const SLeaseCase c = GetParam();
    CInstrumentLease held = instrument.TryAcquire(c.held);
    ASSERT_TRUE(held);
    EXPECT_EQ(instrument.Holder(), c.held);
    EXPECT_FALSE(instrument.TryAcquire(c.asker)) << "nothing is taken at once while held";

    auto request = instrument.Acquire(c.asker);
    request.Start();
    loop.RunPending();
    if (c.outcome == NOutcome::waits) {
        EXPECT_FALSE(request.IsDone());
        held.Release();
        loop.RunUntil([&request] { return request.IsDone(); });
        SLeaseRequest got = request.Result();
        EXPECT_EQ(got.end, NLeaseEnd::granted);
        EXPECT_TRUE(got.lease);
        EXPECT_EQ(instrument.Holder(), c.asker);
        return;
    }
    ASSERT_TRUE(request.IsDone());
    SLeaseRequest got = request.Result();
    EXPECT_FALSE(got.lease);
    EXPECT_EQ(got.end, c.outcome == NOutcome::refusedLiveRun ? NLeaseEnd::refusedLiveRun : NLeaseEnd::refusedFlow);
    EXPECT_NE(CInstrument::RefusalText(got.end), 0) << "a refusal is told";
    EXPECT_EQ(instrument.Holder(), c.held);
}

using H = NLeaseHolder;
using O = NOutcome;
INSTANTIATE_TEST_SUITE_P(
    Rules, LeaseTable,
    ::testing::Values(SLeaseCase{H::flow, H::flow, O::waits}, SLeaseCase{H::flow, H::liveStep, O::waits},
                      SLeaseCase{H::flow, H::liveRun, O::refusedFlow}, SLeaseCase{H::liveStep, H::flow, O::waits},
                      SLeaseCase{H::liveStep, H::liveStep, O::waits}, SLeaseCase{H::liveStep, H::liveRun, O::waits},
                      SLeaseCase{H::liveRun, H::flow, O::refusedLiveRun},
                      SLeaseCase{H::liveRun, H::liveStep, O::refusedLiveRun},
                      SLeaseCase{H::liveRun, H::liveRun, O::refusedLiveRun}),
    [](const auto& info) { return std::string(Name(info.param.held)) + "Then" + Name(info.param.asker); });

TEST(InstrumentLease, AFreeInstrumentIsGrantedAtOnceAndReleasedWithTheLease)
{
    CEventLoop loop;
    CInstrument instrument(loop);
    {
        auto request = instrument.Acquire(NLeaseHolder::flow);
        request.Start();
        ASSERT_TRUE(request.IsDone());
        SLeaseRequest got = request.Result();
        EXPECT_EQ(got.end, NLeaseEnd::granted);
        EXPECT_EQ(instrument.Holder(), NLeaseHolder::flow);
        CInstrumentLease moved = std::move(got.lease);
        EXPECT_EQ(instrument.Holder(), NLeaseHolder::flow) << "a moved lease still holds";
    }
    EXPECT_EQ(instrument.Holder(), NLeaseHolder::none);
    EXPECT_FALSE(instrument.IsBusy());
}

// A waiting request that its owner cancels ends as cancelled, and leaves the
// holder as it was; the cancel of another kind of holder does not reach it.
TEST(InstrumentLease, ACancelEndsOnlyTheWaitsOfItsKind)
{
    CEventLoop loop;
    CInstrument instrument(loop);
    CInstrumentLease held = instrument.TryAcquire(NLeaseHolder::liveStep);
    auto flow = instrument.Acquire(NLeaseHolder::flow);
    flow.Start();
    instrument.Cancel(NLeaseHolder::liveRun);
    loop.RunPending();
    loop.RunPending();
    EXPECT_FALSE(flow.IsDone());
    instrument.Cancel(NLeaseHolder::flow);
    loop.RunUntil([&flow] { return flow.IsDone(); });
    EXPECT_EQ(flow.Result().end, NLeaseEnd::cancelled);
    EXPECT_EQ(instrument.Holder(), NLeaseHolder::liveStep);
}

// A cancel from another thread reaches the waits through the event loop, so
// its end may arrive after a new request was made: that request is the
// user's next one and goes on.
TEST(InstrumentLease, ACancelArrivingLateSparesTheRequestsMadeAfterIt)
{
    CEventLoop loop;
    CInstrument instrument(loop);
    CInstrumentLease held = instrument.TryAcquire(NLeaseHolder::liveStep);
    auto before = instrument.Acquire(NLeaseHolder::flow);
    before.Start();
    instrument.Cancel(NLeaseHolder::flow);  // its end is still queued ...
    auto after = instrument.Acquire(NLeaseHolder::flow);
    after.Start();  // ... when the next request starts to wait
    loop.RunUntil([&before] { return before.IsDone(); });
    EXPECT_EQ(before.Result().end, NLeaseEnd::cancelled);
    loop.RunPending();
    EXPECT_FALSE(after.IsDone());
    held.Release();
    loop.RunUntil([&after] { return after.IsDone(); });
    EXPECT_EQ(after.Result().end, NLeaseEnd::granted);
}

// A run's lease narrowed for its last short step (remote mode left, the link
// set back): a command then waits for it instead of being refused.
TEST(InstrumentLease, ANarrowedRunLeaseMakesACommandWait)
{
    CEventLoop loop;
    CInstrument instrument(loop);
    CInstrumentLease run = instrument.TryAcquire(NLeaseHolder::liveRun);
    run.Narrow();
    EXPECT_EQ(instrument.Holder(), NLeaseHolder::liveStep);
    auto flow = instrument.Acquire(NLeaseHolder::flow);
    flow.Start();
    loop.RunPending();
    EXPECT_FALSE(flow.IsDone());
    run.Release();
    loop.RunUntil([&flow] { return flow.IsDone(); });
    EXPECT_EQ(flow.Result().end, NLeaseEnd::granted);
}

// Waiting requests are served in the order they came.
TEST(InstrumentLease, WaitingRequestsAreServedInOrder)
{
    CEventLoop loop;
    CInstrument instrument(loop);
    std::optional<CInstrumentLease> held(instrument.TryAcquire(NLeaseHolder::flow));
    auto step = instrument.Acquire(NLeaseHolder::liveStep);
    auto flow = instrument.Acquire(NLeaseHolder::flow);
    step.Start();
    flow.Start();
    held.reset();
    loop.RunUntil([&step] { return step.IsDone(); });
    EXPECT_FALSE(flow.IsDone());
    SLeaseRequest first = step.Result();
    EXPECT_EQ(instrument.Holder(), NLeaseHolder::liveStep);
    first.lease.Release();
    loop.RunUntil([&flow] { return flow.IsDone(); });
    EXPECT_EQ(flow.Result().end, NLeaseEnd::granted);
}

}  // namespace
