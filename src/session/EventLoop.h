#pragma once
// CEventLoop: the user-interface thread of a front end without a window
// system (the command line, tests): calls posted from any thread run on
// the thread that runs the loop, and delayed calls once they are due.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "session/Task.h"
#include "session/UiQueue.h"

class CEventLoop : public IUiQueue {
public:
    void Post(std::function<void()> call) override;
    void PostAfter(std::chrono::milliseconds delay, std::function<void()> call) override;

    /// Runs posted calls (and delayed ones when due) until `done` answers
    /// true (checked after each call and at least every `tick`); `idle`,
    /// when given, is called at least every `tick` while the loop waits (to
    /// notice an interrupt, say).
    void RunUntil(const std::function<bool()>& done, const std::function<void()>& idle = {},
                  std::chrono::milliseconds tick = std::chrono::milliseconds(50));
    /// Runs the calls posted so far and the delayed ones that are due.
    void RunPending();

    /// Starts `task` and runs the loop until it has finished; its value.
    template <class T>
    T Run(CTask<T> task, const std::function<void()>& idle = {})
    {
        task.Start();
        RunUntil([&task] { return task.IsDone(); }, idle);
        return task.Result();
    }

private:
    using Clock = std::chrono::steady_clock;

    /// Moves the delayed calls that are due into the posted ones.
    void TakeDue(Clock::time_point now);
    bool RunOne(std::unique_lock<std::mutex>& lock);

    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> calls_;
    // Due time -> calls; a multimap keeps calls of the same time in order.
    std::multimap<Clock::time_point, std::function<void()>> delayed_;
};
