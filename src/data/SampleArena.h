#pragma once
// CSampleArena: one anonymous memory mapping that holds the sample arrays
// of an object list as the list is read, side by side, so that reading a
// project touches a few large blocks instead of one heap block per object.
//
// A reader creates an arena sized from the bytes it has left to read,
// allocates the arrays in file order and seals it when the list is read;
// sealing ends allocation and unmaps the unused tail. Freeing an array gives
// back the pages no live array uses any more; the mapping goes with the last
// allocator that refers to it (CSampleAllocator counts the references).
//
// Allocation is the reader's alone (one thread, before the list is shared);
// freeing and the reference counts are safe from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "data/SampleAllocator.h"

/// How an arena's pages are first touched.
enum NArenaPaging : std::uint8_t {
    apSmallPages = 0,   ///< 4 KiB pages, one fault each
    apHugePages = 1,    ///< transparent huge pages asked for (MADV_HUGEPAGE)
    apPopulate = 2,     ///< small pages, faulted ahead in batches (MADV_POPULATE_WRITE)
    apHugePopulate = 3, ///< both
};

class CSampleArena {
public:
    /// An arena of at least `capacity` bytes, handed out as the allocator that
    /// holds its only reference; the heap's allocator when `capacity` is 0,
    /// the mapping fails, or huge pages are asked for and the kernel offers
    /// none (on small pages an arena is no faster than the heap).
    static CSampleAllocator Create(std::size_t capacity);

    /// Whether the kernel gives transparent huge pages to a mapping that asks
    /// for them (read once).
    static bool HugePagesOffered();

    /// The paging of arenas created from now on (default: the fastest
    /// measured); for the benchmarks that compare them.
    static void SetPaging(NArenaPaging paging);

    CSampleArena(const CSampleArena&) = delete;
    CSampleArena& operator=(const CSampleArena&) = delete;

    void AddRef() noexcept;
    /// The last reference unmaps the arena.
    void Release() noexcept;

    /// `bytes` from the arena (16-byte aligned), or null when it is sealed or full.
    void* Allocate(std::size_t bytes) noexcept;
    /// Frees an array when it lies in the arena and returns true; false
    /// (nothing done) for memory from elsewhere.
    bool FreeIfOwned(const void* p, std::size_t bytes) noexcept;
    /// Ends allocation and gives the unused tail back.
    void Seal() noexcept;

    /// Bytes of the arrays allocated and not yet freed.
    std::size_t LiveBytes() const;
    /// Bytes still mapped (the tail is unmapped when sealed).
    std::size_t MappedBytes() const;
    /// Pages holding at least one live array.
    std::size_t PagesInUse() const;

private:
    CSampleArena(char* base, std::size_t size, NArenaPaging paging);
    ~CSampleArena();

    void Populate(std::size_t end);
    void GiveBackEmptyPages();

    std::atomic<std::size_t> refs_{0};
    mutable std::mutex mutex_;
    char* base_;
    std::size_t size_;           // mapped bytes
    std::size_t used_ = 0;       // allocation cursor
    std::size_t populated_ = 0;  // bytes faulted in ahead (apPopulate)
    std::size_t live_ = 0;
    std::size_t emptyPages_ = 0;  // emptied since the last give-back
    bool sealed_ = false;
    bool populate_;
    std::vector<std::uint32_t> arraysOnPage_;  // live arrays touching each page; a mark once given back
};
