/*
 * Decides whether points lie on a rectilinear grid. The x and y coordinates are clustered
 * separately into columns and rows, using a tolerance that scales with the points' extent. A grid
 * is accepted only when the columns times the rows equal the number of points and each point falls
 * on a different crossing. `at` then maps each crossing to its point's index.
 */
#include "map/RegularGrid.h"

#include <algorithm>
#include <cmath>

namespace Map {
namespace {

// Sorted values joined where neighbours lie within `tolerance`; each group
// stands for its mean.
std::vector<double> Clusters(std::vector<double> values, double tolerance)
{
    // A value joins the current group when it is within `tolerance` of the previous value, not of
    // the group's first value. A group can therefore span more than the tolerance. For example,
    // with tolerance 0.1, the values 0, 0.05, 1, 1.02 give centres 0.025 and 1.01.
    std::sort(values.begin(), values.end());
    std::vector<double> centres;
    std::size_t start = 0;
    // The loop runs one past the last value so the final group is closed. An empty input gives no
    // centres.
    for (std::size_t k = 1; k <= values.size(); ++k) {
        if (k < values.size() && values[k] - values[k - 1] <= tolerance) continue;
        double sum = 0.0;
        for (std::size_t i = start; i < k; ++i) sum += values[i];
        centres.push_back(sum / static_cast<double>(k - start));
        start = k;
    }
    return centres;
}

// The index of the centre within `tolerance` of `v`; -1 when none.
int Nearest(const std::vector<double>& centres, double v, double tolerance)
{
    // lower_bound returns the first centre at or above v - tolerance; if that centre lies above v
    // + tolerance, no centre is close enough. A point at the far end of a long chained group can
    // be more than the tolerance from that group's mean, and then it finds no centre.
    const auto it = std::lower_bound(centres.begin(), centres.end(), v - tolerance);
    if (it == centres.end() || std::abs(*it - v) > tolerance) return -1;
    return static_cast<int>(it - centres.begin());
}

}  // namespace

double GridTolerance(std::span<const SPoint> points)
{
    double extent = 0.0;
    if (!points.empty()) {
        auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                [](const SPoint& a, const SPoint& b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                [](const SPoint& a, const SPoint& b) { return a.y < b.y; });
        extent = std::max(maxX->x - minX->x, maxY->y - minY->y);
    }
    // Uses the larger of the x and y spans. For example, a 20 m extent gives 2e-5, while a single
    // point or an empty span gets the floor of 1e-5.
    return std::max(extent * 1e-6, 1e-5);
}

std::optional<SRegularGrid> DetectRegularGrid(std::span<const SPoint> points)
{
    // A grid needs at least two columns and two rows, so fewer than four points never form one.
    if (points.size() < 4) return std::nullopt;
    const double tolerance = GridTolerance(points);
    std::vector<double> xs;
    std::vector<double> ys;
    for (const SPoint& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    SRegularGrid grid;
    grid.xs = Clusters(std::move(xs), tolerance);
    grid.ys = Clusters(std::move(ys), tolerance);
    const std::size_t nx = grid.xs.size();
    const std::size_t ny = grid.ys.size();
    // Because the count matches and the check below rejects a second point on any crossing, every
    // crossing ends up with exactly one point.
    if (nx < 2 || ny < 2 || nx * ny != points.size()) return std::nullopt;
    grid.at.assign(nx * ny, -1);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int i = Nearest(grid.xs, points[k].x, tolerance);
        const int j = Nearest(grid.ys, points[k].y, tolerance);
        // A point missing its column or row rejects the whole grid.
        if (i < 0 || j < 0) return std::nullopt;
        int& cell = grid.at[static_cast<std::size_t>(j) * nx + static_cast<std::size_t>(i)];
        if (cell >= 0) return std::nullopt;  // two points at one crossing: another one is empty
        cell = static_cast<int>(k);
    }
    return grid;
}

}  // namespace Map
