#include "data/SampleArena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Under AddressSanitizer the arena's free parts are poisoned, so that reading
// past a waveform's end is reported as it is for heap arrays.
#if defined(__SANITIZE_ADDRESS__)
void Poison(const void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(const void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
void Poison(const void*, std::size_t) {}
void Unpoison(const void*, std::size_t) {}
#endif

constexpr std::size_t kAlign = 16;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Faulting ahead in pieces of this size batches the page faults without
// holding much more than the arrays need.
constexpr std::size_t kPopulateStep = std::size_t{2} << 20;
// Emptied pages are given back once they add up to this much (or to an
// eighth of the arena).
constexpr std::size_t kGiveBackStep = std::size_t{4} << 20;
// Marks a page given back: empty, and not counted again.
constexpr std::uint32_t kGivenBack = 0xFFFFFFFFu;

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif

std::atomic<NArenaPaging> gPaging{apHugePages};

std::size_t PageSize()
{
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

bool WantsHugePages(NArenaPaging p)
{
    return p == apHugePages || p == apHugePopulate;
}

}  // namespace

bool CSampleArena::HugePagesOffered()
{
    static const bool offered = [] {
        std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string modes;
        std::getline(in, modes);
        return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
    }();
    return offered;
}

namespace {

// Maps `size` bytes; a mapping of huge pages starts on a huge-page boundary,
// so that its first and last pieces can be huge pages too.
char* Map(std::size_t size, bool huge)
{
    const std::size_t slack = huge ? kHugePage : 0;
    void* raw = mmap(nullptr, size + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    auto* start = static_cast<char*>(raw);
    if (!huge) return start;
    auto* base = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
    if (base > start) munmap(start, static_cast<std::size_t>(base - start));
    const std::size_t tail = slack - static_cast<std::size_t>(base - start);
    if (tail > 0) munmap(base + size, tail);
    madvise(base, size, MADV_HUGEPAGE);  // a hint: without it the arena works on small pages
    return base;
}

}  // namespace

CSampleAllocator CSampleArena::Create(std::size_t capacity)
{
    if (capacity == 0) return {};
    const NArenaPaging paging = gPaging.load();
    if (WantsHugePages(paging) && !HugePagesOffered()) return {};
    const bool huge = WantsHugePages(paging) && capacity >= kHugePage;
    const std::size_t size = RoundUp(capacity, huge ? kHugePage : PageSize());
    char* base = Map(size, huge);
    if (base == nullptr) return {};
    CSampleArena* arena = nullptr;
    try {
        arena = new CSampleArena(base, size, paging);
    } catch (...) {
        munmap(base, size);
        return {};
    }
    return CSampleAllocator(arena);  // the allocator owns the arena from here on
}

void CSampleArena::SetPaging(NArenaPaging paging)
{
    gPaging.store(paging);
}

CSampleArena::CSampleArena(char* base, std::size_t size, NArenaPaging paging)
    : base_(base), size_(size), populate_(paging == apPopulate || paging == apHugePopulate),
      arraysOnPage_(size / PageSize(), 0)
{
    Poison(base_, size_);
}

CSampleArena::~CSampleArena()
{
    Unpoison(base_, size_);
    munmap(base_, size_);
}

void CSampleArena::AddRef() noexcept
{
    refs_.fetch_add(1, std::memory_order_relaxed);
}

void CSampleArena::Release() noexcept
{
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void* CSampleArena::Allocate(std::size_t bytes) noexcept
{
    if (bytes == 0) return nullptr;
    const std::lock_guard lock(mutex_);
    const std::size_t at = RoundUp(used_, kAlign);
    if (sealed_ || at > size_ || size_ - at < bytes) return nullptr;
    used_ = at + bytes;
    live_ += bytes;
    Unpoison(base_ + at, bytes);
    if (populate_ && used_ > populated_) Populate(used_);
    const std::size_t page = PageSize();
    for (std::size_t k = at / page; k <= (used_ - 1) / page; ++k) {
        std::uint32_t& arrays = arraysOnPage_[k];
        if (arrays == kGivenBack) arrays = 0;
        else if (arrays == 0 && k * page < at) --emptyPages_;  // an emptied page taken again
        ++arrays;
    }
    return base_ + at;
}

// Faults in the next piece at once: one call instead of a fault per page.
void CSampleArena::Populate(std::size_t end)
{
    const std::size_t to = std::min(size_, RoundUp(end, kPopulateStep));
    if (madvise(base_ + populated_, to - populated_, MADV_POPULATE_WRITE) != 0) {
        populate_ = false;  // an older kernel: the pages fault in as they are written
        return;
    }
    populated_ = to;
}

bool CSampleArena::FreeIfOwned(const void* p, std::size_t bytes) noexcept
{
    const auto* at = static_cast<const char*>(p);
    const std::lock_guard lock(mutex_);
    if (at < base_ || at >= base_ + size_) return false;
    if (bytes == 0) return true;
    const auto offset = static_cast<std::size_t>(at - base_);
    live_ -= bytes;
    Poison(at, bytes);
    const std::size_t page = PageSize();
    for (std::size_t k = offset / page; k <= (offset + bytes - 1) / page; ++k)
        if (--arraysOnPage_[k] == 0) ++emptyPages_;
    // Empty pages go back in runs once there are enough of them: a call per
    // freed array would make closing a project cost a system call per object.
    if (emptyPages_ * page >= std::max(kGiveBackStep, size_ / 8)) GiveBackEmptyPages();
    return true;
}

void CSampleArena::GiveBackEmptyPages()
{
    const std::size_t page = PageSize();
    const std::size_t pages = arraysOnPage_.size();
    for (std::size_t k = 0; k < pages;) {
        if (arraysOnPage_[k] != 0) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < pages && arraysOnPage_[end] == 0) arraysOnPage_[end++] = kGivenBack;
        madvise(base_ + k * page, (end - k) * page, MADV_DONTNEED);
        k = end;
    }
    emptyPages_ = 0;
}

void CSampleArena::Seal() noexcept
{
    const std::lock_guard lock(mutex_);
    sealed_ = true;
    const std::size_t keep = RoundUp(used_, PageSize());
    Unpoison(base_ + keep, size_ - keep);
    if (keep < size_ && munmap(base_ + keep, size_ - keep) == 0) {
        size_ = keep;
        arraysOnPage_.resize(keep / PageSize());
        arraysOnPage_.shrink_to_fit();
    }
}

std::size_t CSampleArena::LiveBytes() const
{
    const std::lock_guard lock(mutex_);
    return live_;
}

std::size_t CSampleArena::MappedBytes() const
{
    const std::lock_guard lock(mutex_);
    return size_;
}

std::size_t CSampleArena::PagesInUse() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(arraysOnPage_.begin(), arraysOnPage_.end(), [](std::uint32_t n) { return n != 0 && n != kGivenBack; }));
}
