#include "session/EventLoop.h"

void CEventLoop::Post(std::function<void()> call)
{
    {
        std::lock_guard guard(lock_);
        calls_.push_back(std::move(call));
    }
    posted_.notify_one();
}

bool CEventLoop::RunOne(std::unique_lock<std::mutex>& lock)
{
    if (calls_.empty()) return false;
    std::function<void()> call = std::move(calls_.front());
    calls_.pop_front();
    lock.unlock();
    call();
    lock.lock();
    return true;
}

void CEventLoop::RunPending()
{
    std::unique_lock lock(lock_);
    for (std::size_t n = calls_.size(); n > 0 && RunOne(lock); --n) {}
}

void CEventLoop::RunUntil(const std::function<bool()>& done, const std::function<void()>& idle,
                          std::chrono::milliseconds tick)
{
    using Clock = std::chrono::steady_clock;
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
        if (RunOne(lock)) continue;
        posted_.wait_until(lock, nextIdle, [this] { return !calls_.empty(); });
        if (!idle && calls_.empty()) nextIdle = Clock::now() + tick;
    }
}
