/*
 * Does the page layout arithmetic for the report. CPageFlow tracks the current page and the height
 * already used on it. Place and PlaceTable move that mark forward, and BreakPage resets it.
 * ReportColumnWidths splits a line's width among table columns, using Proportional whenever
 * everything fits or nothing does.
 */
#include "export/ReportPages.h"

#include <algorithm>

CPageFlow::CPageFlow(int bodyHeight, int gap) : body_(std::max(bodyHeight, 1)), gap_(std::max(gap, 0)) {}

bool CPageFlow::Fits(int height) const
{
    // The gap goes only between blocks, never above the first block on a page.
    const int start = used_ == 0 ? 0 : used_ + gap_;
    return start + height <= body_;
}

SPagePlace CPageFlow::Place(int height, int keepRoom)
{
    height = std::max(height, 0);
    // A block on an empty page is never moved, so a block taller than the page stays where it is.
    if (used_ > 0 && !Fits(height + std::max(keepRoom, 0))) BreakPage();
    const SPagePlace at{page_, used_ == 0 ? 0 : used_ + gap_};
    // Used space is at least 1, so even a zero-height block marks the page as used and the next
    // block gets a gap.
    used_ = std::max(at.top + height, 1);
    return at;
}

STablePlaces CPageFlow::PlaceTable(int headerHeight, std::span<const int> rowHeights)
{
    STablePlaces places;
    const int first = rowHeights.empty() ? 0 : rowHeights.front();
    // The header asks to keep its first row with it, so it never ends a page alone.
    places.headers.push_back(Place(headerHeight, first));
    int rowsOnPage = 0;
    for (const int height : rowHeights) {
        const int row = std::max(height, 0);
        // A row that does not fit starts a page with the header again; a
        // row taller than a whole page stays below the header it follows.
        if (rowsOnPage > 0 && used_ + row > body_) {
            BreakPage();
            places.headers.push_back({page_, 0});
            // The repeated header sits at the top without a gap, and the rows start below it.
            used_ = headerHeight;
            rowsOnPage = 0;
        }
        places.rows.push_back({page_, used_});
        used_ += row;
        ++rowsOnPage;
    }
    return places;
}

void CPageFlow::BreakPage()
{
    ++page_;
    used_ = 0;
}

namespace {

// Scales `widths` to add up to `total`, the rounding left over going to the last column.
std::vector<int> Proportional(std::vector<int> widths, int total)
{
    long long sum = 0;
    for (const int w : widths) sum += std::max(w, 0);
    if (sum <= 0) {
        // With no positive width, every column gets an equal share; for example, 100 over 3
        // columns gives 33, 33, 34.
        const int each = total / static_cast<int>(widths.size());
        std::fill(widths.begin(), widths.end(), each);
        widths.back() += total - each * static_cast<int>(widths.size());
        return widths;
    }
    int given = 0;
    for (int& w : widths) {
        // For example, widths 30 and 10 scaled to 100 give 75 and 25.
        w = static_cast<int>(static_cast<long long>(std::max(w, 0)) * total / sum);
        given += w;
    }
    widths.back() += total - given;
    return widths;
}

}  // namespace

std::vector<int> ReportColumnWidths(std::span<const int> natural, std::span<const int> least, int total)
{
    std::vector<int> widths(natural.begin(), natural.end());
    if (widths.empty()) return widths;
    total = std::max(total, 0);
    long long sumNatural = 0;
    long long sumLeast = 0;
    std::vector<int> floor(widths.size(), 0);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        widths[c] = std::max(widths[c], 0);
        // A least width is clamped to between 0 and the natural width; a column with no least
        // width given uses 0.
        floor[c] = std::clamp(c < least.size() ? least[c] : 0, 0, widths[c]);
        sumNatural += widths[c];
        sumLeast += floor[c];
    }
    if (sumNatural <= total) return Proportional(std::move(widths), total);
    if (sumLeast > total) return Proportional(std::move(floor), total);
    // Each column keeps its words whole and gives up part of the rest.
    const long long room = total - sumLeast;
    const long long excess = sumNatural - sumLeast;
    int given = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        // For example, natural widths 100 and 50, least widths 40 and 10, and a total of 120 give
        // room 70 and excess 100, so the widths are 82 and 38.
        widths[c] = floor[c] + static_cast<int>((widths[c] - floor[c]) * room / excess);
        given += widths[c];
    }
    widths.back() += total - given;
    return widths;
}
