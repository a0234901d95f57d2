#include "device/search/SearchEventText.h"

#include "base/Text.h"
#include "device/search/SearchEvent.h"
#include "resources/StringTable.h"

namespace Device {
namespace {

constexpr int kSerialText = 20000;
constexpr int kSearchingText = 20003;
constexpr int kCannotOpenText = 20004;
constexpr int kNoDeviceText = 20006;
constexpr int kFoundText = 20007;
constexpr int kMissingDeviceText = 20010;
constexpr int kNoPermissionText = 60900;
constexpr int kBusyText = 20012;
constexpr int kOtherFailureText = 20013;

std::u16string CannotOpenText(const SSearchEvent& e)
{
    // A number without a device is no path to name.
    if (e.devicePath.empty()) return Strings::Load(kCannotOpenText);
    switch (e.failure) {
    case NPortFailure::missingDevice: return Text::Format(Strings::Load(kMissingDeviceText), {e.devicePath});
    case NPortFailure::noPermission: return Text::Format(Strings::Load(kNoPermissionText), {e.devicePath});
    case NPortFailure::busy: return Text::Format(Strings::Load(kBusyText), {e.devicePath});
    default: return Text::Format(Strings::Load(kOtherFailureText), {e.devicePath, e.error});
    }
}

}  // namespace

std::u16string SearchOutcomeText(const SSearchEvent& e)
{
    switch (e.step) {
    case NSearchStep::cannotOpen: return CannotOpenText(e);
    case NSearchStep::noInstrument: return Strings::Load(kNoDeviceText);
    case NSearchStep::found:
        return Text::Format(Strings::Load(kFoundText), {e.identity.typeName, e.identity.serialNumber});
    case NSearchStep::trying: break;
    }
    return {};
}

std::u16string SearchEventText(const SSearchEvent& e)
{
    const std::u16string label = Strings::Load(kSerialText) + u" " + Text::Format(u"COM%d:", {e.port});
    std::u16string text = Text::Format(Strings::Load(kSearchingText), {e.driverName, label});
    if (e.step != NSearchStep::trying) text += u"\r\n" + SearchOutcomeText(e);
    return text;
}

}  // namespace Device
