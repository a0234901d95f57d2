/*
 * Runs posted calls on the thread that calls RunPending or RunUntil. Delayed calls wait, keyed by
 * due time, until TakeDue moves the due ones into the queue. Post and PostAfter wake a waiting
 * RunUntil.
 */
#include "session/EventLoop.h"

#include <algorithm>

void CEventLoop::Post(std::function<void()> call)
{
    {
        std::lock_guard guard(lock_);
        calls_.push_back(std::move(call));
    }
    posted_.notify_one();
}

void CEventLoop::PostAfter(std::chrono::milliseconds delay, std::function<void()> call)
{
    {
        std::lock_guard guard(lock_);
        // A negative delay is clamped, so the call is due at once.
        delayed_.emplace(Clock::now() + std::max(delay, std::chrono::milliseconds::zero()), std::move(call));
    }
    posted_.notify_one();
}

void CEventLoop::TakeDue(Clock::time_point now)
{
    // upper_bound includes calls due exactly at now, and moves them in due order.
    const auto end = delayed_.upper_bound(now);
    for (auto it = delayed_.begin(); it != end; ++it) calls_.push_back(std::move(it->second));
    delayed_.erase(delayed_.begin(), end);
}

bool CEventLoop::RunOne(std::unique_lock<std::mutex>& lock)
{
    if (calls_.empty()) return false;
    std::function<void()> call = std::move(calls_.front());
    calls_.pop_front();
    // Unlocked during the call, so the call itself can Post without deadlock.
    lock.unlock();
    call();
    lock.lock();
    return true;
}

void CEventLoop::RunPending()
{
    std::unique_lock lock(lock_);
    TakeDue(Clock::now());
    // Runs only as many calls as were queued on entry; calls those calls post wait for the next
    // round.
    for (std::size_t n = calls_.size(); n > 0 && RunOne(lock); --n) {}
}

void CEventLoop::RunUntil(const std::function<bool()>& done, const std::function<void()>& idle,
                          std::chrono::milliseconds tick)
{
    auto nextIdle = Clock::now() + tick;
    std::unique_lock lock(lock_);
    for (;;) {
        lock.unlock();
        if (done()) return;
        if (idle && Clock::now() >= nextIdle) {
            idle();
            nextIdle = Clock::now() + tick;
        }
        lock.lock();
        TakeDue(Clock::now());
        if (RunOne(lock)) continue;
        // Sleeps until the next idle tick or the earliest delayed call, whichever comes first.
        const auto wake = delayed_.empty() ? nextIdle : std::min(nextIdle, delayed_.begin()->first);
        posted_.wait_until(lock, wake, [this] { return !calls_.empty(); });
        // Without idle, the tick is moved on so the wait does not return at once on a past
        // deadline.
        if (!idle && calls_.empty() && Clock::now() >= nextIdle) nextIdle = Clock::now() + tick;
    }
}
