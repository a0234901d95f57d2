#pragma once
// CSearchWaiter: a callback that queues a search on the device thread and
// lets the calling thread wait for its outcome: the instruments found, the
// end mark and the status texts, in the order they came.
//
// The callbacks arrive on the device thread; everything else may be called
// from any one other thread. Destroying a waiter whose search has not ended
// cancels the device thread's jobs first, so no callback reaches it later.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/Callback.h"
#include "device/search/DeviceThread.h"

namespace Device {

class CSearchWaiter : public CCallback {
public:
    CSearchWaiter() = default;
    ~CSearchWaiter() override;
    CSearchWaiter(const CSearchWaiter&) = delete;
    CSearchWaiter& operator=(const CSearchWaiter&) = delete;

    /// Status texts are also passed to `sink` (on the device thread).
    void SetMessageSink(std::function<void(const std::u16string&)> sink);

    /// Queues the search; false when it could not be queued.
    bool Submit(const SSearchRequest& request);

    /// Waits until an instrument was found or the search ended; false on
    /// time-out.
    bool WaitFoundOrEnd(std::chrono::milliseconds timeout);
    /// Waits for the end mark; false on time-out.
    bool WaitEnd(std::chrono::milliseconds timeout);

    /// The first instrument found and not yet taken, or null.
    std::unique_ptr<CZvDevice> TakeFirst();
    int FoundCount() const;
    bool Ended() const;
    std::vector<std::u16string> Messages() const;

    void OnDeviceFound(std::unique_ptr<CZvDevice> device) override;
    void OnMessage(const std::u16string& text) override;

private:
    template <class Pred>
    bool WaitFor(std::chrono::milliseconds timeout, Pred pred);

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<CZvDevice>> found_;
    int foundCount_ = 0;
    bool submitted_ = false;
    bool ended_ = false;
    std::vector<std::u16string> messages_;
    std::function<void(const std::u16string&)> sink_;
};

}  // namespace Device
