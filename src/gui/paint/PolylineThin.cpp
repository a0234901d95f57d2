#include "gui/paint/PolylineThin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Appends the column points[first, end): whole when short, else its first,
// lowest, highest and last point in the order they come.
void KeepColumn(const std::vector<QPointF>& points, std::size_t first, std::size_t end, std::vector<QPointF>& out)
{
    if (end - first <= 4) {
        out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(first),
                   points.begin() + static_cast<std::ptrdiff_t>(end));
        return;
    }
    std::size_t low = first;
    std::size_t high = first;
    for (std::size_t i = first + 1; i < end; ++i) {
        if (points[i].y() < points[low].y()) low = i;
        if (points[i].y() > points[high].y()) high = i;
    }
    std::array<std::size_t, 4> kept{first, std::min(low, high), std::max(low, high), end - 1};
    const auto last = std::unique(kept.begin(), kept.end());
    for (auto k = kept.begin(); k != last; ++k) out.push_back(points[*k]);
}

}  // namespace

std::vector<QPointF> ColumnExtremes(const std::vector<QPointF>& points)
{
    std::vector<QPointF> out;
    out.reserve(std::min<std::size_t>(points.size(), 1024));
    std::size_t first = 0;
    while (first < points.size()) {
        const double column = std::floor(points[first].x());
        std::size_t end = first + 1;
        while (end < points.size() && std::floor(points[end].x()) == column) ++end;
        KeepColumn(points, first, end, out);
        first = end;
    }
    return out;
}
