// The waveform cell's kept analysis: after any change of the object, the
// Lab+ flag or the suggestion switch it equals a fresh one. (Both cells of
// the kept-picture test read it, so a stale one would not show there.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BurstSamples.h"
#include "gui/paint/SeriesAnalysis.h"

namespace {

TObject Burst()
{
    TObject o;
    const std::vector<std::uint16_t> burst = viewtest::Burst();
    o.waveform.assign(burst.begin(), burst.end());
    o.sampleCount = static_cast<std::uint16_t>(o.waveform.size());
    o.samplingRate = 2000;
    o.probeFrequency = 2;  // 54 kHz, near the burst's 67 kHz: the pick's window reaches two of its periods
    o.measuredTime1 = 10000;
    o.time1 = 10000;
    o.zeroLevel = 2048;
    return o;
}

void ExpectSame(const SSeriesAnalysis& a, const SSeriesAnalysis& b)
{
    EXPECT_EQ(a.levels.zeroLevel, b.levels.zeroLevel);
    EXPECT_EQ(a.levels.minimum, b.levels.minimum);
    EXPECT_EQ(a.levels.maximum, b.levels.maximum);
    EXPECT_EQ(a.falling, b.falling);
    ASSERT_EQ(a.pick.has_value(), b.pick.has_value());
    if (a.pick) {
        EXPECT_EQ(a.pick->time1, b.pick->time1);
    }
}

TEST(SeriesAnalysisMemo, FollowsEveryChangeItDependsOn)
{
    struct SStep {
        const char* what;
        std::function<void(TObject&, bool& extended, bool& suggest)> change;
    };
    const std::vector<SStep> steps{
        {"first", [](TObject&, bool&, bool&) {}},
        {"a sample raised", [](TObject& o, bool&, bool&) { o.waveform.Writable()[700] = 4000; }},
        {"the noise before the arrival louder",
         [](TObject& o, bool&, bool&) {
             for (std::size_t i = 0; i < 150; i += 2) o.waveform.Writable()[i] = 2200;
         }},
        {"measured Time 1 moved onto a falling edge", [](TObject& o, bool&, bool&) { o.measuredTime1 = 10350; }},
        {"sampling rate halved", [](TObject& o, bool&, bool&) { o.samplingRate = 1000; }},
        {"Lab+ data", [](TObject& o, bool& extended, bool&) {
             extended = true;
             o.zeroLevel = 2000;
             o.risingFirstArrival = 1;
         }},
        {"suggestion off", [](TObject&, bool&, bool& suggest) { suggest = false; }},
        {"suggestion on", [](TObject&, bool&, bool& suggest) { suggest = true; }},
        {"samples gone", [](TObject& o, bool&, bool&) { o.waveform.clear(); }},
    };
    TObject o = Burst();
    bool extended = false;
    bool suggest = true;
    CSeriesAnalysisMemo memo;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(o, extended, suggest);
        const SSeriesAnalysis fresh = AnalyzeSeries(o, extended, suggest);
        ExpectSame(memo.Of(o, extended, suggest), fresh);
        ExpectSame(memo.Of(o, extended, suggest), fresh);  // kept, and still right
        EXPECT_EQ(fresh.pick.has_value(), suggest && !o.waveform.empty()) << "the table no longer tests the pick";
    }
}

}  // namespace
