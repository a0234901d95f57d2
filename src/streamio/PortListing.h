#pragma once
// What the user is shown of the serial ports: each port-table entry with
// its device, the stable name udev gives it under /dev/serial/by-id (which
// names the adapter, e.g. "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")
// and the adapter's description where the system tells one.

#include <filesystem>
#include <string>
#include <vector>

#include "streamio/PortTable.h"

namespace StreamIO {

struct SPortListing {
    int number = 0;               // COM number
    std::u16string devicePath;    // "/dev/ttyUSB0"
    std::u16string byId;          // the by-id link's name, or empty
    std::u16string description;   // the adapter's description, or empty

    bool operator==(const SPortListing&) const = default;
};

/// The entries of `table` in its order, with the by-id names found in
/// `byIdFolder` (links resolved to the device they point at) and the
/// descriptions libserialport reads from the system.
std::vector<SPortListing> ListPorts(const IPortTable& table,
                                    const std::filesystem::path& byIdFolder = "/dev/serial/by-id");

/// One line for the user: "COM3   /dev/ttyUSB0   FT232R USB UART (usb-FTDI_…)".
std::u16string ListingText(const SPortListing& port);

}  // namespace StreamIO
