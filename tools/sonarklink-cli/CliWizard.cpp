#include "CliWizard.h"

#include "CliContext.h"
#include "CliOutput.h"
#include "CliUi.h"
#include "base/Text.h"
#include "device/search/SearchEventText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "device/search/SearchWaiter.h"
#include "device/ZvDevice.h"
#include "streamio/Rs232Stream.h"

namespace cli {
namespace {

// A search ends by itself; this only bounds a device thread that hangs.
constexpr std::chrono::minutes kSearchLimit(15);
// How often the wait looks for Ctrl+C.
constexpr std::chrono::milliseconds kInterruptCheck(100);

// Waits for the search's outcome; Ctrl+C gives up on it (the waiter
// cancels the search when it goes).
bool WaitForOutcome(Device::CSearchWaiter& waiter)
{
    const auto end = std::chrono::steady_clock::now() + kSearchLimit;
    while (!waiter.WaitFoundOrEnd(kInterruptCheck)) {
        if (Interrupted() || std::chrono::steady_clock::now() >= end) return false;
    }
    return true;
}

}  // namespace

std::u16string SearchStatusText(const Device::SSearchEvent& event)
{
    // The program's status text, with the device the port number stands for.
    const std::u16string label = Strings::Load(StringId::serialPortLabel) + u" " + PortLabel(event.port) + u":";
    std::u16string text = Text::Format(Strings::Load(StringId::searchingDevice), {event.driverName, label});
    if (event.step != Device::NSearchStep::trying) {
        // Two appends: GCC 12 warns falsely (-Wrestrict) on a literal added to a temporary string.
        text += u"\n";
        text += Device::SearchOutcomeText(event);
    }
    return text;
}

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
    if (!waiter.Submit(request) || !WaitForOutcome(waiter)) return std::nullopt;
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
    // Without --verbose only the outcome of a port is shown, with the line
    // that names the port, and no device that is missing; with it every
    // announcement and every outcome, each on its own line. A number the
    // port table maps to no device is never mentioned.
    const bool verbose = OutputMode().verbose;
    if (everyPort && event.devicePath.empty()) return;
    if (event.step == Device::NSearchStep::trying) {
        if (verbose) ui_.Status(SearchStatusText(event));
        return;
    }
    if (everyPort && event.failure == Device::NPortFailure::missingDevice && !verbose) return;
    ui_.Status(verbose ? Device::SearchOutcomeText(event) : SearchStatusText(event));
}

}  // namespace cli
