/*
 * Builds ReadInt and WriteInt on the string methods, and provides a map-backed store whose groups
 * each map keys to values under one mutex. Named values are the keys of the kSettingsGroup group.
 */
#include "base/SettingsStore.h"

#include <charconv>

#include "base/Text.h"

std::optional<int> ParseDecimalSetting(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    // An int needs at most 11 characters with its sign, so longer text is rejected before it is
    // copied.
    if (text.empty() || text.size() > 16) return std::nullopt;
    std::string ascii;
    for (const char16_t c : text) {
        // Any non-ASCII character means the text is not a number.
        if (c >= 0x80) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    const char* first = ascii.data();
    // from_chars accepts a leading minus but not a plus, so a plus is skipped. "+-5" and a lone
    // "+" keep their plus and fail.
    if (*first == '+' && ascii.size() > 1 && ascii[1] != '-') ++first;
    int value = 0;
    const auto [end, ec] = std::from_chars(first, ascii.data() + ascii.size(), value);
    // Overflow makes from_chars report an error, and trailing text such as "12abc" leaves end
    // short of the text's end; both give nullopt. " +42 " gives 42.
    if (ec != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

std::optional<int> ISettingsStore::ReadInt(std::string_view name) const
{
    const auto text = ReadString(name);
    if (!text) return std::nullopt;
    return ParseDecimalSetting(*text);
}

void ISettingsStore::WriteInt(std::string_view name, int value)
{
    WriteString(name, Text::FromUtf8(std::to_string(value)));
}

std::optional<std::u16string> CMemorySettingsStore::ReadString(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    const auto group = groups_.find(kSettingsGroup);
    if (group == groups_.end()) return std::nullopt;
    const auto it = group->second.find(name);
    if (it == group->second.end()) return std::nullopt;
    return it->second;
}

void CMemorySettingsStore::WriteString(std::string_view name, std::u16string_view value)
{
    // The named values are stored as keys of kSettingsGroup, so ReadGroup(kSettingsGroup) lists
    // them too.
    WriteGroupValue(kSettingsGroup, name, value);
}

bool CMemorySettingsStore::WriteGroupValue(std::string_view group, std::string_view key, std::u16string_view value)
{
    std::lock_guard lock(mutex_);
    auto it = groups_.find(group);
    // The first write to a group creates it.
    if (it == groups_.end()) it = groups_.emplace(std::string(group), CGroup()).first;
    it->second.insert_or_assign(std::string(key), std::u16string(value));
    return true;
}

std::vector<SSettingEntry> CMemorySettingsStore::ReadGroup(std::string_view group) const
{
    std::lock_guard lock(mutex_);
    std::vector<SSettingEntry> entries;
    const auto it = groups_.find(group);
    if (it == groups_.end()) return entries;
    // std::map keeps its keys sorted, which gives the key order the interface promises.
    for (const auto& [key, value] : it->second) entries.push_back({key, value});
    return entries;
}
