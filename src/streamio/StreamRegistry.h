#pragma once
// The process-wide stream registry: every stream gets an integer handle while
// it exists, so that code which only holds a number (the archive opened by
// handle) can find it again and stale numbers are rejected.
//
// A handle is a generation counter with its low ten bits cleared, OR-ed with
// the slot index (at most 1024 slots). The counter starts at 1024 and grows
// by 1024 per registration, so a reused slot gets a different handle.

#include <cstdint>

namespace StreamIO {

class CIoStream;

inline constexpr int kMaxStreamSlots = 1024;

/// Internal: the CIoStream constructor and destructor call these.
class CStreamRegistry {
public:
    static void Register(CIoStream& stream);
    static void Unregister(CIoStream& stream);
};

/// The stream registered under the handle, or null for 0, a free slot or a
/// handle of an earlier stream in the same slot. Any thread.
CIoStream* LookupStream(std::uint32_t handle);

/// Closes the stream registered under the handle (it stays alive).
/// Returns 0, 6 for an unknown handle, the code of a CFileException, or 13
/// for any other exception. Any thread.
int CloseStreamHandle(std::uint32_t handle);

/// Number of streams registered now.
int RegisteredStreamCount();

/// Start-up: prepares the registry and creates the RAM disk "RAM:". A second
/// call keeps the existing disk.
void InitStreams();

/// Exit: aborts every registered stream, empties the registry and destroys
/// the RAM disk (RAM files still held by living streams stay valid until
/// those streams close).
void CloseAllStreams();

}  // namespace StreamIO
