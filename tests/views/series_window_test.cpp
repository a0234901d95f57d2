// The waveform cell's arithmetic without a window: time base, amplitude
// range, markers, the visible window with its scroll bar and the comment's
// word wrap.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <cmath>

#include "gui/paint/CommentWrap.h"
#include "gui/paint/SeriesWindow.h"

namespace {

TEST(SeriesTimeBase, SamplesPreTriggerAndRange)
{
    struct Case {
        int rate, count, offset;
        double dt;
        int n, k0;
        double t0;
        int range;
    } cases[] = {
        {2000, 1000, 0, 0.5, 1000, 0, 0.0, 500},
        {2000, 1000, -1000, 0.5, 1000, 20, -10.0, 500},  // 10 µs before the trigger
        {2000, 1000, 1000, 0.5, 1000, 20, -10.0, 500},   // the sign does not matter
        {1000, 1000, -125, 1.0, 1000, 1, -1.25, 1000},   // k0 rounds down
        {1000, 10, -5000, 1.0, 52, 50, -50.0, 52},       // more before zero than samples
        {3000, 100, 0, 1000.0 / 3000, 100, 0, 0.0, 33},
    };
    for (const Case& c : cases) {
        const SSeriesTimeBase b = SeriesTimeBase(c.rate, c.count, c.offset);
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.count << " " << c.offset);
        EXPECT_DOUBLE_EQ(b.dt, c.dt);
        EXPECT_EQ(b.count, c.n);
        EXPECT_EQ(b.k0, c.k0);
        EXPECT_DOUBLE_EQ(b.t0, c.t0);
        EXPECT_EQ(b.range, c.range);
    }
    // Sample k0 + i is shown i·dt after the first sample at or after zero.
    const SSeriesTimeBase b = SeriesTimeBase(1000, 1000, -125);
    EXPECT_DOUBLE_EQ(b.TimeOf(0), -0.25);
    EXPECT_DOUBLE_EQ(b.TimeOf(4), 3.75);
    EXPECT_EQ(SeriesTimeBase(0, 1000, 0).range, 0);
}

TEST(SeriesTimeBase, WindowPerZoomAndZoomCycle)
{
    const SSeriesTimeBase b = SeriesTimeBase(2000, 1001, 0);  // 500.5 µs
    EXPECT_EQ(b.Window(0), 500);
    EXPECT_EQ(b.Window(1), 125);
    EXPECT_EQ(b.Window(2), 62);
    EXPECT_EQ(b.Window(3), 31);
    // A record of a few µs keeps a window of a whole µs at every zoom (an
    // empty one mapped every time to one pixel, far outside the plot).
    const SSeriesTimeBase shortRecord = SeriesTimeBase(2000, 9, 0);  // 4.5 µs
    EXPECT_EQ(shortRecord.range, 4);
    for (const int zoom : {1, 2, 3}) EXPECT_EQ(shortRecord.Window(zoom), 1) << zoom;
    EXPECT_EQ(SeriesTimeBase(4000, 2, 0).range, 1);  // half a µs
    EXPECT_EQ(SeriesTimeBase(0, 1000, 0).Window(3), 0);
    EXPECT_EQ(NextSeriesZoom(0), 1);
    EXPECT_EQ(NextSeriesZoom(3), 0);
}

TEST(SeriesScale, AmplitudeRange)
{
    struct Case {
        int zoom;
        bool autoScale;
        int zero, minimum, maximum, expected;
    } cases[] = {
        {0, false, 2048, 0, 4095, 100}, {1, false, 2048, 0, 4095, 25}, {2, false, 2048, 0, 4095, 12},
        {3, false, 2048, 0, 4095, 6},
        {0, true, 2048, 1024, 3000, 50},   // the larger side: 1024 below the zero line
        {0, true, 2048, 2040, 2056, 5},    // a flat signal keeps ±5 %
        {3, true, 2048, 0, 4095, 100},     // auto scale ignores the zoom
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeriesAmplitudeRange(c.zoom, c.autoScale, c.zero, c.minimum, c.maximum), c.expected)
            << c.zoom << " " << c.autoScale << " " << c.minimum << ".." << c.maximum;
}

