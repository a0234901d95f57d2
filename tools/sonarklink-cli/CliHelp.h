#pragma once
// The overview of sonarklink-cli (--help, or a line without a command), its
// version line, and the help command.

#include <string>

namespace cli {

std::string OverviewText();
/// "sonarklink-cli A.B.C.D" and a line end.
std::string VersionText();

}  // namespace cli
