#pragma once
// The user's serial-port table as the settings hold it: the group
// "SerialPorts" with one "COM3=/dev/ttyUSB0" entry per port.

#include <string_view>
#include <vector>

#include "streamio/PortTable.h"

class ISettingsStore;

namespace StreamIO {

inline constexpr std::string_view kPortSettingsGroup = "SerialPorts";

/// The valid entries of the group, ascending by port number; keys that are
/// no port name (COM1..COM256) and empty devices are left out.
std::vector<SPortEntry> ReadPortSettings(const ISettingsStore& settings);

}  // namespace StreamIO
