/*
 * Layers in-memory changes over a saved store that is only read: a read takes a changed value
 * first, and a write goes to the changes alone.
 */
#include "base/UnsavedSettingsStore.h"

#include <map>
#include <stdexcept>

CUnsavedSettingsStore::CUnsavedSettingsStore(std::unique_ptr<const ISettingsStore> saved) : saved_(std::move(saved))
{
    // Rejecting null here lets every later call dereference saved_ without a check.
    if (!saved_) throw std::invalid_argument("CUnsavedSettingsStore needs a saved store");
}

std::optional<std::u16string> CUnsavedSettingsStore::ReadString(std::string_view name) const
{
    if (auto changed = changes_.ReadString(name)) return changed;
    return saved_->ReadString(name);
}

void CUnsavedSettingsStore::WriteString(std::string_view name, std::u16string_view value)
{
    changes_.WriteString(name, value);
}

bool CUnsavedSettingsStore::WriteGroupValue(std::string_view group, std::string_view key, std::u16string_view value)
{
    return changes_.WriteGroupValue(group, key, value);
}

std::vector<SSettingEntry> CUnsavedSettingsStore::ReadGroup(std::string_view group) const
{
    std::map<std::string, std::u16string> merged;
    // Saved entries go in first, then the changes overwrite them by key; the map drops duplicates
    // and orders by key, so saved a=1, b=2 with change b=3 gives a=1, b=3.
    for (SSettingEntry& e : saved_->ReadGroup(group)) merged.insert_or_assign(std::move(e.key), std::move(e.value));
    for (SSettingEntry& e : changes_.ReadGroup(group)) merged.insert_or_assign(std::move(e.key), std::move(e.value));
    std::vector<SSettingEntry> entries;
    for (auto& [key, value] : merged) entries.push_back({key, std::move(value)});
    return entries;
}
