#include "streamio/PortSettings.h"

#include <algorithm>

#include "base/SettingsStore.h"
#include "base/Text.h"

namespace StreamIO {

std::vector<SPortEntry> ReadPortSettings(const ISettingsStore& settings)
{
    std::vector<SPortEntry> entries;
    for (const SSettingEntry& e : settings.ReadGroup(kPortSettingsGroup))
        if (const auto entry = ParsePortMapping(Text::FromUtf8(e.key) + u"=" + e.value)) entries.push_back(*entry);
    // Keys differing only in case name the same port; the last one by key wins.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SPortEntry& a, const SPortEntry& b) { return a.number < b.number; });
    std::vector<SPortEntry> unique;
    for (const SPortEntry& e : entries) {
        if (!unique.empty() && unique.back().number == e.number) unique.back() = e;
        else unique.push_back(e);
    }
    return unique;
}

}  // namespace StreamIO
