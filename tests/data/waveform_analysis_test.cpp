/*
 * Checks AnalyzeWaveform, ZeroLevel and IsFirstArrivalRising against hand-built TObject records.
 * FallingRamp and Ramp make strictly falling samples, so the resulting zero level shows how many
 * leading samples its median used. Steps makes a flat start followed by rising, falling or flat
 * steps, so the vote over the steps after a sample can be checked. A single record gets its
 * extended flag as an argument. A CSonarkData list takes that flag from its owner, a FakeDataOwner
 * whose flag the tests switch.
 */
#include "data/WaveformAnalysis.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "support/FakeDataOwner.h"
#include "data/SonarkData.h"

namespace {

using testsupport::FakeDataOwner;

// A falling ramp: the median of the first n samples, 3000 - 10 * (n - 1 - (n - 1) / 2),
// tells which n the analysis used.
std::vector<std::uint16_t> FallingRamp(std::size_t length)
{
    std::vector<std::uint16_t> w(length);
    // Each sample is 10 below the one before, so all samples differ. For example, the first 9
    // samples run from 3000 down to 2920.
    for (std::size_t i = 0; i < length; ++i) w[i] = static_cast<std::uint16_t>(3000 - 10 * i);
    return w;
}

// This is the value at index n - 1 - (n - 1) / 2 of the ramp. For n = 9 that is index 4, giving
// 2960; for n = 1 it is index 0, giving 3000.
int MedianOfFirst(int n) { return 3000 - 10 * (n - 1 - (n - 1) / 2); }

// The default length of 100 leaves room for n up to the cap of 49 in the zero-level cases.
TObject Ramp(std::uint16_t samplingRate, std::uint32_t measuredTime1, std::size_t length = 100)
{
    TObject o;
    o.samplingRate = samplingRate;
    o.measuredTime1 = measuredTime1;
    const auto ramp = FallingRamp(length);
    o.waveform.assign(ramp.begin(), ramp.end());
    o.sampleCount = static_cast<std::uint16_t>(length);
    return o;
}

TEST(WaveformAnalysis, ZeroLevelIsTheMedianOfTheSamplesBeforeHalfTheArrival)
{
    struct Case {
        const char* name;
        std::uint16_t rate;  // kHz
        std::uint32_t time1; // 0.01 µs
        std::size_t length;
        int expected;
    };
    // time1 counts 0.01 µs, so 2000 is 20 µs, which at 1000 kHz is 20 samples. Half of that is 10,
    // which is even and is lowered to 9. 2000 kHz with 1000, and 500 kHz with 4000, also give 10.
    // The expected value 2048 marks the cases where no median is taken.
    const Case cases[] = {
        {"even n=10 lowered to 9", 1000, 2000, 100, MedianOfFirst(9)},
        {"odd n=9 kept", 1000, 1800, 100, MedianOfFirst(9)},
        {"odd n=11 kept", 1000, 2200, 100, MedianOfFirst(11)},
        {"n=2 lowered to 1", 1000, 400, 100, MedianOfFirst(1)},
        {"n=1", 1000, 200, 100, MedianOfFirst(1)},
        {"n=49.5 truncated to 49", 1000, 9900, 100, MedianOfFirst(49)},
        {"n=50 capped at 49", 1000, 10000, 100, MedianOfFirst(49)},
        {"n=250 capped at 49", 1000, 50000, 100, MedianOfFirst(49)},
        {"faster rate, more samples", 2000, 1000, 100, MedianOfFirst(9)},
        {"slower rate, fewer samples", 500, 4000, 100, MedianOfFirst(9)},
        {"n not below the length", 1000, 1800, 9, 2048},
        {"n=0: no sample before the arrival", 1000, 100, 100, 2048},
        {"unknown sampling rate", 0, 2000, 100, 2048},
    };
    for (const Case& c : cases) {
        const TObject o = Ramp(c.rate, c.time1, c.length);
        EXPECT_EQ(AnalyzeWaveform(o, false).zeroLevel, c.expected) << c.name;
        // Comparing against a fresh ramp shows that the median is not taken by reordering the
        // record's own samples.
        EXPECT_EQ(std::vector<std::uint16_t>(o.waveform.begin(), o.waveform.end()), FallingRamp(c.length)) << c.name << ": the stored waveform must stay in order";
    }
}

TEST(WaveformAnalysis, ExtremesCoverOnlyTheReportedSamples)
{
    TObject o;
    o.waveform = {2048, 100, 4000, 5, 4095};
    // Only 2048, 100 and 4000 count, so 5 and 4095 further on must not affect the extremes.
    o.sampleCount = 3;
    SWaveformLevels levels = AnalyzeWaveform(o, false);
    EXPECT_EQ(levels.minimum, 100);
    EXPECT_EQ(levels.maximum, 4000);

    // The count is limited to the five stored samples, so the extremes become 5 and 4095.
    o.sampleCount = 60;  // more than the waveform holds
    levels = AnalyzeWaveform(o, false);
    EXPECT_EQ(levels.minimum, 5);
    EXPECT_EQ(levels.maximum, 4095);

    // With no samples to scan, the levels fall back to 0, 4095 and 2048.
    o.sampleCount = 0;
    levels = AnalyzeWaveform(o, false);
    EXPECT_EQ(levels.minimum, 0);
    EXPECT_EQ(levels.maximum, 4095);
    EXPECT_EQ(levels.zeroLevel, 2048);
}

TEST(WaveformAnalysis, ExtendedDataUsesTheReportedZeroLevel)
{
    TObject o = Ramp(1000, 2000);
    o.zeroLevel = 2030;
    const SWaveformLevels levels = AnalyzeWaveform(o, true);
    EXPECT_EQ(levels.zeroLevel, 2030);
    EXPECT_EQ(levels.maximum, 3000);
    // Extended mode replaces only the zero level. The extremes still come from the 100 ramp
    // samples, which run from 3000 to 2010.
    EXPECT_EQ(levels.minimum, 3000 - 990);
}

TEST(WaveformAnalysis, ListTakesExtendedModeFromTheDocument)
{
    FakeDataOwner owner;
    CSonarkData list;
    TObject o = Ramp(1000, 2000);
    o.zeroLevel = 2030;
    list.Append(std::make_unique<TObject>(o));

    // The zero line alone (the text export's) must always agree with the full analysis.
    const auto expectZero = [&list](int index, int expected) {
        EXPECT_EQ(AnalyzeWaveform(list, index).zeroLevel, expected);
        EXPECT_EQ(ZeroLevel(list, index), expected);
    };
    // A list without an owner is analysed as not extended, so the median of the first 9 samples is
    // used, as in the single-record case.
    expectZero(0, MedianOfFirst(9));  // no document
    list.SetOwner(&owner);
    expectZero(0, MedianOfFirst(9));
    owner.extended = true;
    expectZero(0, 2030);

    // Index 1 lies past the one appended record, so defaults come back instead of an error.
    const SWaveformLevels beyond = AnalyzeWaveform(list, 1);
    expectZero(1, 2048);
    EXPECT_EQ(beyond.minimum, 0);
    EXPECT_EQ(beyond.maximum, 4095);
    // A negative index throws, both from the full analysis and from the zero level alone.
    EXPECT_THROW(AnalyzeWaveform(list, -1), std::invalid_argument);
    EXPECT_THROW(ZeroLevel(list, -1), std::invalid_argument);
}

// Samples from index 0 with `steps` after sample 1: '+' rises, '-' falls, '=' stays.
TObject Steps(std::uint8_t probeFrequency, const char* steps)
{
    TObject o;
    o.probeFrequency = probeFrequency;
    o.waveform = {2048, 2048};
    for (const char* p = steps; *p; ++p) {
        // Characters other than '+' and '-' add a step of 0. Two leading 2048 samples make sample
        // 1 the start of the listed steps.
        const int delta = *p == '+' ? 10 : *p == '-' ? -10 : 0;
        o.waveform.push_back(static_cast<std::uint16_t>(o.waveform.back() + delta));
    }
    return o;
}

TEST(FirstArrival, StepsVoteAndTheirNumberFollowsTheProbe)
{
    struct Case {
        std::uint8_t probe;
        const char* steps;
        int sample;
        bool rising;
    };
    // "-++--" rises over 3 steps only; "+--++" rises over 1 or 5 steps only.
    const Case cases[] = {
        {0, "-++--", 1, false}, {4, "+--++", 1, true},  // 5 steps
        {5, "-++--", 1, true},  {7, "+--++", 1, false},  // 3 steps
        {8, "-++--", 1, false}, {20, "+--++", 1, true},  // 1 step
        {0, "==+++", 1, true},   // flat steps count against rising
        {0, "==++", 1, false},
        {0, "----+", 5, true},   // only one step left before the end
        {0, "+++++", 6, false},  // last sample: no step
        {0, "+++++", 50, false}, // beyond the waveform
        {0, "+++++", -3, false},
    };
    // The probe frequency sets how many steps vote: 0 and 4 give 5 steps, 5 and 7 give 3, and 8
    // and 20 give 1. In these cases a rise is reported only when rises outnumber the other steps.
    // So '==+++' (3 to 2) rises, while '==++' (2 to 2, the only steps after sample 1) does not.
    for (const Case& c : cases) {
        const TObject o = Steps(c.probe, c.steps);
        EXPECT_EQ(IsFirstArrivalRising(o, false, c.sample), c.rising)
            << "probe " << int(c.probe) << " steps " << c.steps << " at " << c.sample;
    }
}

TEST(FirstArrival, ExtendedDataSaysItself)
{
    FakeDataOwner owner;
    owner.extended = true;
    CSonarkData list;
    list.SetOwner(&owner);
    TObject o = Steps(0, "-----");
    // The falling samples would say "not rising". The true result while extended shows that the
    // record's own flag wins over the samples.
    o.risingFirstArrival = 1;
    list.Append(std::make_unique<TObject>(o));
    EXPECT_TRUE(IsFirstArrivalRising(list, 0, 1));
    owner.extended = false;
    // Once the owner is no longer extended, the samples decide again. Index 1 has no record and
    // gives false.
    EXPECT_FALSE(IsFirstArrivalRising(list, 0, 1));
    EXPECT_FALSE(IsFirstArrivalRising(list, 1, 1));
}

}  // namespace
