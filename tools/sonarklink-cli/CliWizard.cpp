#include "CliWizard.h"

#include "CliUi.h"
#include "device/search/SearchEventText.h"
#include "device/search/SearchWaiter.h"
#include "device/ZvDevice.h"
#include "streamio/Rs232Stream.h"

namespace cli {
namespace {

// A search ends by itself; this only bounds a device thread that hangs.
constexpr std::chrono::minutes kSearchLimit(15);

}  // namespace

std::optional<SWizardResult> CCliWizard::Run(const std::u16string&, const std::u16string&, int deviceType)
{
    Device::SSearchRequest request = Device::SerialSearch(port_);
    request.deviceType = deviceType;
    {
        std::lock_guard guard(lock_);
        summary_ = Device::CSearchSummary();
    }

    const bool everyPort = request.searchAll;
    Device::CSearchWaiter waiter;
    waiter.SetEventSink([this, everyPort](const Device::SSearchEvent& event) { Show(event, everyPort); });
    if (!waiter.Submit(request) || !waiter.WaitFoundOrEnd(kSearchLimit)) return std::nullopt;
    std::unique_ptr<Device::CZvDevice> driver = waiter.TakeFirst();
    if (!driver) return std::nullopt;
    const auto port = StreamIO::CRs232Stream::PortNumber(driver->GetPortName());
    return SWizardResult{std::move(driver), port.value_or(0)};
}

Device::CSearchSummary CCliWizard::LastSearch() const
{
    std::lock_guard guard(lock_);
    return summary_;
}

void CCliWizard::Show(const Device::SSearchEvent& event, bool everyPort)
{
    {
        std::lock_guard guard(lock_);
        summary_.Add(event);
    }
    // Only the outcome of a port is shown, the announcement before it not.
    if (event.step == Device::NSearchStep::trying) return;
    if (everyPort && event.failure == Device::NPortFailure::missingDevice) return;
    ui_.Status(Device::SearchEventText(event));
}

}  // namespace cli
