#pragma once
// The status texts of a search, made from its events where they are shown
// (the wizard's status lines, the command line's messages). Every text comes
// from the string table.

#include <string>

namespace Device {

struct SSearchEvent;

/// The search's status text for the event: the line announcing the port,
/// and after an outcome that line, CR LF and the outcome.
std::u16string SearchEventText(const SSearchEvent& event);
/// The outcome line alone; empty for `trying`.
std::u16string SearchOutcomeText(const SSearchEvent& event);

}  // namespace Device
