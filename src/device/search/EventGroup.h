#pragma once
// CEventGroup: a few manual-reset events that share one mutex and one
// condition variable, so that a thread can wait for any of them at once.
// Events are bits of a mask. Any thread.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Device {

class CEventGroup {
public:
    /// Sets or clears every event in `mask`; set events stay set until cleared.
    void Set(unsigned mask);
    void Reset(unsigned mask);
    /// Sets exactly the events of `mask` and clears all others.
    void Assign(unsigned mask);
    bool IsSet(unsigned event) const;

    /// Waits until one of the events in `mask` is set; returns the set ones
    /// of `mask`, or 0 when `timeout` ran out first.
    unsigned WaitAny(unsigned mask, std::chrono::milliseconds timeout);
    /// Waits without a time limit.
    unsigned WaitAny(unsigned mask);

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    unsigned state_ = 0;
};

}  // namespace Device
