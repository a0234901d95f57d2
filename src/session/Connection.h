#pragma once
// CSonarkConnection: the one owner of the connected instrument driver. Every
// flow that needs the instrument asks it to connect, interactively through
// the wizard or silently by a search on the device thread; it keeps the
// driver until the user or a failure disconnects it, holds the firmware
// check for an instrument connected through the wizard (started from what
// the instrument's worker read of it), and remembers that
// a connection ended so that per-connection steps are repeated.
//
// User-interface thread; while an instrument job runs on a worker, the
// user-interface thread leaves the held driver alone, and a driver that
// goes is handed to the disposer (the instrument's worker lets it go
// behind the jobs that may still use it). Each silent search reports to a waiter of its own,
// never to the connection: a search that outlives its wait keeps its finds
// in its waiter, the next connect takes them over, and destroying the
// connection cancels the searches still running.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "session/ConnectWizard.h"
#include "session/FirmwareCheckFactory.h"

class CCancelToken;

namespace Device {
class CSearchWaiter;
class CSonarkLabDevice;
class CZvDevice;
}

class CSonarkConnection {
public:
    /// How long a silent connect waits for an instrument.
    static constexpr std::chrono::milliseconds kSilentWait{10000};

    CSonarkConnection();
    /// Cancels the silent searches still running and disconnects (not by the user).
    ~CSonarkConnection();
    CSonarkConnection(const CSonarkConnection&) = delete;
    CSonarkConnection& operator=(const CSonarkConnection&) = delete;

    /// The interactive connection; not owned, may be null (then only silent
    /// connects can succeed).
    void SetWizard(IConnectWizard* wizard) { wizard_ = wizard; }
    /// How long a silent connect waits; tests shorten it.
    void SetSilentWait(std::chrono::milliseconds wait) { silentWait_ = wait; }
    /// Creates the firmware check for an instrument connected through the wizard.
    void SetFirmwareCheckFactory(FirmwareCheckFactory factory) { firmwareFactory_ = std::move(factory); }
    /// An instrument the wizard connected waits for its firmware check:
    /// the caller reads the target on the instrument's worker and hands it
    /// to StartFirmwareCheck.
    bool IsFirmwareCheckOwed() const { return firmwareOwed_ && firmwareFactory_ && !firmwareCheck_; }
    /// Starts the owed check for `target` (nullopt: the instrument did not
    /// tell; no check). User-interface thread.
    void StartFirmwareCheck(const std::optional<Update::SFirmwareTarget>& target);
    /// Where a driver goes that is let go without a goodbye; null: it is
    /// destroyed at once.
    using Disposer = std::function<void(std::unique_ptr<Device::CZvDevice>)>;
    void SetDisposer(Disposer disposer) { disposer_ = std::move(disposer); }

    Device::CZvDevice* GetDevice() const;
    /// The connected driver as a Lab driver, or null.
    Device::CSonarkLabDevice* GetLab() const;
    /// The connected instrument's type name; nothing when not connected.
    std::optional<std::u16string> GetInstrumentName() const;

    /// Identifies the held instrument; drops it when it no longer answers.
    /// An exchange on the calling thread: flows probe on a worker instead
    /// (ProbeJob) and then call DropLost or ConnectNew.
    bool IsAlive();
    /// True when a driver is held afterwards (see the algorithm in the .cpp).
    bool Connect(bool silent);
    /// Connect without identifying a held instrument (the caller has just
    /// probed it): takes over what silent searches found, else searches
    /// silently or runs the wizard.
    bool ConnectNew(bool silent);
    /// Starts a silent search (the last wizard port only, or all ports) and
    /// keeps it until it ends; null when it could not be queued. For callers
    /// that must not wait on this thread: they wait with WaitForFind on a
    /// worker and then take the find with AdoptSearchResults.
    std::shared_ptr<Device::CSearchWaiter> StartSilentSearch();
    /// Waits until `search` found an instrument or ended, at most `wait`,
    /// returning early (false) once `cancel` is set. Any thread.
    static bool WaitForFind(Device::CSearchWaiter& search, std::chrono::milliseconds wait, const CCancelToken& cancel);
    std::chrono::milliseconds SilentWait() const { return silentWait_; }
    /// True while a silent search started here has not ended.
    bool IsSearching() const;
    /// Takes over what silent searches found (the first driver when none is
    /// held; later ones are let go) and forgets the searches that ended.
    void AdoptSearchResults();
    /// The held instrument no longer answers: it is let go without another
    /// word to it, its firmware check stops and the loss is remembered.
    void DropLost();
    void Disconnect(bool byUser);
    /// Hands the held driver over (its firmware check stops); the caller
    /// says goodbye to it. `byUser` counts as a disconnection by the user.
    std::unique_ptr<Device::CZvDevice> Release(bool byUser);
    /// Remembers that the connection ended (the per-connection checks run
    /// again on the next one).
    void NoteLost() { reconnected_ = true; }

    bool IsReconnected() const { return reconnected_; }
    void ClearReconnected() { reconnected_ = false; }
    /// Serial port of the last connection made through the wizard; 0 = none.
    int GetLastPort() const { return lastPort_; }
    void SetLastPort(int port) { lastPort_ = port; }

private:
    bool ConnectSilently();
    bool ConnectWithWizard();
    /// Lets the driver go, closing its port, without an exchange.
    void Forget();
    /// Leaves remote mode, switches the remote time-out off and deletes the driver.
    void DropDriver();
    void StopFirmwareCheck();
    void Let(std::unique_ptr<Device::CZvDevice> device);

    mutable std::mutex lock_;  // device_
    std::unique_ptr<Device::CZvDevice> device_;
    // Silent searches whose end mark has not come yet; destroying one
    // cancels the device thread's jobs.
    // A waiter a worker still waits on lives until that wait returns.
    std::vector<std::shared_ptr<Device::CSearchWaiter>> searches_;

    std::chrono::milliseconds silentWait_ = kSilentWait;
    int lastPort_ = 0;
    bool reconnected_ = false;
    IConnectWizard* wizard_ = nullptr;
    FirmwareCheckFactory firmwareFactory_;
    Disposer disposer_;
    std::unique_ptr<IFirmwareCheck> firmwareCheck_;
    bool firmwareOwed_ = false;
};
