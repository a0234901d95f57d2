#pragma once
// CSearchWaiter: a callback that queues a search on the device thread and
// lets the calling thread wait for its outcome: the instruments found and
// the end mark; the search's events go to a sink as they come.
//
// The callbacks arrive on the device thread; everything else may be called
// from any one other thread. Destroying a waiter whose search has not ended
// cancels the device thread's jobs first, so no callback reaches it later.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "device/Callback.h"
#include "device/search/DeviceThread.h"
#include "device/search/SearchEvent.h"

namespace Device {

class CSearchWaiter : public CCallback {
public:
    CSearchWaiter() = default;
    ~CSearchWaiter() override;
    CSearchWaiter(const CSearchWaiter&) = delete;
    CSearchWaiter& operator=(const CSearchWaiter&) = delete;

    /// The search's events are passed to `sink` (on the device thread).
    void SetEventSink(std::function<void(const SSearchEvent&)> sink);

    /// Queues the search; false when it could not be queued.
    bool Submit(const SSearchRequest& request);

    /// Waits until an instrument was found or the search ended; false on
    /// time-out.
    bool WaitFoundOrEnd(std::chrono::milliseconds timeout);

    /// The first instrument found and not yet taken, or null.
    std::unique_ptr<CZvDevice> TakeFirst();
    bool Ended() const;

    void OnDeviceFound(std::unique_ptr<CZvDevice> device) override;
    void OnSearchEvent(const SSearchEvent& event) override;

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<CZvDevice>> found_;
    bool submitted_ = false;
    bool ended_ = false;
    std::function<void(const SSearchEvent&)> sink_;
};

}  // namespace Device
