#pragma once
// Choosing objects of a project: --ids with single IDs and ranges
// ("3-9,12"), --since and --until with dates (CliDates.h). An ID named alone
// that no object has, or a range that holds none, is a usage error naming
// it; the dates only narrow the choice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CliArgs.h"

class CSonarkData;

namespace cli {

struct SIdRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

struct SSelection {
    std::vector<SIdRange> ids;          // empty: every ID
    std::optional<std::int64_t> since;  // seconds since 1970 UTC, inclusive
    std::optional<std::int64_t> until;  // inclusive
};

/// The selection options, as they are spelled in the commands' help.
inline const std::vector<SOptionSpec> kSelectionOptions = {
    {"--ids", true, ""}, {"--since", true, ""}, {"--until", true, ""}};

/// Reads "3-9,12": IDs and ranges separated by commas; nothing when a part
/// is no ID or a range runs backwards.
std::optional<std::vector<SIdRange>> ParseIds(const std::string& text);

/// The selection of the command's options; `error` says what was wrong.
std::optional<SSelection> ReadSelection(const CArgs& args, std::string& error);

/// The indexes of the chosen objects in list order; nothing, with `error`
/// naming the ID or range that no object has.
std::optional<std::vector<int>> Choose(const CSonarkData& list, const SSelection& selection, std::string& error);

/// A choice was asked for and holds no object: says so (the commands that
/// choose all end with exitFailed then, writing nothing).
bool ReportNothingChosen(const SSelection& selection, const std::vector<int>& indexes);

}  // namespace cli
