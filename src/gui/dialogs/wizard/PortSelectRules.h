#pragma once
// The port page's rules as pure functions: which interfaces a driver
// offers and in which order, which controls each interface enables, and
// which port numbers may be typed.

#include <optional>
#include <string_view>
#include <vector>

/// How the instrument is connected; also the bits of a driver's port mask.
enum NInterface : int { interfaceSerial = 1, interfaceUsb = 2, interfaceEthernet = 4 };

/// The typed port numbers the page accepts.
inline constexpr int kMinTypedPort = 1;
inline constexpr int kMaxTypedPort = 9999;

struct SInterfaceEntry {
    int interface = 0;  // NInterface
    int textId = 0;     // its name in the string table

    bool operator==(const SInterfaceEntry&) const = default;
};

/// The list's entries for a driver's port mask: USB, Ethernet, Serial.
std::vector<SInterfaceEntry> InterfaceEntries(int portMask);
/// The entry to select for the remembered interface: its own, else the first.
int InterfaceIndex(const std::vector<SInterfaceEntry>& entries, int interface);

/// Which of the page's controls are enabled.
struct SPortControls {
    bool scan = false;
    bool port = false;
    bool address = false;
    bool stopAtFirst = false;

    bool operator==(const SPortControls&) const = default;
};

/// Serial: the scan box; with scan the stop box, without it the port
/// number. USB: nothing. Ethernet: the address. No interface: nothing.
SPortControls PortControlsFor(int interface, bool scan);

/// The typed port number when it is a decimal number 1-9999 (blanks
/// around it allowed); nothing otherwise.
std::optional<int> ParsePortNumber(std::u16string_view text);
