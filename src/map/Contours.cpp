/*
 * Traces iso-lines by marching squares. CSegments visits each square of four neighbouring pixel
 * centres and sets a bit for every corner at or above the level. It emits up to two segments, each
 * joining the crossings on two sides and tagged with those sides' edge ids. Neighbouring squares
 * compute the same id for a side they share. So ContourLines indexes segments by edge and chains
 * them into polylines, walking both ways from each segment not yet used.
 */
#include "map/Contours.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace Map {
namespace {

// The edges of the raster's cells, each named once: the horizontal edge
// from centre (c, r) to (c + 1, r) is 2 × (r × width + c), the vertical one
// down to (c, r + 1) the next number.
struct SSegment {
    std::int64_t from, to;  // edge ids
    SPoint a, b;
};

class CSegments {
public:
    CSegments(std::span<const float> values, int width, int height, double level)
        : values_(values), width_(width), height_(height), level_(level)
    {
    }

    std::vector<SSegment> Collect() const
    {
        std::vector<SSegment> segments;
        for (int r = 0; r + 1 < height_; ++r)
            for (int c = 0; c + 1 < width_; ++c) Cell(c, r, segments);
        return segments;
    }

private:
    double At(int c, int r) const { return values_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(c)]; }
    std::int64_t Horizontal(int c, int r) const { return 2 * (static_cast<std::int64_t>(r) * width_ + c); }
    std::int64_t Vertical(int c, int r) const { return Horizontal(c, r) + 1; }

    // Where the level crosses between two corners.
    SPoint Cross(SPoint p, double vp, SPoint q, double vq) const
    {
        // t is the fraction of the way from p to q where the level falls; equal corner values give
        // the midpoint instead of a division by zero.
        const double t = vq == vp ? 0.5 : (level_ - vp) / (vq - vp);
        return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    }

    void Cell(int c, int r, std::vector<SSegment>& out) const
    {
        // Corners: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
        const std::array<double, 4> v{At(c, r), At(c + 1, r), At(c + 1, r + 1), At(c, r + 1)};
        // A corner without a value drops the whole square, so lines stop at its border.
        for (const double x : v)
            if (std::isnan(x)) return;
        const std::array<SPoint, 4> p{SPoint{c + 0.5, r + 0.5}, SPoint{c + 1.5, r + 0.5}, SPoint{c + 1.5, r + 1.5},
                                      SPoint{c + 0.5, r + 1.5}};
        // The cell's sides: 0 top, 1 right, 2 bottom, 3 left.
        const std::array<std::int64_t, 4> edge{Horizontal(c, r), Vertical(c + 1, r), Horizontal(c, r + 1),
                                               Vertical(c, r)};
        // Side k runs from corner k to corner k + 1, matching the order of p, v and edge.
        const auto point = [&](int side) { return Cross(p[side], v[side], p[(side + 1) % 4], v[(side + 1) % 4]); };
        const auto add = [&](int s, int t) { out.push_back({edge[s], edge[t], point(s), point(t)}); };
        int index = 0;
        // Bit k marks corner k at or above level; a case and its complement (1 and 14, say) cross
        // the same two sides.
        for (int k = 0; k < 4; ++k)
            if (v[k] >= level_) index |= 1 << k;
        switch (index) {
        case 0:
        case 15: return;
        case 1: case 14: add(3, 0); return;
        case 2: case 13: add(0, 1); return;
        case 3: case 12: add(3, 1); return;
        case 4: case 11: add(1, 2); return;
        case 6: case 9: add(0, 2); return;
        case 7: case 8: add(2, 3); return;
        case 5:
        case 10: {
            // A saddle: the mean at the centre decides which corners join.
            const bool centreHigh = (v[0] + v[1] + v[2] + v[3]) / 4.0 >= level_;
            // Index 5 has corners 0 and 2 high. When the centre agrees with the high pair, those
            // corners join through the middle and the segments cut off corners 1 and 3. Otherwise
            // the segments cut off corners 0 and 2.
            const bool highCorners02 = index == 5;
            if (centreHigh == highCorners02) {
                add(0, 1);
                add(2, 3);
            } else {
                add(3, 0);
                add(1, 2);
            }
            return;
        }
        default: return;
        }
    }

    std::span<const float> values_;
    int width_;
    int height_;
    double level_;
};

}  // namespace

std::vector<TPolyline> ContourLines(std::span<const float> values, int width, int height, double level)
{
    std::vector<TPolyline> lines;
    // Fewer than two columns or rows hold no square, and too few values for the size also yield no
    // lines.
    if (width < 2 || height < 2 || values.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return lines;
    const std::vector<SSegment> segments = CSegments(values, width, height, level).Collect();
    // Each edge belongs to at most two segments: chain them through their edges.
    std::unordered_map<std::int64_t, std::array<int, 2>> byEdge;
    byEdge.reserve(segments.size() * 2);
    for (int s = 0; s < static_cast<int>(segments.size()); ++s)
        for (const std::int64_t e : {segments[static_cast<std::size_t>(s)].from, segments[static_cast<std::size_t>(s)].to}) {
            auto [it, fresh] = byEdge.try_emplace(e, std::array<int, 2>{-1, -1});
            // The first segment on an edge fills slot 0 and the second slot 1; −1 marks an empty
            // slot.
            it->second[it->second[0] < 0 ? 0 : 1] = s;
        }
    std::vector<bool> used(segments.size(), false);
    const auto other = [&](std::int64_t edge, int segment) {
        const auto& pair = byEdge.at(edge);
        // Gives −1 when the edge has only this segment, at the raster's border or beside a dropped
        // square, and the line ends there.
        return pair[0] == segment ? pair[1] : pair[0];
    };
    // Walks from segment `s` out through `edge`, appending the points met.
    const auto walk = [&](int s, std::int64_t edge, TPolyline& line) {
        for (;;) {
            const int next = other(edge, s);
            if (next < 0 || used[static_cast<std::size_t>(next)]) return;
            used[static_cast<std::size_t>(next)] = true;
            const SSegment& n = segments[static_cast<std::size_t>(next)];
            // If n's from matches, n meets the current edge at a, so its far end is b and the walk
            // goes on through to; otherwise the reverse.
            const bool forward = n.from == edge;
            line.push_back(forward ? n.b : n.a);
            edge = forward ? n.to : n.from;
            s = next;
        }
    };
    // A closed loop's forward walk comes round to the seed, which is already used. It stops after
    // the point on the seed's start edge, and the backward walk then adds nothing.
    for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
        if (used[static_cast<std::size_t>(s)]) continue;
        used[static_cast<std::size_t>(s)] = true;
        const SSegment& seg = segments[static_cast<std::size_t>(s)];
        TPolyline forward{seg.a, seg.b};
        walk(s, seg.to, forward);
        TPolyline backward;
        walk(s, seg.from, backward);
        // Example: for a chain S0, S1, S2 seeded at S1, backward holds S0's far point. Forward
        // holds S1.a, S1.b and S2's far point, and the reversed backward part goes first.
        TPolyline line(backward.rbegin(), backward.rend());
        line.insert(line.end(), forward.begin(), forward.end());
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace Map
