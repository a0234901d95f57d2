#pragma once
// CSonarkConnection: the one owner of the connected instrument driver. Every
// flow that needs the instrument asks it to connect, interactively through
// the wizard or silently by a search on the device thread; it keeps the
// driver until the user or a failure disconnects it, starts the firmware
// check for an instrument connected through the wizard, and remembers that
// a connection ended so that per-connection steps are repeated.
//
// User-interface thread, except the device-found callback, which comes on
// the device thread and only stores the first driver and wakes the waiter.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "device/Callback.h"
#include "device/ConnectWizard.h"
#include "device/FirmwareCheck.h"

namespace Device {
class CSonarkLabDevice;
class CZvDevice;
}

class CSonarkConnection : public Device::CCallback {
public:
    /// How long a silent connect waits for an instrument.
    static constexpr std::chrono::milliseconds kSilentWait{10000};

    CSonarkConnection();
    /// Cancels a silent search still running and disconnects (not by the user).
    ~CSonarkConnection() override;
    CSonarkConnection(const CSonarkConnection&) = delete;
    CSonarkConnection& operator=(const CSonarkConnection&) = delete;

    /// The interactive connection; not owned, may be null (then only silent
    /// connects can succeed).
    void SetWizard(IConnectWizard* wizard) { wizard_ = wizard; }
    /// Creates the firmware check for an instrument connected through the wizard.
    void SetFirmwareCheckFactory(FirmwareCheckFactory factory) { firmwareFactory_ = std::move(factory); }

    Device::CZvDevice* GetDevice() const;
    /// The connected driver as a Lab driver, or null.
    Device::CSonarkLabDevice* GetLab() const;
    /// The connected instrument's type name; nothing when not connected.
    std::optional<std::u16string> GetInstrumentName() const;

    /// Identifies the held instrument; drops it when it no longer answers.
    bool IsAlive();
    /// True when a driver is held afterwards (see the algorithm in the .cpp).
    bool Connect(bool silent);
    void Disconnect(bool byUser);

    bool IsReconnected() const { return reconnected_; }
    void ClearReconnected() { reconnected_ = false; }
    /// Serial port of the last connection made through the wizard; 0 = none.
    int GetLastPort() const { return lastPort_; }
    void SetLastPort(int port) { lastPort_ = port; }

    /// Device thread: keeps the first driver and wakes a silent connect; the
    /// end mark (null) also wakes it, since nothing more will come.
    void OnDeviceFound(std::unique_ptr<Device::CZvDevice> device) override;

private:
    bool ConnectSilently();
    bool ConnectWithWizard();
    /// Leaves remote mode, switches the remote time-out off and deletes the driver.
    void DropDriver();
    void StopFirmwareCheck();

    mutable std::mutex lock_;           // device_, the search state
    std::condition_variable changed_;
    std::unique_ptr<Device::CZvDevice> device_;
    bool found_ = false;
    bool searchEnded_ = false;
    bool searchPending_ = false;

    int lastPort_ = 0;
    bool reconnected_ = false;
    IConnectWizard* wizard_ = nullptr;
    FirmwareCheckFactory firmwareFactory_;
    std::unique_ptr<IFirmwareCheck> firmwareCheck_;
};
