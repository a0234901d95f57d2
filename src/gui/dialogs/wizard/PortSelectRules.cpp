/*
 * Pure helpers that turn a driver's port mask, the chosen interface and typed text into the port
 * page's list entries, enabled controls and port number, without touching any widget.
 */
#include "gui/dialogs/wizard/PortSelectRules.h"

#include "resources/StringIds.h"

std::vector<SInterfaceEntry> InterfaceEntries(int portMask)
{
    std::vector<SInterfaceEntry> entries;
    // The order is fixed here, not by bit value: mask 5 (serial and Ethernet) gives Ethernet, then
    // Serial.
    for (const SInterfaceEntry& e : {SInterfaceEntry{interfaceUsb, StringId::interfaceUsb},
                                     SInterfaceEntry{interfaceEthernet, StringId::interfaceEthernet},
                                     SInterfaceEntry{interfaceSerial, StringId::interfaceSerial}})
        if ((portMask & e.interface) != 0) entries.push_back(e);
    return entries;
}

int InterfaceIndex(const std::vector<SInterfaceEntry>& entries, int interface)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].interface == interface) return static_cast<int>(i);
    // Also 0 for an empty list; the page only selects a row when entries exist.
    return 0;
}

SPortControls PortControlsFor(int interface, bool scan)
{
    switch (interface) {
    case interfaceSerial: return {true, !scan, false, scan};
    case interfaceEthernet: return {false, false, true, false};
    default: return {};
    }
}

std::optional<int> ParsePortNumber(std::u16string_view text)
{
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    // Only spaces are trimmed. At most four characters keeps the int far from overflow. "12a"
    // fails in the loop, and "0000" parses to 0 and is then refused by the range check.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int number = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    if (number < kMinTypedPort || number > kMaxTypedPort) return std::nullopt;
    return number;
}
