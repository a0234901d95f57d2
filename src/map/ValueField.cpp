/*
 * Builds and evaluates a piecewise interpolant through sampled values. Build copies the points and
 * values, tries DetectRegularGrid first and otherwise asks DelaunayTriangles for triangles; kind_
 * records which path applies, and none leaves every query empty. ValueAt answers one face position
 * with bilinear weights in a grid cell, or with barycentric weights in the first triangle that
 * contains it. Rasterize fills the output with NaN and then hands it to RasterizeGrid, which finds
 * cells once per column and once per row, or to RasterizeTriangles, which scans each triangle's
 * bounding box row by row. Where triangles meet, a pixel may be written twice and the later
 * triangle's value stays.
 */
#include "map/ValueField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Map {
namespace {

// Written into every pixel before any cell or triangle fills it, so pixels left untouched read as
// no value.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
// A pixel centre this close outside a triangle (in barycentric weight)
// still takes its value, so that the seams between triangles stay filled.
constexpr double kEdgeSlack = 1e-9;

// The cell of `v` among ascending `edges`: i with edges[i] <= v <= edges[i+1]
// and the fraction of the way; nullopt outside.
std::optional<std::pair<std::size_t, double>> CellOf(const std::vector<double>& edges, double v)
{
    // Fewer than two edges, or v outside [front, back], has no cell.
    if (edges.size() < 2 || v < edges.front() || v > edges.back()) return std::nullopt;
    // upper_bound gives the first edge greater than v, so minus one is the cell's start.
    std::size_t i = static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin());
    // Clamping to [1, size-1] first puts v equal to the last edge into the last cell: edges {0,
    // 10, 20} and v = 20 give 3, clamped to 2, so cell 1 with fraction 1; v = 10 gives cell 1 with
    // fraction 0.
    i = std::clamp<std::size_t>(i, 1, edges.size() - 1) - 1;
    const double span = edges[i + 1] - edges[i];
    // A zero-width cell gives fraction 0 rather than a division by zero.
    return std::pair{i, span > 0.0 ? (v - edges[i]) / span : 0.0};
}

struct SBarycentric {
    double w0, w1, w2;
    // Each weight may be down to -kEdgeSlack, so points on an edge or a corner count as inside.
    bool Inside() const { return w0 >= -kEdgeSlack && w1 >= -kEdgeSlack && w2 >= -kEdgeSlack; }
};

// A quantity linear over the raster: dx * x + dy * y + k.
struct SLinear {
    double dx, dy, k;
    double At(double x, double y) const { return dx * x + dy * y + k; }
    // Narrows [lo, hi] on row y to where this stays at or above -kEdgeSlack.
    void Clip(double y, double& lo, double& hi) const
    {
        // Solves dx * x + rest >= 0 for x on this row: dx > 0 raises lo, dx < 0 lowers hi, and dx
        // == 0 with rest < 0 means the whole row is outside, so hi is put below lo to leave an
        // empty span.
        const double rest = dy * y + k + kEdgeSlack;
        if (dx > 0.0) lo = std::max(lo, -rest / dx);
        else if (dx < 0.0) hi = std::min(hi, -rest / dx);
        else if (rest < 0.0) hi = lo - 4.0;
    }
};

SBarycentric Weights(SPoint a, SPoint b, SPoint c, SPoint p)
{
    // Twice the signed area of abc; zero means the corners are on one line, and the all-negative
    // weights then fail Inside.
    const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (det == 0.0) return {-1.0, -1.0, -1.0};
    const double w0 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / det;
    const double w1 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / det;
    // The third weight follows from the three summing to 1.
    return {w0, w1, 1.0 - w0 - w1};
}

}  // namespace

