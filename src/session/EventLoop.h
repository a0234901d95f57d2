#pragma once
// CEventLoop: the user-interface thread of a front end without a window
// system (the command line, tests): calls posted from any thread run on
// the thread that runs the loop.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "session/Task.h"
#include "session/UiQueue.h"

class CEventLoop : public IUiQueue {
public:
    void Post(std::function<void()> call) override;

    /// Runs posted calls until `done` answers true (checked after each call
    /// and at least every `tick`); `idle`, when given, is called at least
    /// every `tick` while the loop waits (to notice an interrupt, say).
    void RunUntil(const std::function<bool()>& done, const std::function<void()>& idle = {},
                  std::chrono::milliseconds tick = std::chrono::milliseconds(50));
    /// Runs the calls posted so far.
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
    bool RunOne(std::unique_lock<std::mutex>& lock);

    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> calls_;
};
