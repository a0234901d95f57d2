#pragma once
// The program's string table. Every text the user sees is looked up here by
// its id; a language pack may replace texts through the override hook.

#include <functional>
#include <optional>
#include <string>

namespace Strings {

/// Text of string `id`: the override's text when it supplies one, else the
/// built-in English text; empty for an unknown id. Any thread may call it.
std::u16string Load(int id);

/// A count with its noun: string `oneId` for exactly one (its %d, if any,
/// gets the 1), string `manyId` with %d for any other count.
std::u16string Counted(int count, int oneId, int manyId);

/// True when the built-in table has `id`.
bool HasBuiltIn(int id);

/// Built-in English text, ignoring any override; empty for an unknown id.
std::u16string LoadBuiltIn(int id);

/// Replaces texts (a language pack): return a text to use it, nullopt to
/// fall back to English. Pass an empty function to remove the override.
/// Call before other threads start using the table.
using Override = std::function<std::optional<std::u16string>(int id)>;
void SetOverride(Override override);

}  // namespace Strings
