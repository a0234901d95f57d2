/*
 * Turns the --ids, --since and --until options into an SSelection and applies it to a project's
 * object list. ReadSelection parses the options. Choose rejects any ID range that no object falls
 * in, then returns the indexes that pass Chosen. ReportNothingChosen fails a selection that was
 * asked for but matched nothing.
 */
#include "CliSelection.h"

#include <sstream>

#include "CliDates.h"
#include "CliOutput.h"
#include "base/Text.h"
#include "data/SonarkData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

// The largest object ID, the top of the std::uint32_t range.
constexpr long kMaxId = 0xFFFFFFFFL;

bool Within(std::uint32_t id, const SIdRange& range)
{
    return id >= range.first && id <= range.last;
}

// Every date bound that is set must hold, but the ID ranges are alternatives: a match in any one
// of them is enough.
bool Chosen(const TObject& o, const SSelection& s)
{
    if (s.since && o.dateTime < *s.since) return false;
    if (s.until && o.dateTime > *s.until) return false;
    if (s.ids.empty()) return true;
    for (const SIdRange& r : s.ids)
        if (Within(o.objectId, r)) return true;
    return false;
}

std::optional<std::int64_t> ReadDate(const CArgs& args, const char* option, bool endOfDay, std::string& error)
{
    const auto text = args.Value(option);
    if (!text) return std::nullopt;
    const auto seconds = ParseDateTime(*text, endOfDay);
    if (!seconds) error = std::string(option) + " takes a date such as 2024-03-05 or 2024-03-05T14:30, not " + *text;
    return seconds;
}

}  // namespace

std::optional<std::vector<SIdRange>> ParseIds(const std::string& text)
{
    std::vector<SIdRange> ranges;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        // The search starts at the second character, so a leading '-' is not split on but left to
        // ParseNumber with its lower bound of 0. For example, "3-9" gives 3 and 9, and "12" has no
        // dash and becomes 12-12.
        const std::size_t dash = part.find('-', 1);
        const auto first = ParseNumber(part.substr(0, dash), 0, kMaxId);
        const auto last = dash == std::string::npos ? first : ParseNumber(part.substr(dash + 1), 0, kMaxId);
        if (!first || !last || *last < *first) return std::nullopt;
        ranges.push_back({static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*last)});
    }
    // getline yields no part after a final comma, so "3," would otherwise pass as "3". Empty text
    // gives no parts at all.
    if (ranges.empty() || (!text.empty() && text.back() == ',')) return std::nullopt;
    return ranges;
}

std::optional<SSelection> ReadSelection(const CArgs& args, std::string& error)
{
    SSelection selection;
    if (const auto ids = args.Value("--ids")) {
        const auto ranges = ParseIds(*ids);
        if (!ranges) {
            error = "--ids takes object IDs and ranges separated by commas, such as 3-9,12";
            return std::nullopt;
        }
        selection.ids = *ranges;
    }
    selection.since = ReadDate(args, "--since", false, error);
    // ReadDate signals a bad date only through error, so error must be empty on entry.
    if (!error.empty()) return std::nullopt;
    selection.until = ReadDate(args, "--until", true, error);
    if (!error.empty()) return std::nullopt;
    return selection;
}

std::optional<std::vector<int>> Choose(const CSonarkData& list, const SSelection& selection, std::string& error)
{
    // Each range is checked against the whole list, ignoring the dates, so the error names the
    // first range that matches no object at all.
    for (const SIdRange& r : selection.ids) {
        bool held = false;
        for (int i = 0; i < list.GetCount() && !held; ++i) held = Within(list.At(i).objectId, r);
        if (held) continue;
        const std::u16string text = r.first == r.last
                                        ? Text::Format(Strings::Load(StringId::noSuchObject), {r.first})
                                        : Text::Format(Strings::Load(StringId::noObjectInRange), {r.first, r.last});
        error = Text::ToUtf8(text);
        return std::nullopt;
    }
    std::vector<int> indexes;
    for (int i = 0; i < list.GetCount(); ++i)
        if (Chosen(list.At(i), selection)) indexes.push_back(i);
    return indexes;
}

bool ReportNothingChosen(const SSelection& selection, const std::vector<int>& indexes)
{
    const bool choosing = !selection.ids.empty() || selection.since || selection.until;
    if (!choosing || !indexes.empty()) return false;
    Fail(Strings::Load(StringId::nothingChosen));
    return true;
}

}  // namespace cli
