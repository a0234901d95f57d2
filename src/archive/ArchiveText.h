#pragma once
// Texts the archive compares with their case ignored: both engines compare
// the folded forms that the archive writes beside the texts, so that a find
// answers the same on SQLite and PostgreSQL whatever their collations.
// Pure functions, any thread.

#include <string>
#include <string_view>

namespace Archive {

/// The text in lower case as UTF-8: ASCII, Latin-1, Latin Extended-A,
/// Greek and Cyrillic capitals become small letters; other characters stay.
std::string FoldCase(std::u16string_view text);

/// A LIKE pattern that finds the folded `text` anywhere: '%' and '_' in it
/// are matched as themselves (escaped with '\').
std::string ContainsPattern(std::u16string_view text);

}  // namespace Archive
