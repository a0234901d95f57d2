#pragma once
// TSamples: an object's waveform, 16-bit samples. Copies share one array:
// the downloaded and the working list, an undo step and a copy for another
// thread hold a measurement's samples once. Reading is through const members
// only, so no read ever copies; the first write through an array that is
// shared gives the writer an array of its own, on the heap.
//
// New samples are zeros, except through the constructor that says otherwise
// (kUnfilled): a reader that writes every sample at once skips a pass over
// all of a project's samples.
//
// Sharing is counted atomically, so copies may live on other threads. As for
// any value, one TSamples is not read on one thread while written on another.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "data/SampleAllocator.h"

class TSamples {
public:
    using value_type = std::uint16_t;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_reference = const std::uint16_t&;
    using reference = const_reference;
    using const_iterator = const std::uint16_t*;
    using iterator = const_iterator;

    struct SUnfilled {};
    /// `n` samples the caller writes before anything reads them.
    static constexpr SUnfilled kUnfilled{};

    TSamples() noexcept = default;
    /// `n` zeros, in memory from `from`.
    explicit TSamples(size_type n, const CSampleAllocator& from = CSampleAllocator());
    TSamples(size_type n, const CSampleAllocator& from, SUnfilled);
    TSamples(std::initializer_list<std::uint16_t> values) : TSamples(values.begin(), values.end()) {}
    template <std::input_iterator It>
    TSamples(It first, It last)
    {
        assign(first, last);
    }

    size_type size() const noexcept { return store_ ? store_->size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    const std::uint16_t* data() const noexcept { return store_ ? store_->data() : nullptr; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size(); }
    const std::uint16_t& operator[](size_type i) const noexcept { return (*store_)[i]; }
    const std::uint16_t& front() const noexcept { return store_->front(); }
    const std::uint16_t& back() const noexcept { return store_->back(); }
    /// Where the array's memory comes from (the heap when there is none).
    CSampleAllocator get_allocator() const noexcept;

    /// The samples to write in place; an array that is shared is copied first.
    std::span<std::uint16_t> Writable();
    void assign(size_type n, std::uint16_t value);
    template <std::input_iterator It>
    void assign(It first, It last)
    {
        Own().assign(first, last);
    }
    void resize(size_type n) { Own().resize(n, 0); }
    void push_back(std::uint16_t value) { Own().push_back(value); }
    void clear() noexcept { store_.reset(); }

    /// True when both hold the very same array (not merely equal samples).
    bool SharesWith(const TSamples& other) const noexcept { return store_ != nullptr && store_ == other.store_; }
    /// True when another value holds this array too (a hint while other
    /// threads copy or drop values that share it).
    bool IsShared() const noexcept { return store_.use_count() > 1; }

    friend bool operator==(const TSamples& a, const TSamples& b) noexcept
    {
        return a.store_ == b.store_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    using TStore = std::vector<std::uint16_t, CSampleAllocator>;

    /// The array, this value's alone: made when there is none, copied when shared.
    TStore& Own();

    std::shared_ptr<TStore> store_;  // null: no samples
};
