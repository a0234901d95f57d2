/*
 * Hands out sample arrays from a reference-counted arena when there is one and it has room,
 * otherwise from the heap; freeing returns a block to the arena that owns it, else to the heap.
 * Each copy holds a reference, so the arena outlives every allocator sharing it.
 */
#include "data/SampleAllocator.h"

#include "data/SampleArena.h"

CSampleAllocator::CSampleAllocator(CSampleArena* arena) noexcept : arena_(arena)
{
    if (arena_ != nullptr) arena_->AddRef();
}

CSampleAllocator::CSampleAllocator(const CSampleAllocator& other) noexcept : CSampleAllocator(other.arena_) {}

CSampleAllocator& CSampleAllocator::operator=(const CSampleAllocator& other) noexcept
{
    if (other.arena_ != nullptr) other.arena_->AddRef();
    if (arena_ != nullptr) arena_->Release();
    arena_ = other.arena_;
    return *this;
}

CSampleAllocator::~CSampleAllocator()
{
    if (arena_ != nullptr) arena_->Release();
}

std::uint16_t* CSampleAllocator::allocate(std::size_t n)
{
    // Limiting n to a quarter of the size range means the byte count below cannot overflow.
    if (n > std::size_t(-1) / 2 / sizeof(std::uint16_t)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(std::uint16_t);
    if (arena_ != nullptr)
        if (void* p = arena_->Allocate(bytes)) return static_cast<std::uint16_t*>(p);
    // A null result from the arena falls back to the heap here.
    return static_cast<std::uint16_t*>(::operator new(bytes));
}

void CSampleAllocator::deallocate(std::uint16_t* p, std::size_t n) noexcept
{
    // When the arena does not own p, the block came from operator new.
    if (arena_ != nullptr && arena_->FreeIfOwned(p, n * sizeof(std::uint16_t))) return;
    ::operator delete(p);
}