CValueField CValueField::Build(std::span<const SPoint> points, std::span<const double> values)
{
    CValueField field;
    // Mismatched counts or fewer than three points leave kind none, so ValueAt and Rasterize give
    // no values.
    if (points.size() != values.size() || points.size() < 3) return field;
    field.points_.assign(points.begin(), points.end());
    field.values_.assign(values.begin(), values.end());
    // The grid test comes first, so a regular grid is never triangulated.
    if (auto grid = DetectRegularGrid(points)) {
        field.grid_ = std::move(*grid);
        field.kind_ = NInterpolation::bilinear;
        return field;
    }
    field.triangles_ = DelaunayTriangles(points);
    // An empty triangulation (collinear points, or Qhull failing) leaves kind none.
    field.kind_ = field.triangles_.empty() ? NInterpolation::none : NInterpolation::triangles;
    return field;
}

std::optional<double> CValueField::ValueAt(SPoint face) const
{
    if (kind_ == NInterpolation::bilinear) {
        const auto cx = CellOf(grid_.xs, face.x);
        const auto cy = CellOf(grid_.ys, face.y);
        if (!cx || !cy) return std::nullopt;
        const std::size_t nx = grid_.xs.size();
        const auto value = [&](std::size_t i, std::size_t j) {
            // grid_.at maps grid position (i, j), row-major with nx columns, to an index into
            // values_.
            return values_[static_cast<std::size_t>(grid_.at[j * nx + i])];
        };
        const auto [i, t] = *cx;
        const auto [j, u] = *cy;
        // Example: t = 0.25 and u = 0 give 0.75 × value(i, j) + 0.25 × value(i + 1, j).
        return (1 - t) * (1 - u) * value(i, j) + t * (1 - u) * value(i + 1, j) + (1 - t) * u * value(i, j + 1) +
               t * u * value(i + 1, j + 1);
    }
    // A linear search: a point on an edge shared by two triangles takes the first one listed. With
    // kind none triangles_ is empty and the result is nullopt.
    for (const STriangle& tri : triangles_) {
        const SPoint& a = points_[static_cast<std::size_t>(tri.a)];
        const SPoint& b = points_[static_cast<std::size_t>(tri.b)];
        const SPoint& c = points_[static_cast<std::size_t>(tri.c)];
        const SBarycentric w = Weights(a, b, c, face);
        if (w.Inside())
            return w.w0 * values_[static_cast<std::size_t>(tri.a)] + w.w1 * values_[static_cast<std::size_t>(tri.b)] +
                   w.w2 * values_[static_cast<std::size_t>(tri.c)];
    }
    return std::nullopt;
}

void CValueField::Rasterize(const SFaceTransform& transform, int left, int top, int width, int height,
                            std::span<float> out) const
{
    // A negative width or height counts as zero.
    const std::size_t size = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    // A buffer too small for the raster is left untouched.
    if (out.size() < size) return;
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size), kNone);
    if (kind_ == NInterpolation::bilinear) RasterizeGrid(transform, left, top, width, height, out);
    else if (kind_ == NInterpolation::triangles) RasterizeTriangles(transform, left, top, width, height, out);
}

void CValueField::RasterizeGrid(const SFaceTransform& transform, int left, int top, int width, int height,
                                std::span<float> out) const
{
    // Each column's cell and fraction, each row's likewise, then the four weights per pixel.
    std::vector<std::optional<std::pair<std::size_t, double>>> columns(static_cast<std::size_t>(width));
    // Only each column centre's face x is kept; the row loop below keeps only each row centre's
    // face y.
    for (int c = 0; c < width; ++c)
        columns[static_cast<std::size_t>(c)] = CellOf(grid_.xs, transform.ToFace({left + c + 0.5, 0.0}).x);
    const std::size_t nx = grid_.xs.size();
    const auto value = [&](std::size_t i, std::size_t j) {
        return values_[static_cast<std::size_t>(grid_.at[j * nx + i])];
    };
    for (int r = 0; r < height; ++r) {
        const auto row = CellOf(grid_.ys, transform.ToFace({0.0, top + r + 0.5}).y);
        // Rows outside the grid keep their NaN.
        if (!row) continue;
        const auto [j, u] = *row;
        float* line = out.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
        for (int c = 0; c < width; ++c) {
            const auto& column = columns[static_cast<std::size_t>(c)];
            if (!column) continue;
            const auto [i, t] = *column;
            line[c] = static_cast<float>((1 - t) * (1 - u) * value(i, j) + t * (1 - u) * value(i + 1, j) +
                                         (1 - t) * u * value(i, j + 1) + t * u * value(i + 1, j + 1));
        }
    }
}

