#include "export/ReportPages.h"

#include <algorithm>

CPageFlow::CPageFlow(int bodyHeight, int gap) : body_(std::max(bodyHeight, 1)), gap_(std::max(gap, 0)) {}

bool CPageFlow::Fits(int height) const
{
    const int start = used_ == 0 ? 0 : used_ + gap_;
    return start + height <= body_;
}

SPagePlace CPageFlow::Place(int height, int keepRoom)
{
    height = std::max(height, 0);
    if (used_ > 0 && !Fits(height + std::max(keepRoom, 0))) BreakPage();
    const SPagePlace at{page_, used_ == 0 ? 0 : used_ + gap_};
    used_ = std::max(at.top + height, 1);
    return at;
}

STablePlaces CPageFlow::PlaceTable(int headerHeight, std::span<const int> rowHeights)
{
    STablePlaces places;
    const int first = rowHeights.empty() ? 0 : rowHeights.front();
    places.headers.push_back(Place(headerHeight, first));
    int rowsOnPage = 0;
    for (const int height : rowHeights) {
        const int row = std::max(height, 0);
        // A row that does not fit starts a page with the header again; a
        // row taller than a whole page stays below the header it follows.
        if (rowsOnPage > 0 && used_ + row > body_) {
            BreakPage();
            places.headers.push_back({page_, 0});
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
        const int each = total / static_cast<int>(widths.size());
        std::fill(widths.begin(), widths.end(), each);
        widths.back() += total - each * static_cast<int>(widths.size());
        return widths;
    }
    int given = 0;
    for (int& w : widths) {
        w = static_cast<int>(static_cast<long long>(std::max(w, 0)) * total / sum);
        given += w;
    }
    widths.back() += total - given;
    return widths;
}

}  // namespace

std::vector<int> ReportColumnWidths(std::span<const int> natural, int total, int flexible, int flexibleMinimum)
{
    std::vector<int> widths(natural.begin(), natural.end());
    if (widths.empty()) return widths;
    total = std::max(total, 0);
    int sum = 0;
    for (int& w : widths) {
        w = std::max(w, 0);
        sum += w;
    }
    const bool hasFlexible = flexible >= 0 && flexible < static_cast<int>(widths.size());
    if (sum > total && hasFlexible) {
        int& f = widths[static_cast<std::size_t>(flexible)];
        const int room = std::max(f - std::max(flexibleMinimum, 0), 0);
        const int take = std::min(room, sum - total);
        f -= take;
        sum -= take;
    }
    if (sum == total) return widths;
    return Proportional(std::move(widths), total);
}
