#pragma once
// An instrument stopped by Ctrl+C at a fast link goes on sending what it was
// asked for and takes the switch back to 115200 only when it has finished.
// Instead of keeping the user waiting, the program hands that wait to a
// process of its own ("restore-link") that holds the port until the line
// falls quiet, brings the instrument back to 115200 and ends.

#include <optional>
#include <string>

#include <sys/types.h>

namespace cli {

/// Starts "sonarklink-cli --device DEVICE restore-link --from RATE" in a
/// session of its own, its standard streams on /dev/null, and does not wait
/// for it. The caller must have closed the port. The child's process id, or
/// nothing when it could not be started.
std::optional<pid_t> StartLinkRestore(const std::string& device, int rate);

}  // namespace cli
