// One background check at a time: a finished check is simply replaced, a
// running one is asked to stop through its flag and joined, never killed.
#include "update/BackgroundCheck.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;

TEST(BackgroundCheck, CheckThatEndsInTimeIsNotStopped)
{
    Update::CBackgroundCheck runner;
    std::promise<bool> firstAborted;
    runner.Start([&](const std::atomic<bool>& abort) { firstAborted.set_value(abort.load()); });
    std::promise<void> second;
    runner.Start([&](const std::atomic<bool>&) { second.set_value(); }, 60s);
    EXPECT_FALSE(firstAborted.get_future().get());
    second.get_future().get();
    runner.Stop();
    EXPECT_FALSE(runner.IsRunning());
}

TEST(BackgroundCheck, HungCheckIsStoppedThroughItsFlagAfterTheGrace)
{
    Update::CBackgroundCheck runner;
    std::atomic<bool> sawAbort{false};
    std::promise<void> started;
    runner.Start([&](const std::atomic<bool>& abort) {
        started.set_value();
        while (!abort) std::this_thread::yield();
        sawAbort = true;
    });
    started.get_future().get();
    EXPECT_TRUE(runner.IsRunning());
    std::promise<void> second;
    runner.Start([&](const std::atomic<bool>&) { second.set_value(); }, 10ms);
    EXPECT_TRUE(sawAbort);  // the first one ended before the second started
    second.get_future().get();
}

TEST(BackgroundCheck, StopWaitsForTheCheck)
{
    std::atomic<bool> ended{false};
    {
        Update::CBackgroundCheck runner;
        std::promise<void> started;
        runner.Start([&](const std::atomic<bool>& abort) {
            started.set_value();
            while (!abort) std::this_thread::yield();
            ended = true;
        });
        started.get_future().get();
    }  // the destructor stops and joins
    EXPECT_TRUE(ended);
}

// A user-interface thread asks a check to stop and gets on with its work;
// the check ends when it sees the flag.
TEST(BackgroundCheck, RequestStopDoesNotWait)
{
    Update::CBackgroundCheck runner;
    std::promise<void> started;
    std::promise<void> release;
    std::atomic<bool> sawStop{false};
    runner.Start([&](const std::atomic<bool>& abort) {
        started.set_value();
        release.get_future().wait();
        sawStop = abort.load();
    });
    started.get_future().get();
    runner.RequestStop();  // the check is held until released: only a call that does not wait returns here
    EXPECT_TRUE(runner.IsRunning());
    release.set_value();
    runner.Stop();
    EXPECT_TRUE(sawStop);
    runner.RequestStop();  // nothing running: nothing to do
}

TEST(BackgroundCheck, ThrowingCheckEndsQuietly)
{
    Update::CBackgroundCheck runner;
    runner.Start([](const std::atomic<bool>&) { throw std::runtime_error("boom"); });
    runner.Stop();
    EXPECT_FALSE(runner.IsRunning());
}

}  // namespace
