#include "session/Connection.h"

#include <algorithm>

#include "base/CancelToken.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/search/DeviceThread.h"
#include "device/search/SearchWaiter.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/InstrumentJobs.h"
#include "streamio/FileException.h"

CSonarkConnection::CSonarkConnection() = default;

CSonarkConnection::~CSonarkConnection()
{
    searches_.clear();  // each waiter cancels its search when it has not ended
    Disconnect(false);
}

Device::CZvDevice* CSonarkConnection::GetDevice() const
{
    std::lock_guard guard(lock_);
    return device_.get();
}

Device::CSonarkLabDevice* CSonarkConnection::GetLab() const
{
    return dynamic_cast<Device::CSonarkLabDevice*>(GetDevice());
}

std::optional<std::u16string> CSonarkConnection::GetInstrumentName() const
{
    if (const Device::CSonarkLabDevice* lab = GetLab()) return lab->GetIdentity()[itDeviceName];
    if (const Device::CZvDevice* device = GetDevice()) return device->GetDisplayName();
    return std::nullopt;
}

bool CSonarkConnection::IsAlive()
{
    Device::CZvDevice* device = GetDevice();
    if (!device) return false;
    CCancelToken never;
    if (ProbeJob(*device, never)) return true;
    Forget();
    return false;
}

void CSonarkConnection::Let(std::unique_ptr<Device::CZvDevice> device)
{
    if (device && disposer_) disposer_(std::move(device));
}

void CSonarkConnection::Forget()
{
    std::unique_ptr<Device::CZvDevice> gone;
    {
        std::lock_guard guard(lock_);
        gone = std::move(device_);
    }
    Let(std::move(gone));
}

std::unique_ptr<Device::CZvDevice> CSonarkConnection::Release(bool byUser)
{
    if (byUser) reconnected_ = true;
    StopFirmwareCheck();
    std::lock_guard guard(lock_);
    return std::move(device_);
}

void CSonarkConnection::DropLost()
{
    Forget();
    StopFirmwareCheck();
    reconnected_ = true;
}

// 0. What an earlier silent search found after its wait is taken over.
// 1. A held instrument that no longer answers is dropped and the loss is
//    remembered (reconnected); one that answers is kept.
// 2. Silent: one search on the device thread (the last wizard port only, or
//    all ports), waiting at most 10 s for an instrument.
// 3. Otherwise the wizard; its instrument and port are taken over and the
//    firmware check is started for it.
bool CSonarkConnection::Connect(bool silent)
{
    AdoptSearchResults();
    if (GetDevice() && !IsAlive()) DropLost();
    return ConnectNew(silent);
}

bool CSonarkConnection::ConnectNew(bool silent)
{
    AdoptSearchResults();
    if (GetDevice()) return true;
    return silent ? ConnectSilently() : ConnectWithWizard();
}

bool CSonarkConnection::ConnectSilently()
{
    const std::shared_ptr<Device::CSearchWaiter> search = StartSilentSearch();
    if (!search) return false;
    search->WaitFoundOrEnd(silentWait_);
    AdoptSearchResults();
    return GetDevice() != nullptr;
}

std::shared_ptr<Device::CSearchWaiter> CSonarkConnection::StartSilentSearch()
{
    auto search = std::make_shared<Device::CSearchWaiter>();
    if (!search->Submit(Device::SerialSearch(lastPort_))) return nullptr;
    searches_.push_back(search);
    return search;
}

bool CSonarkConnection::IsSearching() const
{
    return std::any_of(searches_.begin(), searches_.end(), [](const auto& search) { return !search->Ended(); });
}

bool CSonarkConnection::WaitForFind(Device::CSearchWaiter& search, std::chrono::milliseconds wait,
                                    const CCancelToken& cancel)
{
    // In short slices, so that a closing window does not wait out the search.
    constexpr std::chrono::milliseconds kSlice{50};
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!cancel.IsCancelled()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) return false;
        if (search.WaitFoundOrEnd(std::min(left, kSlice))) return true;
    }
    return false;
}

void CSonarkConnection::AdoptSearchResults()
{
    std::vector<std::unique_ptr<Device::CZvDevice>> surplus;
    {
        std::lock_guard guard(lock_);
        for (const auto& search : searches_) {
            while (std::unique_ptr<Device::CZvDevice> found = search->TakeFirst()) {
                if (!device_) device_ = std::move(found);
                else surplus.push_back(std::move(found));
            }
        }
        std::erase_if(searches_, [](const auto& search) { return search->Ended(); });
    }
    for (auto& found : surplus) Let(std::move(found));
}

bool CSonarkConnection::ConnectWithWizard()
{
    if (!wizard_) return false;
    std::u16string key = Strings::Load(StringId::upgradeSettingsKey);
    if (!key.empty()) key += u"\\ConnWizard";
    std::optional<SWizardResult> result =
        wizard_->Run(key, Strings::Load(StringId::selectAndConnectDevice), Device::typeSonarkLab);
    if (!result || !result->driver) return GetDevice() != nullptr;
    std::unique_ptr<Device::CZvDevice> replaced;
    {
        std::lock_guard guard(lock_);
        replaced = std::move(device_);  // a late silent find gives way to the user's choice
        device_ = std::move(result->driver);
    }
    Let(std::move(replaced));
    lastPort_ = result->port;
    firmwareOwed_ = !firmwareCheck_;
    return true;
}

void CSonarkConnection::Disconnect(bool byUser)
{
    if (byUser) reconnected_ = true;
    DropDriver();
    StopFirmwareCheck();
}

void CSonarkConnection::DropDriver()
{
    std::unique_ptr<Device::CZvDevice> device;
    {
        std::lock_guard guard(lock_);
        device = std::move(device_);
    }
    if (!device) return;
    // Failures while letting go are not reported.
    try {
        if (auto* lab = dynamic_cast<Device::CSonarkLabDevice*>(device.get())) lab->LeaveRemoteMode();
        device->SetRemoteTimeout(false, 0);
    } catch (const StreamIO::CFileException&) {
    }
}

void CSonarkConnection::StartFirmwareCheck(const std::optional<Update::SFirmwareTarget>& target)
{
    if (!IsFirmwareCheckOwed()) return;
    firmwareOwed_ = false;
    if (target) firmwareCheck_ = firmwareFactory_(*target);
}

void CSonarkConnection::StopFirmwareCheck()
{
    firmwareOwed_ = false;
    if (!firmwareCheck_) return;
    firmwareCheck_->Stop();
    firmwareCheck_.reset();
}
