#pragma once
// The command line's --json documents: built as nlohmann ordered_json, so
// members keep the order they were added in, and laid out for people to
// read: members one per line, indented by two blanks, an array of plain
// values (numbers such as a waveform) on one line.

#include <cstdio>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace cli {

using ordered_json = nlohmann::ordered_json;

/// The document as UTF-8 text with a final line end. Strings that are no
/// valid UTF-8 get U+FFFD in place of the bad bytes; NaN and infinities
/// are written as null.
std::string JsonText(const ordered_json& document);

/// A value laid out as a member at `depth` of a document (no line end).
std::string JsonValueText(const ordered_json& value, int depth);

/// Writes `document` to `out` with the array `key` (a member of its top
/// level) made of `count` objects that `element` gives one at a time, so
/// that no more than one of them is held. `document[key]` is replaced.
void PrintJsonStreamed(std::FILE* out, ordered_json document, const std::string& key, int count,
                       const std::function<ordered_json(int)>& element);

}  // namespace cli
