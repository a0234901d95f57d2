#include "CliWizard.h"

#include "CliUi.h"
#include "device/search/SearchWaiter.h"
#include "device/ZvDevice.h"
#include "resources/StringTable.h"
#include "streamio/Rs232Stream.h"

namespace cli {
namespace {

constexpr int kCannotOpenText = 20004;
// A search ends by itself; this only bounds a device thread that hangs.
constexpr std::chrono::minutes kSearchLimit(15);

bool EndsWith(const std::u16string& text, const std::u16string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::optional<SWizardResult> CCliWizard::Run(const std::u16string&, const std::u16string&, int deviceType)
{
    Device::SSearchRequest request = Device::SerialSearch(port_);
    request.deviceType = deviceType;

    const bool everyPort = request.searchAll;
    const std::u16string cannotOpen = Strings::Load(kCannotOpenText);
    Device::CSearchWaiter waiter;
    waiter.SetMessageSink([this, everyPort, cannotOpen](const std::u16string& text) {
        // Only the outcome of a port is shown, the announcement before it not.
        if (text.find(u"\r\n") == std::u16string::npos) return;
        if (everyPort && EndsWith(text, cannotOpen)) return;
        ui_.Status(text);
    });
    if (!waiter.Submit(request) || !waiter.WaitFoundOrEnd(kSearchLimit)) return std::nullopt;
    std::unique_ptr<Device::CZvDevice> driver = waiter.TakeFirst();
    if (!driver) return std::nullopt;
    const auto port = StreamIO::CRs232Stream::PortNumber(driver->GetPortName());
    return SWizardResult{std::move(driver), port.value_or(0)};
}

}  // namespace cli