TEST(SeriesScale, AmplitudesAndInterpolationAtMarkers)
{
    EXPECT_DOUBLE_EQ(SeriesAmplitude(3072, 2048, false), 50.0);
    EXPECT_DOUBLE_EQ(SeriesAmplitude(3072, 2048, true), -50.0);  // a falling first arrival is turned up
    const std::vector<std::uint16_t> w{2048, 3072, 1024, 2048};
    const SSeriesTimeBase b = SeriesTimeBase(1000, 4, 0);  // 1 µs a sample
    EXPECT_DOUBLE_EQ(SeriesAmplitudeAt(w, b, 0.5, 2048, false), 25.0);
    EXPECT_DOUBLE_EQ(SeriesAmplitudeAt(w, b, 1.5, 2048, false), 0.0);
    EXPECT_DOUBLE_EQ(SeriesAmplitudeAt(w, b, 1.75, 2048, true), 25.0);
    EXPECT_DOUBLE_EQ(SeriesAmplitudeAt(w, b, 9.0, 2048, false), 0.0);  // beyond the last sample: the last
    // Marker times: 0.1 µs steps within the samples' time.
    EXPECT_DOUBLE_EQ(SeriesMarkerTime(12.34, b), 4.0);
    const SSeriesTimeBase wide = SeriesTimeBase(1000, 100, 0);
    EXPECT_DOUBLE_EQ(SeriesMarkerTime(12.34, wide), 12.3);
    EXPECT_DOUBLE_EQ(SeriesMarkerTime(12.36, wide), 12.4);
    EXPECT_DOUBLE_EQ(SeriesMarkerTime(-3, wide), 0.0);
}

TEST(SeriesMarkerText, StaysInsideThePlot)
{
    struct SCase {
        int markerX, width, expected;
    } const cases[] = {
        {100, 40, 125},  // room beside the marker line
        {435, 40, 460},  // ends exactly at the right edge
        {436, 40, 371},  // one pixel more: left of the line
        {500, 40, 435},  // a marker at the edge of the plot
    };
    for (const SCase& c : cases)
        EXPECT_EQ(SeriesMarkerTextLeft(c.markerX, c.width, 25, 500), c.expected) << c.markerX;
}

TEST(SeriesMapping, BothWays)
{
    const SSeriesMapping m{100, 20, 500, 220, 50, 150, 25};
    EXPECT_DOUBLE_EQ(m.X(50), 100.5);
    EXPECT_NEAR(m.X(150), 500.6, 1e-9);
    EXPECT_DOUBLE_EQ(m.Y(-25), 220.5);
    EXPECT_NEAR(m.Y(25), 20.4, 1e-9);
    for (const double t : {50.0, 77.7, 149.0}) EXPECT_NEAR(m.Time(m.X(t) - 0.5), t, 1e-9);
}

TEST(SeriesScrollBar, PartsAndTrack)
{
    const SSeriesScrollBar b = SeriesScrollBar(100, 499, 300, 14, 14, 24);
    EXPECT_EQ(b.leftArrow, QRect(100, 300, 14, 14));
    EXPECT_EQ(b.rightArrow, QRect(486, 300, 14, 14));
    EXPECT_EQ(b.trackStart, 114);
    EXPECT_EQ(b.track, 486 - 2 - 24 - 114);  // the thumb stops two pixels short of the right arrow
    EXPECT_EQ(b.Thumb(10), QRect(124, 300, 24, 14));
    EXPECT_EQ(b.TrackLeftOf(10), QRect(114, 300, 10, 14));
    EXPECT_EQ(b.TrackRightOf(10).left(), 148);
    EXPECT_EQ(b.TrackRightOf(10).right(), 485);
    EXPECT_DOUBLE_EQ(SeriesThumbScale(1000, 250, 300), 2.5);
    EXPECT_DOUBLE_EQ(SeriesThumbScale(1000, 1000, 0), 0.0);
}

// A window of 250 µs in 1000, a track of 300 pixels (2.5 µs a pixel).
class SeriesViewRules : public ::testing::Test {
protected:
    SSeriesViewInput In(double t1, int zoom = 1) const
    {
        SSeriesViewInput in;
        in.range = 1000;
        in.window = zoom == 0 ? 1000 : 250;
        in.zoom = zoom;
        in.t1 = t1;
        in.track = zoom == 0 ? 0 : 300;
        return in;
    }
    SSeriesView view;
};

TEST_F(SeriesViewRules, FullRangeStartsAtZero)
{
    UpdateSeriesView(view, In(700, 0));
    EXPECT_EQ(view.start, 0);
    EXPECT_EQ(view.end, 1000);
    view.start = 300;
    UpdateSeriesView(view, In(700, 0));
    EXPECT_EQ(view.start, 0);
}

