#pragma once
// CUiTimer: a single-shot timer of the user-interface thread over IUiQueue,
// for the session's own rhythms (the live run's ticks). Start re-arms it,
// Stop and the timer's end drop a shot that is still due: each shot carries
// the generation it was armed in and the token of the timer's life.
// User-interface thread.

#include <chrono>
#include <functional>
#include <memory>

class IUiQueue;

class CUiTimer {
public:
    CUiTimer(IUiQueue& queue, std::function<void()> shot);
    ~CUiTimer() { *alive_ = false; }
    CUiTimer(const CUiTimer&) = delete;
    CUiTimer& operator=(const CUiTimer&) = delete;

    /// Fires once after `delay`, replacing a shot still due.
    void Start(std::chrono::milliseconds delay);
    void Stop();
    bool IsActive() const { return active_; }

private:
    IUiQueue& queue_;
    std::function<void()> shot_;
    unsigned generation_ = 0;
    bool active_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
