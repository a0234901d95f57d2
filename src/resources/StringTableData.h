#pragma once
// The built-in English string table as data. Private to the string table
// (StringTable.cpp) and its tests; everyone else calls Strings::Load.

#include <span>
#include <string_view>

namespace Strings::detail {

struct Entry {
    int id;
    std::u16string_view text;
};

/// Every built-in entry, sorted by ascending id, each id once. The entries
/// are constant and live for the whole program; any thread may call it.
std::span<const Entry> BuiltInTable() noexcept;

}  // namespace Strings::detail
