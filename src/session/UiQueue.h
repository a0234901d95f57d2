#pragma once
// IUiQueue: how work on other threads hands a call over to the
// user-interface thread. The desktop program queues it into Qt's event
// loop; the command line and tests run a CEventLoop.

#include <functional>

class IUiQueue {
public:
    virtual ~IUiQueue() = default;
    /// Queues `call` to run later on the user-interface thread, in posting
    /// order. Any thread.
    virtual void Post(std::function<void()> call) = 0;
};
