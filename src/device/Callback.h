#pragma once
// How the device layer reports to its users: instruments found by a search,
// status texts and the progress of long transfers. The connection object,
// the main frame and the wizard's result page implement it.
//
// Search reports come on the device thread; progress comes on the thread
// that runs the transfer. Implementations that touch the user interface
// must hand the call over to the user-interface thread.

#include <memory>
#include <string>

namespace Device {

class CZvDevice;

class CCallback {
public:
    virtual ~CCallback();

    /// A search found an identified instrument; the callee owns it now.
    /// Null: the search ended without being cancelled.
    virtual void OnDeviceFound(std::unique_ptr<CZvDevice> device);
    /// A status text of a search or an operation, for display.
    virtual void OnMessage(const std::u16string& text);
    /// End report of a firmware-update job, which this program never runs.
    virtual void OnFinished(const std::u16string& text, int code);
    /// Progress of a long transfer: percent 0-100, phase 1 = transfer,
    /// expected wait in ms or 0. Called only when WantsProgress().
    virtual void OnProgress(int percent, int phase, int waitMs);

    /// Transfers report progress only to callbacks that want it.
    bool WantsProgress() const { return progressWanted_; }

protected:
    void SetProgressWanted(bool wanted) { progressWanted_ = wanted; }

private:
    bool progressWanted_ = false;
};

}  // namespace Device
