#pragma once
// Opens a stream from a name:
//   "COM" + 1-3 digits + ":" (any case, port 1..256, rest ignored) - serial port
//   "RAM:..."  (any case)                                         - RAM stream
//   "IP:..."   (any case)  - no TCP transport here: error 2
//   anything else                                                   - file

#include "streamio/IoStream.h"

#include <memory>
#include <optional>

namespace StreamIO {

/// The port number of a "COMn:" name, or nothing.
std::optional<int> ParseComPortName(std::u16string_view name);

/// A new open stream owned by the caller; throws CFileException when the
/// open fails.
std::unique_ptr<CIoStream> OpenStream(std::u16string_view name, std::uint32_t flags);

}  // namespace StreamIO
