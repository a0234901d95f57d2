#pragma once
// How the device layer reports to its users: what a search finds on each
// port, the instruments it hands over, and the progress of long transfers.
// The search waiter (behind the connection object and the command line),
// the instrument flows' progress relay and the wizard's result page
// implement it.
//
// Search reports come on the device thread; progress comes on the thread
// that runs the transfer. Implementations that touch the user interface
// must hand the call over to the user-interface thread.

#include <cstdint>
#include <memory>
#include <span>

namespace Device {

class CZvDevice;
struct SSearchEvent;

/// Phase of OnProgress: bytes of a reply are arriving.
inline constexpr int kProgressTransfer = 1;

class CCallback {
public:
    virtual ~CCallback();

    /// A search found an identified instrument; the callee owns it now.
    /// Null: the search ended without being cancelled.
    virtual void OnDeviceFound(std::unique_ptr<CZvDevice> device);
    /// A step of a search on one port (SearchEvent.h), before the instrument
    /// found there is handed over.
    virtual void OnSearchEvent(const SSearchEvent& event);
    /// Progress of a long transfer: percent 0-100, the phase
    /// (kProgressTransfer), expected wait in ms or 0. Called only when
    /// WantsProgress().
    virtual void OnProgress(int percent, int phase, int waitMs);
    /// The bytes of a long reply received so far (from its first data byte)
    /// of `total`, after each OnProgress; for drivers that know the reply's
    /// layout. Called only when WantsProgress().
    virtual void OnReplyBytes(std::span<const std::uint8_t> received, std::int64_t total);
    /// A download's objects: `arrived` complete so far of about `expected`
    /// (see CountArrivingRecords). Called only when WantsProgress().
    virtual void OnObjectsArriving(int arrived, int expected);

    /// Transfers report progress only to callbacks that want it.
    bool WantsProgress() const { return progressWanted_; }

protected:
    void SetProgressWanted(bool wanted) { progressWanted_ = wanted; }

private:
    bool progressWanted_ = false;
};

}  // namespace Device