TEST_F(SeriesViewRules, ZoomChangeCentresOnTime1WithinTheRange)
{
    struct Case {
        double t1, start;
        int thumb;
    } cases[] = {{500, 375, 150}, {60, 0, 0}, {990, 750, 150}};
    for (const Case& c : cases) {
        SSeriesView v;
        v.lastZoom = 0;
        UpdateSeriesView(v, In(c.t1));
        EXPECT_DOUBLE_EQ(v.start, c.start) << c.t1;
        EXPECT_DOUBLE_EQ(v.end, c.start + 250) << c.t1;
        EXPECT_EQ(v.thumb, c.thumb) << c.t1;
    }
    // A reset centres again without a zoom change.
    view.lastZoom = 1;
    view.start = 0;
    view.reset = true;
    UpdateSeriesView(view, In(500));
    EXPECT_DOUBLE_EQ(view.start, 375);
    EXPECT_FALSE(view.reset);
}

TEST_F(SeriesViewRules, DraggedMarkerNearAnEdgeScrollsByTwoPercent)
{
    UpdateSeriesView(view, In(500));  // 375..625
    SSeriesViewInput in = In(610);    // 15 µs from the end: inside 8 % (20 µs)
    in.dragging1 = true;
    UpdateSeriesView(view, in);
    EXPECT_DOUBLE_EQ(view.start, 380);
    UpdateSeriesView(view, in);  // not moved since the last paint: stays
    EXPECT_DOUBLE_EQ(view.start, 380);
    in.t1 = 385;  // near the left edge
    UpdateSeriesView(view, in);
    EXPECT_DOUBLE_EQ(view.start, 375);
    in.t1 = 500;  // in the middle: no scrolling
    UpdateSeriesView(view, in);
    EXPECT_DOUBLE_EQ(view.start, 375);
    // The second marker scrolls the same way.
    SSeriesViewInput second = In(500);
    second.t2 = 615;
    second.dragging2 = true;
    UpdateSeriesView(view, second);
    EXPECT_DOUBLE_EQ(view.start, 380);
}

TEST_F(SeriesViewRules, ThumbMovesTheWindowAndItsEndsClamp)
{
    UpdateSeriesView(view, In(500));  // thumb 150, 375..625
    view.thumb += 10;
    UpdateSeriesView(view, In(500));
    EXPECT_DOUBLE_EQ(view.start, 400);
    view.thumb = 0;
    UpdateSeriesView(view, In(500));
    EXPECT_DOUBLE_EQ(view.start, 0);
    view.thumb = 300;
    UpdateSeriesView(view, In(500));
    EXPECT_DOUBLE_EQ(view.start, 750);
    view.thumb = 500;  // beyond the track: held at its end
    UpdateSeriesView(view, In(500));
    EXPECT_EQ(view.thumb, 300);
    EXPECT_DOUBLE_EQ(view.end, 1000);
}

TEST_F(SeriesViewRules, DraggedMarkerCarriesTheThumb)
{
    UpdateSeriesView(view, In(500));  // thumb 150
    SSeriesViewInput in = In(510);
    in.dragging1 = true;
    UpdateSeriesView(view, in);
    EXPECT_EQ(view.thumb, 154);  // 10 µs at 2.5 µs a pixel, rounded
    EXPECT_DOUBLE_EQ(view.start, 375);  // the window itself moves only at the edges
}

TEST(CommentWrap, WordsLinesAndLongWords)
{
    // Every character 10 pixels wide.
    const auto width = [](const QString& s) { return static_cast<int>(s.size()) * 10; };
    struct Case {
        const char* text;
        int wrap;
        std::vector<std::tuple<const char*, int, int>> pieces;  // text, x, line
    } cases[] = {
        {"one two", 200, {{"one ", 0, 0}, {"two", 40, 0}}},
        {"one two three", 90, {{"one ", 0, 0}, {"two ", 40, 0}, {"three", 0, 1}}},
        {"a.b\r\nc", 200, {{"a.", 0, 0}, {"b", 20, 0}, {"c", 0, 1}}},
        {"abcdefghij", 45, {{"abcd", 0, 0}, {"efgh", 0, 1}, {"ij", 0, 2}}},
        {"\n\nx", 200, {{"x", 0, 2}}},
    };
    for (const Case& c : cases) {
        const auto got = WrapComment(QString::fromUtf8(c.text), c.wrap, width);
        ASSERT_EQ(got.size(), c.pieces.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, QString::fromUtf8(std::get<0>(c.pieces[i]))) << c.text << " " << i;
            EXPECT_EQ(got[i].x, std::get<1>(c.pieces[i])) << c.text << " " << i;
            EXPECT_EQ(got[i].line, std::get<2>(c.pieces[i])) << c.text << " " << i;
        }
    }
}

}  // namespace
