// The cancel token: the flag, the actions that reach waiting work, and
// registrations that end.
#include "base/CancelToken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TEST(CancelToken, CancelRunsTheRegisteredActionsOnceEach)
{
    CCancelToken token;
    int first = 0;
    int second = 0;
    // OnCancel returns a registration; the action stays registered only while that object lives.
    auto a = token.OnCancel([&] { ++first; });
    auto b = token.OnCancel([&] { ++second; });
    EXPECT_FALSE(token.IsCancelled());
    token.Cancel();
    EXPECT_TRUE(token.IsCancelled());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(CancelToken, AnEndedRegistrationIsNeverRunAndALateOneRunsAtOnce)
{
    CCancelToken token;
    int ended = 0;
    {
        // This registration is destroyed at the end of the block, so its action must never run.
        auto gone = token.OnCancel([&] { ++ended; });
    }
    auto reset = token.OnCancel([&] { ++ended; });
    // Resetting a registration ends it just as destroying it does.
    reset.Reset();
    token.Cancel();
    EXPECT_EQ(ended, 0);

    int late = 0;
    // The token is already cancelled, so the action runs inside OnCancel before it returns.
    auto after = token.OnCancel([&] { ++late; });
    EXPECT_EQ(late, 1);

    // Clearing the token's flag does not rerun the actions that already ran.
    token.Reset();
    EXPECT_FALSE(token.IsCancelled());
    EXPECT_EQ(late, 1);  // a reset runs nothing
}

TEST(CancelToken, AMovedRegistrationKeepsItsAction)
{
    CCancelToken token;
    int runs = 0;
    CCancelToken::CRegistration kept;
    {
        auto made = token.OnCancel([&] { ++runs; });
        // The moved-from registration dies at the end of the block, but the action now belongs to
        // kept and still runs.
        kept = std::move(made);
    }
    token.Cancel();
    EXPECT_EQ(runs, 1);
}

// The use the token is made for: a worker waits, another thread cancels.
TEST(CancelToken, ReachesAWorkerThatWaits)
{
    CCancelToken token;
    std::mutex lock;
    std::condition_variable woken;
    bool stop = false;
    std::thread worker([&] {
        // Even if Cancel happens before this registration is made, the late action runs at once
        // and sets stop, so the wait below cannot hang.
        auto wake = token.OnCancel([&] {
            // Setting stop under the same lock the worker waits on keeps the notify from slipping
            // between its check and its sleep.
            std::lock_guard guard(lock);
            stop = true;
            woken.notify_all();
        });
        std::unique_lock guard(lock);
        woken.wait(guard, [&] { return stop; });
    });
    token.Cancel();
    worker.join();
    EXPECT_TRUE(stop);
}

}  // namespace
