/*
 * Keeps one lazily created registry of stream pointers behind a mutex. Register puts a stream in
 * the lowest free slot and gives it a generation-stamped handle, and Unregister empties that slot.
 * Lookups and closes by handle accept a slot only if its stream still carries that exact handle.
 * InitStreams and CloseAllStreams bracket the process and create and destroy the RAM disk.
 */
#include "streamio/StreamRegistry.h"

#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/RamDisk.h"
#include "streamio/ErrorCodes.h"

#include <mutex>
#include <vector>

namespace StreamIO {
namespace {

constexpr std::uint32_t kSlotMask = 0x3FF;
constexpr std::uint32_t kGenerationStep = 1024;

struct SRegistry {
    std::mutex lock;
    std::vector<CIoStream*> slots;
    std::uint32_t generation = kGenerationStep;
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}

// Caller holds the lock.
CIoStream* Find(SRegistry& r, std::uint32_t handle)
{
    const std::uint32_t slot = handle & kSlotMask;
    // Handle 0 is never valid. Comparing the whole handle with the stream's own rejects an older
    // handle whose slot has been reused.
    if (handle == 0 || slot >= r.slots.size()) return nullptr;
    CIoStream* stream = r.slots[slot];
    return stream != nullptr && stream->GetHandle() == handle ? stream : nullptr;
}

}  // namespace

void CStreamRegistry::Register(CIoStream& stream)
{
    SRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    std::size_t slot = 0;
    while (slot < r.slots.size() && r.slots[slot] != nullptr) ++slot;
    // With all 1024 slots taken, the stream keeps handle 0 and cannot be found by number.
    if (slot >= static_cast<std::size_t>(kMaxStreamSlots)) {
        stream.handle_ = 0;
        return;
    }
    if (slot == r.slots.size()) r.slots.push_back(nullptr);
    r.slots[slot] = &stream;
    // Example: generation 3072 and slot 5 give handle 3077.
    stream.handle_ = (r.generation & ~kSlotMask) | static_cast<std::uint32_t>(slot);
    r.generation += kGenerationStep;
    // Wrapping past 2^32 would make the generation 0, which in slot 0 would give handle 0, so the
    // counter restarts at 1024.
    if (r.generation < kGenerationStep) r.generation = kGenerationStep;
}

void CStreamRegistry::Unregister(CIoStream& stream)
{
    SRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    const std::uint32_t slot = stream.handle_ & kSlotMask;
    // The slot is emptied only if it still holds this stream. A stream left with handle 0, or one
    // whose slot CloseAllStreams cleared, therefore touches no other entry.
    if (stream.handle_ != 0 && slot < r.slots.size() && r.slots[slot] == &stream) r.slots[slot] = nullptr;
    stream.handle_ = 0;
}

CIoStream* LookupStream(std::uint32_t handle)
{
    SRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    return Find(r, handle);
}

int CloseStreamHandle(std::uint32_t handle)
{
    SRegistry& r = Registry();
    // The lock is held while closing so that the stream cannot be destroyed
    // underneath; Close never touches the registry.
    std::lock_guard guard(r.lock);
    CIoStream* stream = Find(r, handle);
    if (stream == nullptr) return errInvalidHandle;
    try {
        stream->Close();
    } catch (const CFileException& e) {
        return e.GetError();
    } catch (...) {
        return errInvalidData;
    }
    return errNone;
}

int RegisteredStreamCount()
{
    SRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    int count = 0;
    for (const CIoStream* s : r.slots) count += s != nullptr ? 1 : 0;
    return count;
}

void InitStreams()
{
    // Calling Registry constructs the static now rather than at first use.
    Registry();
    CRamDisk::CreateInstance(u"RAM:");
}

void CloseAllStreams()
{
    SRegistry& r = Registry();
    {
        std::lock_guard guard(r.lock);
        for (CIoStream*& stream : r.slots) {
            if (stream == nullptr) continue;
            stream->Abort();
            stream = nullptr;
        }
        r.slots.clear();
        r.slots.shrink_to_fit();
    }
    CRamDisk::DestroyInstance();
}

}  // namespace StreamIO
