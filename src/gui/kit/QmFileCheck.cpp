/*
 * Walks a .qm file's layout without trusting any length. SplitBlocks cuts the bytes after the mark
 * into tagged blocks, and the messages are parsed run by run. Each hash entry's offset must start
 * a parsable message, and an optional context table's buckets and chains must stay in bounds.
 * QmFileIsSound combines these checks and fails at the first out-of-range read.
 */
#include "gui/kit/QmFileCheck.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 16> kMark = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95,
                                                0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};

// Block tags.
constexpr std::uint8_t kContexts = 0x2F;
constexpr std::uint8_t kHashes = 0x42;
constexpr std::uint8_t kMessages = 0x69;
constexpr std::uint8_t kDependencies = 0x96;

// Field tags of a message.
constexpr std::uint8_t kEnd = 1;
constexpr std::uint8_t kTranslation = 3;
constexpr std::uint8_t kObsolete1 = 5;
constexpr std::uint8_t kSourceText = 6;
constexpr std::uint8_t kContext = 7;
constexpr std::uint8_t kComment = 8;

constexpr std::size_t kHashEntry = 8;  // hash, offset

// Big-endian; the caller must have checked that four bytes remain at `at`.
std::uint32_t Read32(Bytes b, std::size_t at)
{
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

std::uint16_t Read16(Bytes b, std::size_t at)
{
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

// Each slot is filled at most once; dependencies only records that such a block was seen.
struct SBlocks {
    std::optional<Bytes> contexts, hashes, messages;
    bool dependencies = false;
};

std::optional<SBlocks> SplitBlocks(Bytes bytes)
{
    if (bytes.size() < kMark.size() || !std::equal(kMark.begin(), kMark.end(), bytes.begin())) return std::nullopt;
    SBlocks blocks;
    for (std::size_t at = kMark.size(); at < bytes.size();) {
        // Each block header is a tag byte and a 32-bit length; fewer than five bytes left after a
        // block, such as four at the end, mean a cut-off file.
        if (bytes.size() - at < 5) return std::nullopt;
        const std::uint8_t tag = bytes[at];
        const std::size_t length = Read32(bytes, at + 1);
        at += 5;
        // Compared against the remaining size, so a huge length cannot push `at` past the end or
        // overflow it.
        if (length > bytes.size() - at) return std::nullopt;
        const Bytes block = bytes.subspan(at, length);
        at += length;
        std::optional<Bytes>* slot = tag == kContexts ? &blocks.contexts
                                     : tag == kHashes ? &blocks.hashes
                                     : tag == kMessages ? &blocks.messages
                                                        : nullptr;
        if (tag == kDependencies) blocks.dependencies = true;
        if (slot == nullptr) continue;
        if (slot->has_value()) return std::nullopt;  // a block twice: which one Qt takes is its own affair
        *slot = block;
    }
    return blocks;
}

// One message from `at`: known fields, each inside the messages, up to the
// end mark. Where it ends, or nothing.
std::optional<std::size_t> MessageEnd(Bytes messages, std::size_t at)
{
    while (at < messages.size()) {
        const std::uint8_t tag = messages[at++];
        if (tag == kEnd) return at;
        // Every field except the end mark carries at least four more bytes: a length, or for the
        // obsolete tag a fixed four-byte value.
        if (messages.size() - at < 4) return std::nullopt;
        if (tag == kObsolete1) {
            at += 4;
            continue;
        }
        if (tag != kTranslation && tag != kSourceText && tag != kContext && tag != kComment) return std::nullopt;
        const std::uint32_t length = Read32(messages, at);
        at += 4;
        // A missing translation is marked by a length of all ones.
        if (tag == kTranslation && length == 0xFFFFFFFFU) continue;
        // A translation must be a whole number of two-byte units, so a length of 5 is rejected
        // even when 5 bytes remain.
        if ((tag == kTranslation && (length & 1U) != 0) || length > messages.size() - at) return std::nullopt;
        at += length;
    }
    // Running off the block without the end mark means the message is cut off.
    return std::nullopt;
}

// Every message, one after the other, to the block's end.
bool MessagesAreSound(Bytes messages)
{
    // An empty messages block passes; otherwise each run must start where the last one ended.
    for (std::size_t at = 0; at < messages.size();) {
        const std::optional<std::size_t> end = MessageEnd(messages, at);
        if (!end) return false;
        at = *end;
    }
    return true;
}

bool HashesAreSound(Bytes hashes, Bytes messages)
{
    // Each entry is eight bytes with the offset in its last four; the first four are not checked.
    if (hashes.size() % kHashEntry != 0) return false;
    for (std::size_t at = 0; at < hashes.size(); at += kHashEntry) {
        const std::uint32_t offset = Read32(hashes, at + 4);
        if (offset >= messages.size() || !MessageEnd(messages, offset)) return false;
    }
    return true;
}

// A table of bucket offsets (16-bit count, then the offsets), then chains of
// length-prefixed names that end with a zero length.
bool ContextsAreSound(Bytes contexts)
{
    if (contexts.size() < 2) return false;
    const std::size_t buckets = Read16(contexts, 0);
    // Example: 3 buckets give a table of 2 + 6 = 8 bytes, and a bucket offset of 5 starts its
    // chain at 8 + 10 = 18, because offsets count two-byte units past the table.
    const std::size_t table = 2 + 2 * buckets;
    if (buckets == 0 || table > contexts.size()) return false;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        const std::size_t offset = Read16(contexts, 2 + 2 * bucket);
        if (offset == 0) continue;
        std::size_t at = table + 2 * offset;
        for (;;) {
            if (at >= contexts.size()) return false;
            const std::size_t length = contexts[at++];
            if (length == 0) break;
            if (length > contexts.size() - at) return false;
            at += length;
        }
    }
    return true;
}

}  // namespace

bool QmFileIsSound(std::span<const std::uint8_t> bytes)
{
    const std::optional<SBlocks> blocks = SplitBlocks(bytes);
    // A pack without texts is no pack either.
    if (!blocks || blocks->dependencies || !blocks->hashes || !blocks->messages) return false;
    if (!MessagesAreSound(*blocks->messages) || !HashesAreSound(*blocks->hashes, *blocks->messages)) return false;
    // A file without a context table passes when its messages and hashes do.
    return !blocks->contexts || ContextsAreSound(*blocks->contexts);
}
