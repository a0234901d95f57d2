#pragma once
// The result page's texts for an instrument found: where it is connected
// and its entry in the list. Pure functions.

#include <string>
#include <string_view>

#include "device/ZvDevice.h"

/// Where a driver is connected, for its list entry: "@ COM3" for the port
/// name "\\.\COM3" (with the device behind it, "@ COM3 (/dev/ttyUSB0)",
/// when `devicePath` is known), "@ " and the part before the last colon
/// for a name beginning with "IP:", empty for any other name.
std::u16string PortText(std::u16string_view portName, std::u16string_view devicePath);

/// The list entry: "Serial number: <serial>    <port text>" (string 21043,
/// which receives the type name too).
std::u16string DeviceEntryText(const Device::SDeviceInfo& info, std::u16string_view portText);

/// The serial port number in a driver's port name ("\\.\COM3" gives 3);
/// 0 when the name is no serial port of the port table.
int PortNumberOfName(std::u16string_view portName);
