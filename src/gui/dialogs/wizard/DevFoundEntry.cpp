/*
 * Builds the result page's texts for a found instrument from its driver's port name. PortText
 * shortens a Windows device name or an "IP:" name. DeviceEntryText fills the list-entry format
 * with the type name, the serial number and that port text. PortNumberOfName asks the serial
 * stream class for the port number.
 */
#include "gui/dialogs/wizard/DevFoundEntry.h"

#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/Rs232Stream.h"

namespace {

constexpr std::u16string_view kComPrefix = u"\\\\.\\COM";
constexpr std::u16string_view kIpPrefix = u"IP:";

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::u16string PortText(std::u16string_view portName, std::u16string_view devicePath)
{
    std::u16string text;
    if (StartsWith(portName, kComPrefix)) {
        text = Text::ReplaceAll(portName, kComPrefix, u"COM");
        if (!devicePath.empty()) text = Text::Format(Strings::Load(StringId::portWithDevice), {text, devicePath});
    } else if (StartsWith(portName, kIpPrefix)) {
        text = portName.substr(0, portName.rfind(u':'));
    }
    // Only text that was built gets the "@ " prefix; an unrecognized name stays empty.
    return text.empty() ? text : u"@ " + text;
}

std::u16string DeviceEntryText(const Device::SDeviceInfo& info, std::u16string_view portText)
{
    return Text::Format(Strings::Load(StringId::foundDeviceEntry), {info.typeName, info.serialNumber, portText});
}

int PortNumberOfName(std::u16string_view portName)
{
    return StreamIO::CRs232Stream::PortNumber(portName).value_or(0);
}
