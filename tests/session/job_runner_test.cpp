// Flows as tasks: jobs run on a worker, the flow goes on on the thread of
// the event loop, values and exceptions come back, a cancel reaches the
// job, and a runner that goes away resumes nothing.
#include "session/JobRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "session/EventLoop.h"
#include "session/Task.h"

namespace {

struct SThreads {
    std::thread::id flow;
    std::thread::id job;
    std::thread::id after;
};

CTask<int> Twice(CJobRunner& runner, int value, SThreads& seen)
{
    seen.flow = std::this_thread::get_id();
    auto job = runner.Run([value, &seen](CCancelToken&) {
        seen.job = std::this_thread::get_id();
        return value * 2;
    });
    const int doubled = co_await job;
    seen.after = std::this_thread::get_id();
    co_return doubled;
}

CTask<int> Sum(CJobRunner& runner, SThreads& seen)
{
    auto first = Twice(runner, 3, seen);
    const int a = co_await first;
    auto second = Twice(runner, 4, seen);
    const int b = co_await second;
    co_return a + b;
}

TEST(JobRunner, JobsRunOnAWorkerAndTheFlowGoesOnOnTheLoop)
{
    CEventLoop loop;
    CJobRunner runner(loop);
    SThreads seen;
    EXPECT_EQ(loop.Run(Sum(runner, seen)), 14);
    EXPECT_EQ(seen.flow, std::this_thread::get_id());
    EXPECT_EQ(seen.after, std::this_thread::get_id());
    EXPECT_NE(seen.job, std::this_thread::get_id());
    EXPECT_FALSE(runner.IsRunning());
}

CTask<int> Failing(CJobRunner& runner)
{
    auto job = runner.Run([](CCancelToken&) -> int { throw std::runtime_error("port gone"); });
    co_return co_await job;
}

TEST(JobRunner, AnExceptionOfAJobReachesTheFlowAndItsCaller)
{
    CEventLoop loop;
    CJobRunner runner(loop);
    EXPECT_THROW(loop.Run(Failing(runner)), std::runtime_error);
}

// The job waits until its cancel token is set, as an exchange waits for a reply.
CTask<bool> Waiting(CJobRunner& runner, std::atomic<bool>& started)
{
    auto job = runner.Run([&started](CCancelToken& cancel) {
        std::mutex lock;
        std::condition_variable woken;
        bool stop = false;
        auto wake = cancel.OnCancel([&] {
            std::lock_guard guard(lock);
            stop = true;
            woken.notify_all();
        });
        started = true;
        std::unique_lock guard(lock);
        woken.wait(guard, [&] { return stop; });
        return cancel.IsCancelled();
    });
    co_return co_await job;
}

TEST(JobRunner, ACancelReachesTheWaitingJobAndStaysUntilReset)
{
    CEventLoop loop;
    CJobRunner runner(loop);
    std::atomic<bool> started{false};
    auto flow = Waiting(runner, started);
    flow.Start();
    loop.RunUntil([&] { return started.load(); });
    EXPECT_TRUE(runner.IsRunning());
    runner.Cancel();
    loop.RunUntil([&] { return flow.IsDone(); });
    EXPECT_TRUE(flow.Result());
    EXPECT_TRUE(runner.IsCancelled());
    runner.ResetCancel();
    EXPECT_FALSE(runner.IsCancelled());
}

TEST(JobRunner, ARunnerThatGoesAwayResumesNothing)
{
    CEventLoop loop;
    std::atomic<bool> started{false};
    std::optional<CTask<bool>> flow;
    {
        CJobRunner runner(loop);
        flow.emplace(Waiting(runner, started));
        flow->Start();
        loop.RunUntil([&] { return started.load(); });
    }  // cancels the job and waits for its thread; its resumption is queued
    loop.RunPending();
    EXPECT_FALSE(flow->IsDone());
}

// What the job, its tail and the flow did, in order, from any thread.
class CEvents {
public:
    void Add(const char* event)
    {
        std::lock_guard guard(lock_);
        events_.emplace_back(event);
    }
    std::vector<std::string> Get()
    {
        std::lock_guard guard(lock_);
        return events_;
    }

private:
    std::mutex lock_;
    std::vector<std::string> events_;
};

// A gate the test opens; a tail waits at it unless its stop token is set.
class CGate {
public:
    void Open()
    {
        std::lock_guard guard(lock_);
        open_ = true;
        changed_.notify_all();
    }
    /// False when `stop` ended the wait.
    bool Pass(CCancelToken& stop)
    {
        auto wake = stop.OnCancel([this] { Open(); });
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return open_; });
        return !stop.IsCancelled();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
};

