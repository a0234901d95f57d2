#pragma once
// IUiQueue: how work on other threads hands a call over to the
// user-interface thread, and how that thread has a call made later. The
// desktop program queues into Qt's event loop; the command line and tests
// run a CEventLoop.

#include <chrono>
#include <functional>

class IUiQueue {
public:
    virtual ~IUiQueue() = default;
    /// Queues `call` to run later on the user-interface thread, in posting
    /// order. Any thread.
    virtual void Post(std::function<void()> call) = 0;
    /// Runs `call` on the user-interface thread once `delay` has passed
    /// (calls due at the same time in posting order). User-interface thread.
    virtual void PostAfter(std::chrono::milliseconds delay, std::function<void()> call) = 0;
};
