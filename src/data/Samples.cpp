/*
 * Builds and writes the shared arrays behind TSamples. Every write goes through Own, which makes
 * an array when there is none and copies one that other values also hold.
 */
#include "data/Samples.h"

TSamples::TSamples(size_type n, const CSampleAllocator& from)
{
    if (n > 0) store_ = std::make_shared<TStore>(n, std::uint16_t{0}, from);
}

TSamples::TSamples(size_type n, const CSampleAllocator& from, SUnfilled)
{
    // The count constructor builds each element through CSampleAllocator::construct with no value,
    // so the samples stay unwritten.
    if (n > 0) store_ = std::make_shared<TStore>(n, from);
}

CSampleAllocator TSamples::get_allocator() const noexcept
{
    return store_ ? store_->get_allocator() : CSampleAllocator();
}

std::span<std::uint16_t> TSamples::Writable()
{
    if (!store_) return {};
    TStore& own = Own();
    return {own.data(), own.size()};
}

void TSamples::assign(size_type n, std::uint16_t value)
{
    Own().assign(n, value);
}

TSamples::TStore& TSamples::Own()
{
    if (!store_)
        store_ = std::make_shared<TStore>();
    else if (store_.use_count() > 1)
        store_ = std::make_shared<TStore>(store_->begin(), store_->end());  // the copy goes to the heap
    return *store_;
}
