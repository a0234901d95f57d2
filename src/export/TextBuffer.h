#pragma once
// CTextBuffer: a growing UTF-16 text that the export writes into directly.
// Unlike a string it leaves its spare room unfilled, so a writer can ask for
// the most room a number may need and keep only what it wrote. Cleared
// between writes, it keeps its room: one buffer serves a whole export.

#include <cstddef>
#include <memory>
#include <string_view>

class CTextBuffer {
public:
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    std::u16string_view View() const { return {data_.get(), size_}; }
    /// Forgets the text and keeps the room.
    void Clear() { size_ = 0; }

    void Append(std::u16string_view text)
    {
        char16_t* p = Reserve(text.size());
        if (!text.empty()) text.copy(p, text.size());
        size_ += text.size();
    }
    void Append(char16_t c) { *Reserve(1) = c; ++size_; }

    /// Room for at least `count` more characters after the text; returns
    /// where they go. End the text with SetEnd before anything else grows it.
    char16_t* Reserve(std::size_t count)
    {
        if (capacity_ - size_ < count) Grow(count);
        return data_.get() + size_;
    }
    /// Ends the text at `end`, a place within the room the last Reserve made.
    void SetEnd(const char16_t* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

private:
    void Grow(std::size_t count);

    std::unique_ptr<char16_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
