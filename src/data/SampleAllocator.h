#pragma once
// CSampleAllocator: where the array of a waveform (TSamples, Samples.h) takes
// its memory: from a shared sample arena while it is given one (the arrays a
// list read places side by side in one mapping) and from the heap otherwise.
//
// - A vector copied with it starts on the heap: a copied array never keeps
//   an arena alive.
// - Moves and swaps take the allocator along, so an array that moves still
//   frees into the arena it came from.
// - It leaves an element it constructs without a value as it is: a reader
//   that writes every sample at once skips a pass over all of a project's
//   samples.
//
// The arena lives while any allocator refers to it (reference counted,
// from any thread); see SampleArena.h.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

class CSampleArena;

class CSampleAllocator {
public:
    using value_type = std::uint16_t;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    template <typename U>
    struct rebind {
        static_assert(std::is_same_v<U, std::uint16_t>, "sample storage holds 16-bit samples only");
        using other = CSampleAllocator;
    };

    /// The heap.
    CSampleAllocator() noexcept = default;
    /// Takes memory from `arena` while it has room (null: the heap); shares it.
    explicit CSampleAllocator(CSampleArena* arena) noexcept;
    CSampleAllocator(const CSampleAllocator& other) noexcept;
    CSampleAllocator& operator=(const CSampleAllocator& other) noexcept;
    ~CSampleAllocator();

    std::uint16_t* allocate(std::size_t n);
    void deallocate(std::uint16_t* p, std::size_t n) noexcept;

    /// A copied array starts on the heap.
    CSampleAllocator select_on_container_copy_construction() const noexcept { return {}; }

    /// Default-initialises: a new sample is written before it is read.
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    CSampleArena* Arena() const noexcept { return arena_; }

    /// Equal when each can free what the other allocated.
    friend bool operator==(const CSampleAllocator& a, const CSampleAllocator& b) noexcept
    {
        return a.arena_ == b.arena_;
    }

private:
    CSampleArena* arena_ = nullptr;
};