void CValueField::RasterizeTriangles(const SFaceTransform& transform, int left, int top, int width, int height,
                                     std::span<float> out) const
{
    for (const STriangle& tri : triangles_) {
        // The corners in raster pixels.
        const auto corner = [&](int k) {
            // Corners relative to (left, top), so pixel (col, r) has its centre at (col + 0.5, r +
            // 0.5).
            const SPoint p = transform.ToPixel(points_[static_cast<std::size_t>(k)]);
            return SPoint{p.x - left, p.y - top};
        };
        const SPoint a = corner(tri.a);
        const SPoint b = corner(tri.b);
        const SPoint c = corner(tri.c);
        const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        // A triangle that is degenerate in pixels covers no centre.
        if (det == 0.0) continue;
        // Each weight is linear in the pixel centre: w = dx * x + dy * y + k.
        const SLinear w0{(b.y - c.y) / det, (c.x - b.x) / det, -((b.y - c.y) * c.x + (c.x - b.x) * c.y) / det};
        const SLinear w1{(c.y - a.y) / det, (a.x - c.x) / det, -((c.y - a.y) * c.x + (a.x - c.x) * c.y) / det};
        // w2 = 1 - w0 - w1, so its coefficients are the negated sums and its constant is 1 minus
        // the other two.
        const SLinear w2{-w0.dx - w1.dx, -w0.dy - w1.dy, 1.0 - w0.k - w1.k};
        const double va = values_[static_cast<std::size_t>(tri.a)];
        const double vb = values_[static_cast<std::size_t>(tri.b)];
        const double vc = values_[static_cast<std::size_t>(tri.c)];
        // A sum of linear weights times constant values is linear too, so each pixel's value costs
        // one evaluation.
        const SLinear value{w0.dx * va + w1.dx * vb + w2.dx * vc, w0.dy * va + w1.dy * vb + w2.dy * vc,
                            w0.k * va + w1.k * vb + w2.k * vc};
        // Pixel indices of the bounding box: a centre at col + 0.5 maps corner x to index x - 0.5,
        // widened outward and clamped to the raster. Corners from x = 2.3 to 7.8 give c0 = 1 and
        // c1 = 8; a triangle off the raster gives c0 > c1 and no loop.
        const int c0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) - 0.5)));
        const int c1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) - 0.5)));
        const int r0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) - 0.5)));
        const int r1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) - 0.5)));
        for (int r = r0; r <= r1; ++r) {
            const double y = r + 0.5;
            // The row's span inside all three edges, a pixel wider each way;
            // the pixels at its ends are tested one by one.
            double lo = c0 + 0.5;
            // The span starts as the box's first and last centres and is narrowed by each weight.
            double hi = c1 + 0.5;
            for (const SLinear& w : {w0, w1, w2}) w.Clip(y, lo, hi);
            // Kept within reach of the box (fmax and fmin drop a NaN).
            lo = std::fmin(std::fmax(lo, c0 - 1.0), c1 + 2.0);
            hi = std::fmin(std::fmax(hi, c0 - 1.0), c1 + 2.0);
            // Back from centres to indices, one pixel wider each way, and never past the box.
            const int from = std::max(c0, static_cast<int>(std::floor(lo - 0.5)) - 1);
            const int to = std::min(c1, static_cast<int>(std::ceil(hi - 0.5)) + 1);
            float* line = out.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
            for (int col = from; col <= to; ++col) {
                const double x = col + 0.5;
                // Every pixel in the span is tested exactly against all three weights with the
                // same slack as Inside, so the widened span costs only a few extra tests.
                if (w0.At(x, y) < -kEdgeSlack || w1.At(x, y) < -kEdgeSlack || w2.At(x, y) < -kEdgeSlack) continue;
                line[col] = static_cast<float>(value.At(x, y));
            }
        }
    }
}

}  // namespace Map
