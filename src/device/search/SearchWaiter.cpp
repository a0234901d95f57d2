/*
 * Implements CSearchWaiter: the device thread's callbacks fill the found list or set the end flag
 * under the lock and wake the waiting thread. That thread takes instruments in the order they were
 * found; submitted_ and ended_ tell the destructor whether a search may still call back.
 */
#include "device/search/SearchWaiter.h"

#include "device/ZvDevice.h"

namespace Device {
namespace {

// Long enough for a cancelled search to let go of its port.
constexpr int kCancelWaitMs = 3000;

}  // namespace

CSearchWaiter::~CSearchWaiter()
{
    bool pending = false;
    {
        std::lock_guard guard(lock_);
        pending = submitted_ && !ended_;
    }
    // Waits up to 3 s for the cancelled job, so its callbacks stop before this object goes away.
    if (pending) CancelJobs(kCancelWaitMs);
}

void CSearchWaiter::SetEventSink(std::function<void(const SSearchEvent&)> sink)
{
    std::lock_guard guard(lock_);
    sink_ = std::move(sink);
}

bool CSearchWaiter::Submit(const SSearchRequest& request)
{
    {
        std::lock_guard guard(lock_);
        submitted_ = true;
        ended_ = false;
    }
    if (SubmitSearch(this, &request)) return true;
    std::lock_guard guard(lock_);
    // A search that was not queued sends no end mark, so the destructor must not cancel on its
    // account.
    submitted_ = false;
    return false;
}

bool CSearchWaiter::WaitFoundOrEnd(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, timeout, [this] { return !found_.empty() || ended_; });
}

std::unique_ptr<CZvDevice> CSearchWaiter::TakeFirst()
{
    std::lock_guard guard(lock_);
    if (found_.empty()) return nullptr;
    std::unique_ptr<CZvDevice> first = std::move(found_.front());
    found_.erase(found_.begin());
    return first;
}

bool CSearchWaiter::Ended() const
{
    std::lock_guard guard(lock_);
    return ended_;
}

void CSearchWaiter::OnDeviceFound(std::unique_ptr<CZvDevice> device)
{
    {
        std::lock_guard guard(lock_);
        if (device) {
            found_.push_back(std::move(device));
        } else {
            ended_ = true;
        }
    }
    changed_.notify_all();
}

void CSearchWaiter::OnSearchEvent(const SSearchEvent& event)
{
    std::function<void(const SSearchEvent&)> sink;
    {
        std::lock_guard guard(lock_);
        // The sink is copied and then called outside the lock, so it can call this waiter's own
        // methods without deadlocking.
        sink = sink_;
    }
    if (sink) sink(event);
}

}  // namespace Device
