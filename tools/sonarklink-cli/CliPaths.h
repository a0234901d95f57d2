#pragma once
// Where the command line finds the program's files: the curve folder, the
// settings file with the user's serial-port table.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "streamio/PortTable.h"

namespace cli {

/// The program's data folder: $SONARKLINK_DATA_DIR when set, else
/// $XDG_DATA_HOME/Sonarklink (default ~/.local/share/Sonarklink).
std::filesystem::path DataFolder();
/// DataFolder()/ConvCurves.
std::filesystem::path CurveFolder();
/// $XDG_CONFIG_HOME/Zelvar/Sonarklink.conf (default ~/.config/...).
std::filesystem::path SettingsFile();

/// The key=value lines of one [group] of the settings file, in file order;
/// quoted values lose their quotes and backslash escapes. Empty when the
/// file or the group is missing.
std::vector<std::pair<std::string, std::string>> ReadIniGroup(const std::filesystem::path& file,
                                                              const std::string& group);

/// The "COMn=device" entries of the settings file's [SerialPorts] group;
/// empty when the file or the group is missing.
std::vector<StreamIO::SPortEntry> ReadConfiguredPorts(const std::filesystem::path& settingsFile);

}  // namespace cli
