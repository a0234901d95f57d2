/*
 * Turns the grading editor's row texts into a grading table and back again. ReadGradingRows first
 * checks the table as a whole (no rows, too many rows), then reads the rows in order and stops at
 * the first faulty one, giving its index and an empty band list. GradingRowsOf does the reverse:
 * it shows each band's bound, held in m/s, as km/s text. Only spaces and tabs count as blanks,
 * both in names and around bounds.
 */
#include "gui/dialogs/settings/GradingRows.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "base/Text.h"

namespace {

bool IsBlank(std::u16string_view text)
{
    return text.find_first_not_of(u" \t") == std::u16string_view::npos;
}

/// km/s typed as a plain number of 0 or more; m/s, to the millimetre per second.
std::optional<double> ReadBound(std::u16string_view text)
{
    const std::size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos) return std::nullopt;
    // `first` exists here, so find_last_not_of finds a character too; the substring is the text
    // without leading and trailing blanks.
    text = text.substr(first, text.find_last_not_of(u" \t") - first + 1);
    const std::string utf8 = Text::ToUtf8(text);
    double kmPerSecond = 0.0;
    const char* end = utf8.data() + utf8.size();
    // The fixed format reads only plain decimals with "." and no exponent. Because `ptr` must
    // reach the end, trailing text fails: "3,5" reads "3" and stops at ",", so it is no bound.
    const auto [ptr, ec] = std::from_chars(utf8.data(), end, kmPerSecond, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(kmPerSecond) || kmPerSecond < 0.0) return std::nullopt;
    // "3.05" reads as 3049.9999...: kept to whole thousandths of m/s it stays 3050.
    return std::round(kmPerSecond * 1e6) / 1e3;
}

}  // namespace

SGradingRowsResult ReadGradingRows(const std::vector<SGradingRowText>& rows, bool enabled)
{
    SGradingRowsResult result;
    result.table.enabled = enabled;
    // A fault of the whole table leaves `row` at -1 and no bands.
    if (rows.empty()) {
        result.check = gcNoBands;
        return result;
    }
    if (rows.size() > Grading::kMaxBands) {
        result.check = gcTooManyBands;
        return result;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SGradingRowText& row = rows[i];
        const std::optional<double> bound = ReadBound(row.lowerKmPerSecond);
        NGradingCheck fault = gcOk;
        // The checks run in this order, so a row with a blank name and a bad bound reports
        // gcEmptyName.
        if (IsBlank(row.name)) fault = gcEmptyName;
        else if (!bound) fault = gcBadBound;
        else if (i > 0 && !(*bound < result.table.bands.back().lowerBound)) fault = gcNotDescending;
        if (fault != gcOk) {
            result.check = fault;
            result.row = static_cast<int>(i);
            // A faulty result never carries some of the bands; only the `enabled` flag stays set.
            result.table.bands.clear();
            return result;
        }
        result.table.bands.push_back({row.name, *bound, row.red, row.green, row.blue});
    }
    return result;
}

std::vector<SGradingRowText> GradingRowsOf(const TGradingTable& table)
{
    std::vector<SGradingRowText> rows;
    for (const TGradeBand& band : table.bands) {
        // Three decimals of km/s show the bound to the whole m/s: 4500 becomes "4.500" and then
        // "4.5"; 0 becomes "0.000", then "0.", then "0".
        std::u16string bound = Text::Format(u"%.3f", {band.lowerBound / 1000.0});
        while (!bound.empty() && bound.back() == u'0') bound.pop_back();
        if (!bound.empty() && bound.back() == u'.') bound.pop_back();
        rows.push_back({band.name, bound, band.red, band.green, band.blue});
    }
    return rows;
}
