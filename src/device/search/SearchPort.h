#pragma once
// The serial port a search identifies an instrument on. A search must end
// within about a second of being cancelled, but Linux offers no way to kill
// a thread that waits in a read. So the port gives up by itself: once its
// cancel check says so, every read and write returns at once as a time-out,
// and another thread can end a transfer that is already waiting.
//
// CActivePort is where the device thread shows which port it is searching,
// so that a cancelling thread can reach it.

#include <functional>
#include <mutex>

#include "streamio/Rs232Stream.h"

namespace Device {

class CSearchPort : public StreamIO::CRs232Stream {
public:
    /// While the check answers true, Read and Write move nothing (errors 38
    /// and 1460). Cleared before the port is handed over with its driver.
    void SetCancelCheck(std::function<bool()> check) { cancelled_ = std::move(check); }

    /// Ends a read or write that waits right now. Any thread, as long as the
    /// owning thread keeps the port open meanwhile (CActivePort sees to that).
    void AbortPending();

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;

private:
    bool Cancelled() const { return cancelled_ && cancelled_(); }

    std::function<bool()> cancelled_;
};

/// The port one device thread is searching right now, or none.
class CActivePort {
public:
    /// Owner thread: shows `port` (open) to AbortPending, or hides it (null)
    /// before the port is closed, deleted or handed over.
    void Show(CSearchPort* port);
    /// Any thread: aborts the shown port's pending transfer.
    void Abort();

private:
    std::mutex lock_;
    CSearchPort* port_ = nullptr;
};

}  // namespace Device
