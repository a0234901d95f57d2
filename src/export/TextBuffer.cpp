/*
 * Grows the room to the largest of size plus count, twice the old room, or 4096, copying only the
 * written text.
 */
#include "export/TextBuffer.h"

#include <algorithm>
#include <cstring>

void CTextBuffer::Grow(std::size_t count)
{
    const std::size_t capacity = std::max({size_ + count, 2 * capacity_, std::size_t{4096}});
    auto data = std::make_unique_for_overwrite<char16_t[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_ * sizeof(char16_t));
    data_ = std::move(data);
    capacity_ = capacity;
}
