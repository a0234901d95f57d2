#pragma once
// Dates on the command line: written as ISO 8601 with the offset of local
// time, and read from --since and --until.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

/// "2024-03-05T14:07:00+01:00": the local time of `seconds` (since 1970
/// UTC) with its offset from UTC.
std::string IsoLocal(std::int64_t seconds);

/// Reads "2024-03-05", "2024-03-05T14:07", "2024-03-05 14:07:30", each
/// optionally followed by "Z" or an offset ("+01:00", "-0500"); without an
/// offset the time is local. A date alone means its first second, or with
/// `endOfDay` its last; likewise a time without seconds means its minute's
/// first or last second. Nothing for any other text or a date that does not
/// exist.
std::optional<std::int64_t> ParseDateTime(std::string_view text, bool endOfDay);

}  // namespace cli
