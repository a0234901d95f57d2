#pragma once
// Whether the bytes of a Qt translation file (.qm) can be looked up safely.
// Qt reads a loaded file's tables without checking them, so one damaged
// offset or length in a language pack ends the program at the first text
// it looks up. A pack is used only after this check:
//   - the file's mark, then blocks (tag, 32-bit length) that end at the end,
//     among them the hash table and the messages;
//   - the messages are runs of known fields that stay inside the block and
//     end with the end mark, and every entry of the hash table points into
//     them at such a run;
//   - the context table, when there is one, has buckets and chains inside it;
//   - no dependency on other files (a pack loaded from memory has none to load).
// Pure; any thread.

#include <cstdint>
#include <span>

/// True when `bytes` form a translation file whose lookups stay inside it.
bool QmFileIsSound(std::span<const std::uint8_t> bytes);
