#pragma once
// The state file of the simulated instrument. A binary file, all numbers
// little-endian:
//
//   offset  size  content
//   0       8     magic "SKSIMST\0"
//   8       4     format version, 1
//   12      1     model: 0 Lab, 1 Lab+
//   13      1     clock set: 0 or 1
//   14      8     clock offset, int64 seconds (instrument clock minus the
//                 host's local wall clock)
//   22      2     settings length S (59 or 322, must match the model)
//   24      S     settings record
//   ..      4     object count N
//   N times:
//           2     block length B (50 or 108, must match the model)
//           B     measurement block
//           4     sample count W
//           2W    samples, uint16 each
//   ..      4     CRC-32 of all bytes before it
//
// Saving writes a temporary file in the same folder, flushes it to disk and
// renames it over the old file, so a crash never leaves half a file.

#include <filesystem>
#include <span>
#include <stdexcept>

#include "InstrumentState.h"

namespace sim {

inline constexpr std::uint32_t kStateFormatVersion = 1;

/// Thrown for a state file that cannot be read or written; what() tells why.
class StateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Bytes EncodeState(const InstrumentState& state);
/// Throws StateFileError for anything that is not a complete, intact state file.
InstrumentState DecodeState(std::span<const std::uint8_t> bytes);

/// Throws StateFileError.
InstrumentState LoadState(const std::filesystem::path& path);
/// Atomic replace; throws StateFileError (the old file then stays as it was).
void SaveState(const std::filesystem::path& path, const InstrumentState& state);

}  // namespace sim
