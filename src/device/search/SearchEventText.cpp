/*
 * Builds a search's status texts from SSearchEvent values, with every pattern loaded from the
 * string table and filled in with Text::Format. The outcome line is chosen by the event's step
 * and, for a port that did not open, by its failure reason.
 */
#include "device/search/SearchEventText.h"

#include "base/Text.h"
#include "device/search/SearchEvent.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace Device {
namespace {

std::u16string CannotOpenText(const SSearchEvent& e)
{
    // A number without a device is no path to name.
    if (e.devicePath.empty()) return Strings::Load(StringId::cannotOpenPort);
    switch (e.failure) {
    case NPortFailure::missingDevice: return Text::Format(Strings::Load(StringId::portMissing), {e.devicePath});
    case NPortFailure::noPermission:
        return Text::Format(Strings::Load(StringId::serialPermissionDenied), {e.devicePath});
    case NPortFailure::busy: return Text::Format(Strings::Load(StringId::portBusy), {e.devicePath});
    // Any other reason also shows the stream's error code next to the path.
    default: return Text::Format(Strings::Load(StringId::portUnusable), {e.devicePath, e.error});
    }
}

}  // namespace

std::u16string SearchOutcomeText(const SSearchEvent& e)
{
    switch (e.step) {
    case NSearchStep::cannotOpen: return CannotOpenText(e);
    case NSearchStep::noInstrument: return Strings::Load(StringId::noDeviceOfType);
    case NSearchStep::found:
        return Text::Format(Strings::Load(StringId::foundDevice), {e.identity.typeName, e.identity.serialNumber});
    case NSearchStep::trying: break;
    }
    // A trying event has no outcome yet, so it gives the empty string.
    return {};
}

std::u16string SearchEventText(const SSearchEvent& e)
{
    const std::u16string label = Strings::Load(StringId::serialPortLabel) + u" " + Text::Format(u"COM%d:", {e.port});
    std::u16string text = Text::Format(Strings::Load(StringId::searchingDevice), {e.driverName, label});
    // For example, port 3 after a failed open gives the announcing line ending in COM3:, then CR
    // LF and the failure line.
    if (e.step != NSearchStep::trying) text += u"\r\n" + SearchOutcomeText(e);
    return text;
}

}  // namespace Device
