/*
 * Maps a registry-style key to a store group. It splits the key into parts, drops the
 * Software\Zelvar prefix (and Sonarklink after it), and joins the remaining parts with slashes.
 */
#include "base/SettingsKey.h"

#include <vector>

#include "base/Text.h"

namespace {

std::vector<std::u16string> KeyParts(std::u16string_view key)
{
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= key.size()) {
        // Both backslash and slash separate parts, and an empty part between two separators is
        // skipped.
        std::size_t end = key.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos) end = key.size();
        if (end > start) parts.emplace_back(key.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsPart(const std::vector<std::u16string>& parts, std::size_t index, std::u16string_view name)
{
    return index < parts.size() && Text::EqualsNoCase(parts[index], name);
}

}  // namespace

std::string SettingsGroupOfKey(std::u16string_view registryKey)
{
    const std::vector<std::u16string> parts = KeyParts(registryKey);
    std::size_t first = 0;
    // A key loses its prefix only when it starts with both parts. "Software\Zelvar\Sonarklink"
    // alone leaves no parts and gives the empty group.
    if (IsPart(parts, 0, u"Software") && IsPart(parts, 1, u"Zelvar")) {
        first = 2;
        if (IsPart(parts, 2, u"Sonarklink")) first = 3;
    }
    std::string group;
    for (std::size_t i = first; i < parts.size(); ++i) {
        if (!group.empty()) group += '/';
        group += Text::ToUtf8(parts[i]);
    }
    return group;
}