CTask<int> WithTail(CJobRunner& runner, CEvents& events, CGate& gate, bool cancel)
{
    auto job = runner.Run(
        [&events, &runner, cancel](CCancelToken&) {
            events.Add("job");
            if (cancel) runner.Cancel();
            return 7;
        },
        [&events, &gate](CCancelToken& stop) {
            events.Add(gate.Pass(stop) ? "tail" : "tail stopped");
        });
    const int value = co_await job;
    events.Add("flow");
    co_return value;
}

CTask<int> Plain(CJobRunner& runner, CEvents& events)
{
    auto job = runner.Run([&events](CCancelToken&) {
        events.Add("next job");
        return 1;
    });
    co_return co_await job;
}

TEST(JobRunner, ATailRunsBeforeTheResultIsHandedBack)
{
    CEventLoop loop;
    CJobRunner runner(loop);
    CEvents events;
    CGate gate;
    gate.Open();
    EXPECT_EQ(loop.Run(WithTail(runner, events, gate, false)), 7);
    EXPECT_EQ(events.Get(), (std::vector<std::string>{"job", "tail", "flow"}));
    EXPECT_FALSE(runner.IsTailBusy());
}

// After a cancel the flow goes on while the tail still works; a job started
// meanwhile runs only after it. The runner is not quiet while either works.
TEST(JobRunner, AfterACancelTheFlowGoesOnWhileTheTailRunsAndLaterJobsWaitForIt)
{
    CEventLoop loop;
    CJobRunner runner(loop);
    CEvents events;
    CGate gate;
    int quiet = 0;
    runner.SetQuiet([&] {
        events.Add("quiet");
        ++quiet;
    });
    EXPECT_EQ(loop.Run(WithTail(runner, events, gate, true)), 7);
    EXPECT_EQ(events.Get(), (std::vector<std::string>{"job", "flow"}));
    EXPECT_TRUE(runner.IsTailBusy());

    EXPECT_FALSE(runner.IsQuiet());
    runner.ResetCancel();
    auto next = Plain(runner, events);
    next.Start();
    loop.RunPending();
    EXPECT_FALSE(next.IsDone());
    gate.Open();
    loop.RunUntil([&] { return next.IsDone() && runner.IsQuiet(); });
    EXPECT_EQ(next.Result(), 1);
    EXPECT_EQ(events.Get(), (std::vector<std::string>{"job", "flow", "tail", "next job"}));
    EXPECT_FALSE(runner.IsTailBusy());
    EXPECT_FALSE(runner.TakeTailStopped());
    loop.RunPending();
    // The tail ended while the next job was out: that job's flow goes on,
    // and nobody is told of quiet.
    EXPECT_EQ(quiet, 0);
}

// A flow destroyed while its job waits (a window that drops a step): the
// job ends on the worker once cancelled, nobody is resumed, the runner is
// quiet after it, and the next job runs after it on the same worker.
TEST(JobRunner, AFlowThatGoesAwayIsNotResumedAndItsJobEndsOnTheWorker)
{
    CEventLoop loop;
    CJobRunner runner(loop);
    int quiet = 0;
    runner.SetQuiet([&quiet] { ++quiet; });
    std::atomic<bool> started{false};
    auto flow = std::make_optional(Waiting(runner, started));
    flow->Start();
    loop.RunUntil([&] { return started.load(); });
    runner.Cancel();
    flow.reset();
    EXPECT_TRUE(runner.IsRunning());
    loop.RunUntil([&] { return runner.IsQuiet(); });
    EXPECT_EQ(quiet, 1);
    runner.ResetCancel();
    CEvents events;
    EXPECT_EQ(loop.Run(Plain(runner, events)), 1);
    EXPECT_EQ(events.Get(), std::vector<std::string>{"next job"});
}

// The program closes: the tail is stopped, not waited out.
TEST(JobRunner, StopTailAndShutdownEndATailThatWaits)
{
    for (const bool shutdown : {false, true}) {
        CEventLoop loop;
        CJobRunner runner(loop);
        CEvents events;
        CGate gate;  // never opened
        EXPECT_EQ(loop.Run(WithTail(runner, events, gate, true)), 7);
        if (shutdown) {
            runner.Shutdown();
        } else {
            runner.StopTail();
            loop.RunUntil([&] { return !runner.IsTailBusy(); });
        }
        EXPECT_EQ(events.Get(), (std::vector<std::string>{"job", "flow", "tail stopped"})) << shutdown;
        if (!shutdown) {
            EXPECT_TRUE(runner.IsQuiet());
        }
        EXPECT_TRUE(runner.TakeTailStopped()) << shutdown;
        EXPECT_FALSE(runner.TakeTailStopped()) << shutdown;
    }
}

}  // namespace
