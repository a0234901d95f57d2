/*
 * Builds what the user sees of the serial ports. ListPorts takes each port-table entry in order,
 * resolves its device to a canonical path, and looks that path up among the by-id links, which are
 * resolved the same way. It also asks libserialport for a USB adapter's description. ListingText
 * then joins the number, device, description and by-id name into one line.
 */
#include "streamio/PortListing.h"

#include <libserialport.h>

#include <map>
#include <system_error>

#include "base/Text.h"

namespace StreamIO {
namespace {

namespace fs = std::filesystem;

// Device path -> the by-id link's name.
std::map<fs::path, std::u16string> ByIdNames(const fs::path& folder)
{
    std::map<fs::path, std::u16string> names;
    std::error_code error;
    // With the error_code overloads, a missing or unreadable folder gives an empty map instead of
    // throwing. canonical clears the error on success, so one broken link does not hide the
    // others.
    for (const fs::directory_entry& link : fs::directory_iterator(folder, error)) {
        const fs::path target = fs::canonical(link.path(), error);
        // emplace keeps the first name met for a device, and later links to the same target are
        // dropped.
        if (!error) names.emplace(target, Text::FromUtf8(link.path().filename().string()));
    }
    return names;
}

std::u16string Description(const std::u16string& devicePath)
{
    sp_port* port = nullptr;
    if (sp_get_port_by_name(Text::ToUtf8(devicePath).c_str(), &port) != SP_OK) return {};
    std::u16string text;
    // Only an adapter's own description tells something; a plain port's is its name.
    if (sp_get_port_transport(port) == SP_TRANSPORT_USB) {
        if (const char* description = sp_get_port_description(port)) text = Text::FromUtf8(description);
    }
    sp_free_port(port);
    return text;
}

}  // namespace

std::vector<SPortListing> ListPorts(const IPortTable& table, const fs::path& byIdFolder)
{
    const std::map<fs::path, std::u16string> byId = ByIdNames(byIdFolder);
    std::vector<SPortListing> ports;
    for (const SPortEntry& entry : table.Ports()) {
        SPortListing port{entry.number, entry.devicePath, {}, {}};
        std::error_code error;
        const fs::path device = fs::canonical(Text::ToUtf8(entry.devicePath), error);
        if (!error) {
            if (const auto found = byId.find(device); found != byId.end()) port.byId = found->second;
        }
        port.description = Description(entry.devicePath);
        ports.push_back(std::move(port));
    }
    return ports;
}

std::u16string ListingText(const SPortListing& port)
{
    std::u16string text = u"COM" + Text::FromUtf8(std::to_string(port.number)) + u"   " + port.devicePath;
    if (!port.description.empty()) text += u"   " + port.description;
    // With description "FT232R USB UART" and by-id "usb-X" this gives "COM3   /dev/ttyUSB0
    // FT232R USB UART (usb-X)". Without a description the by-id name follows the device: "COM3
    // /dev/ttyUSB0   usb-X".
    if (!port.byId.empty()) text += port.description.empty() ? u"   " + port.byId : u" (" + port.byId + u")";
    return text;
}

}  // namespace StreamIO
