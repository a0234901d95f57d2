#pragma once
// check-updates and download-update: the update server from the command
// line, through the same code as the program's own checks and wizard.

#include <string>
#include <vector>

namespace cli {

/// check-updates [--firmware] [--server URL] [--user U] [--device PATH | --port N]
/// args: the command's arguments (without the command name). Returns the exit status.
int RunCheckUpdates(const std::vector<std::string>& args);

/// download-update -o DIR [--server URL] [--user U]
int RunDownloadUpdate(const std::vector<std::string>& args);

/// The commands' --help texts.
extern const char* const kCheckUpdatesUsage;
extern const char* const kDownloadUpdateUsage;

}  // namespace cli
