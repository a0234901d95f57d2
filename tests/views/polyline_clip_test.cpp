// Cutting the waveform's polyline to the plot before the painter sees it: the
// runs keep what lies inside, end and begin on the box's edges, and move
// bit for bit with a whole-pixel translation.
#include <gtest/gtest.h>

#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/paint/PolylineClip.h"

namespace {

using TRuns = std::vector<std::vector<QPointF>>;

std::string Text(const TRuns& runs)
{
    std::string s;
    for (const auto& run : runs) {
        s += "[";
        for (const QPointF& p : run) s += " " + std::to_string(p.x()) + "," + std::to_string(p.y());
        s += " ]";
    }
    return s;
}

const QRectF kBox(10, 20, 100, 50);  // x 10..110, y 20..70

TEST(PolylineClip, RunsKeepWhatLiesInsideTheBox)
{
    struct SCase {
        const char* name;
        std::vector<QPointF> points;
        TRuns expected;
    };
    const std::vector<SCase> cases{
        {"all inside", {{20, 30}, {40, 60}, {60, 25}}, {{{20, 30}, {40, 60}, {60, 25}}}},
        {"above the top and back", {{20, 40}, {30, 0}, {40, 40}}, {{{20, 40}, {25, 20}}, {{35, 20}, {40, 40}}}},
        {"one segment across the box", {{0, 45}, {120, 45}}, {{{10, 45}, {110, 45}}}},
        {"starts left of the box", {{0, 30}, {20, 50}, {30, 50}}, {{{10, 40}, {20, 50}, {30, 50}}}},
        {"ends below the box", {{50, 60}, {50, 80}}, {{{50, 60}, {50, 70}}}},
        {"all outside", {{0, 0}, {200, 0}, {200, 100}}, {}},
        {"along an edge", {{10, 30}, {10, 60}}, {{{10, 30}, {10, 60}}}},
        {"touches an edge only", {{30, 70}, {40, 90}, {50, 70}}, {}},
        {"inside, out from an edge point, back", {{30, 60}, {30, 70}, {40, 90}, {50, 70}, {50, 60}},
         {{{30, 60}, {30, 70}}, {{50, 70}, {50, 60}}}},
        {"one point inside", {{50, 50}}, {{{50, 50}}}},
        {"one point outside", {{5, 50}}, {}},
        {"no points", {}, {}},
    };
    for (const SCase& c : cases) EXPECT_EQ(Text(ClipPolyline(c.points, kBox)), Text(c.expected)) << c.name;
}

TEST(PolylineClip, CutPointsLieOnTheSubpixelGridAndInsideTheBox)
{
    // A zigzag with steep, fractional segments crossing the top and bottom.
    std::vector<QPointF> points;
    for (int i = 0; i < 200; ++i) points.emplace_back(10.3 + i * 0.49, i % 2 ? 71.0 / 3 * 4 : 1.0 / 7);
    const TRuns runs = ClipPolyline(points, kBox);
    ASSERT_FALSE(runs.empty());
    for (const auto& run : runs) {
        for (const QPointF p : {run.front(), run.back()}) {
            EXPECT_TRUE(kBox.contains(p)) << p.x() << "," << p.y();
            EXPECT_EQ(p.x() * 256, static_cast<double>(static_cast<std::int64_t>(p.x() * 256))) << p.x();
            EXPECT_EQ(p.y() * 256, static_cast<double>(static_cast<std::int64_t>(p.y() * 256))) << p.y();
        }
    }
}

TEST(PolylineClip, RunsMoveBitForBitWithAWholePixelTranslation)
{
    // Points on the grid, as the waveform cell makes them; the box and the
    // points moved by whole pixels must give the same runs moved exactly.
    std::vector<QPointF> points;
    for (int i = 0; i < 300; ++i)
        points.emplace_back(OnSubpixelGrid(9.7 + i * 0.3713), OnSubpixelGrid(45 + 40 * ((i * 37) % 11 - 5) / 5.3));
    const TRuns here = ClipPolyline(points, kBox);
    for (const QPointF shift : {QPointF(10, 10), QPointF(317, 1203), QPointF(-7, 4096)}) {
        std::vector<QPointF> moved;
        for (const QPointF& p : points) moved.push_back(p + shift);
        const TRuns there = ClipPolyline(moved, kBox.translated(shift));
        ASSERT_EQ(there.size(), here.size());
        for (std::size_t r = 0; r < here.size(); ++r) {
            ASSERT_EQ(there[r].size(), here[r].size());
            for (std::size_t k = 0; k < here[r].size(); ++k) {
                EXPECT_EQ(there[r][k].x(), here[r][k].x() + shift.x()) << r << "/" << k;
                EXPECT_EQ(there[r][k].y(), here[r][k].y() + shift.y()) << r << "/" << k;
            }
        }
    }
}

}  // namespace
