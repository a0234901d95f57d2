// Flows as tasks: jobs run on a worker, the flow goes on on the thread of
// the event loop, values and exceptions come back, a cancel reaches the
// job, and a runner that goes away resumes nothing.
#include "session/JobRunner.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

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

}  // namespace
