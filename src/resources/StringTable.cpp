#include "resources/StringTable.h"

#include "base/Text.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "resources/StringTableData.h"

namespace Strings {
namespace {

// The override is read on every lookup and replaced rarely. Readers copy the
// shared pointer under the lock and call the function outside it, so a
// concurrent SetOverride never destroys a function that is still running and
// an override may itself look texts up.
std::mutex overrideMutex;
std::shared_ptr<const Override> currentOverride;

std::shared_ptr<const Override> CurrentOverride()
{
    std::lock_guard lock(overrideMutex);
    return currentOverride;
}

const detail::Entry* FindBuiltIn(int id)
{
    const auto table = detail::BuiltInTable();
    const auto it = std::ranges::lower_bound(table, id, {}, &detail::Entry::id);
    return it != table.end() && it->id == id ? &*it : nullptr;
}

}  // namespace

std::u16string Load(int id)
{
    if (const auto hook = CurrentOverride()) {
        if (auto text = (*hook)(id)) return std::move(*text);
    }
    return LoadBuiltIn(id);
}

bool HasBuiltIn(int id)
{
    return FindBuiltIn(id) != nullptr;
}

std::u16string LoadBuiltIn(int id)
{
    const auto* entry = FindBuiltIn(id);
    return entry ? std::u16string(entry->text) : std::u16string();
}

void SetOverride(Override override)
{
    std::shared_ptr<const Override> next;
    if (override) next = std::make_shared<const Override>(std::move(override));
    std::lock_guard lock(overrideMutex);
    // The previous override leaves with `next`, after the lock is released.
    currentOverride.swap(next);
}

std::u16string Counted(int count, int oneId, int manyId)
{
    return Text::Format(Load(count == 1 ? oneId : manyId), {count});
}

}  // namespace Strings
