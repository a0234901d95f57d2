// Thinning the waveform's polyline to each pixel column's extremes: what a
// column shows stays (its first and last point, its highest and lowest, in
// order), and sparse lines pass unchanged.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <cmath>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gui/paint/PolylineThin.h"

namespace {

std::string Text(const std::vector<QPointF>& points)
{
    std::string s;
    for (const QPointF& p : points) s += " " + std::to_string(p.x()) + "," + std::to_string(p.y());
    return s;
}

TEST(PolylineThin, EachColumnKeepsItsFirstExtremesAndLastInOrder)
{
    struct SCase {
        const char* name;
        std::vector<QPointF> points;
        std::vector<QPointF> expected;
    };
    const std::vector<SCase> cases{
        {"no points", {}, {}},
        {"one point per column", {{0.5, 3}, {1.5, 9}, {2.5, 1}}, {{0.5, 3}, {1.5, 9}, {2.5, 1}}},
        {"four in a column stay whole", {{0, 5}, {0.2, 1}, {0.4, 9}, {0.6, 4}}, {{0, 5}, {0.2, 1}, {0.4, 9}, {0.6, 4}}},
        {"a column of six keeps four",
         {{0, 5}, {0.1, 7}, {0.2, 1}, {0.3, 6}, {0.4, 9}, {0.5, 4}},
         {{0, 5}, {0.2, 1}, {0.4, 9}, {0.5, 4}}},
        {"the high point before the low one",
         {{3, 5}, {3.1, 9}, {3.2, 6}, {3.3, 7}, {3.4, 1}, {3.5, 4}},
         {{3, 5}, {3.1, 9}, {3.4, 1}, {3.5, 4}}},
        {"the first is the lowest", {{0, 0}, {0.2, 3}, {0.4, 8}, {0.6, 2}, {0.8, 5}}, {{0, 0}, {0.4, 8}, {0.8, 5}}},
        {"flat", {{1, 2}, {1.2, 2}, {1.4, 2}, {1.6, 2}, {1.8, 2}}, {{1, 2}, {1.8, 2}}},
        {"columns apart, left of zero too",
         {{-1, 1}, {-0.8, 5}, {-0.6, 0}, {-0.4, 3}, {-0.2, 2}, {0, 7}, {0.5, 8}},
         {{-1, 1}, {-0.8, 5}, {-0.6, 0}, {-0.2, 2}, {0, 7}, {0.5, 8}}},
    };
    for (const SCase& c : cases) EXPECT_EQ(Text(ColumnExtremes(c.points)), Text(c.expected)) << c.name;
}

// A dense waveform drawn whole and thinned: the ink reaches the same rows,
// to the pixel (anti-aliasing's faint edges aside).
TEST(PolylineThin, ADenseWaveformReachesTheSameRowsInEveryColumn)
{
    std::vector<QPointF> dense;
    for (int i = 0; i < 20000; ++i) {
        const double t = i / 20000.0;
        dense.emplace_back(2 + 396 * t, 100 + 80 * std::exp(-3 * t) * std::sin(t * 600) + 3 * std::sin(i * 1.7));
    }
    const std::vector<QPointF> thin = ColumnExtremes(dense);
    EXPECT_LT(thin.size(), dense.size() / 10);
    const auto draw = [](const std::vector<QPointF>& points) {
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::blue, 1));
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
        return image;
    };
    const QImage whole = draw(dense);
    const QImage thinned = draw(thin);
    // The highest and lowest row of a column inked at least half way.
    const auto extent = [](const QImage& image, int x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (qRed(image.pixel(x, y)) < 128) {
                if (top < 0) top = y;
                bottom = y;
            }
        return std::pair{top, bottom};
    };
    // A stroke may move by less than a pixel across a column's edge, so
    // each column is held against its neighbours as well: nothing is lost
    // and nothing is added beyond a pixel.
    const auto around = [&](const QImage& image, int x) {
        std::pair<int, int> e = extent(image, x);
        for (const int n : {x - 1, x + 1}) {
            const auto [top, bottom] = extent(image, n);
            if (top < 0) continue;
            e = e.first < 0 ? std::pair{top, bottom} : std::pair{std::min(e.first, top), std::max(e.second, bottom)};
        }
        return e;
    };
    for (int x = 3; x < 397; ++x) {
        const auto [wholeTop, wholeBottom] = extent(whole, x);
        const auto [thinTop, thinBottom] = extent(thinned, x);
        const auto [nearWholeTop, nearWholeBottom] = around(whole, x);
        const auto [nearThinTop, nearThinBottom] = around(thinned, x);
        EXPECT_GE(thinTop, nearWholeTop - 1) << "column " << x;
        EXPECT_LE(thinBottom, nearWholeBottom + 1) << "column " << x;
        EXPECT_GE(wholeTop, nearThinTop - 1) << "column " << x;
        EXPECT_LE(wholeBottom, nearThinBottom + 1) << "column " << x;
    }
}

}  // namespace
