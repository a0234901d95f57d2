#pragma once
// The command line's reading of the settings file: its groups and the
// user's serial-port table.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "streamio/PortTable.h"

namespace cli {

/// The key=value lines of one [group] of the settings file, in file order;
/// quoted values lose their quotes and backslash escapes. Empty when the
/// file or the group is missing.
std::vector<std::pair<std::string, std::string>> ReadIniGroup(const std::filesystem::path& file,
                                                              const std::string& group);

/// The "COMn=device" entries of the settings file's [SerialPorts] group;
/// empty when the file or the group is missing.
std::vector<StreamIO::SPortEntry> ReadConfiguredPorts(const std::filesystem::path& settingsFile);

}  // namespace cli
