#pragma once
// ASCII-only comparisons with letters' case ignored, for the words of
// URLs and settings (schemes such as "ftp://" or "postgresql://").

#include <cstddef>
#include <string_view>

namespace Text {

/// Whether `text` begins with `prefix`, ASCII letters' case ignored.
inline bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i])) return false;
    return true;
}

}  // namespace Text
