// The suggested first arrival: the AIC picker on synthetic signals with a
// known onset (noise, then a damped sine burst), on degenerate windows, and
// the window an object's pick looks at.
#include "data/FirstArrivalPick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Object.h"

namespace {

constexpr int kZero = 2048;
constexpr double kAmplitude = 1000;   // burst peak in counts

// Zero line plus Gaussian noise whose power is `snrDb` below the burst's
// (a sine of amplitude A has the power A²/2), then from `onset` a sine of
// 18.5 samples' period (54 kHz at 1 MHz) decaying over 2.5 periods.
std::vector<std::uint16_t> Burst(int length, int onset, double snrDb, unsigned seed, bool rising = true)
{
    const double sigma = snrDb > 0 ? kAmplitude / std::sqrt(2.0) / std::pow(10.0, snrDb / 20) : 0.0;
    const double period = 1000.0 / 54;
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 1);
    std::vector<std::uint16_t> out(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        double v = kZero + sigma * noise(rng);
        const double x = i - onset;
        if (x >= 0)
            v += (rising ? 1 : -1) * kAmplitude * std::exp(-x / (2.5 * period)) *
                 std::sin(2 * std::numbers::pi * (x + 1) / period);
        out[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 4095L));
    }
    return out;
}

TEST(AicPicker, FindsTheOnsetInNoiseWithinTheStatedSamples)
{
    // Windows shaped as an object's: the onset, then a third of it again
    // (at least 32 samples). Over these onsets, both polarities and 200
    // seeds the error was at most 1 sample at 40 dB and 9 at 20 dB (99% within
    // 2); at 10 dB 90% lay within 4, but the noise before a late onset
    // sometimes outweighs the burst's first period and the pick comes up to
    // two periods early (35 samples for these seeds).
    struct Case {
        double snrDb;
        int tolerance;   // samples
    };
    const Case cases[] = {{40, 1}, {20, 2}, {10, 36}};
    const int onsets[] = {40, 150, 400};
    for (const Case& c : cases) {
        for (const int onset : onsets) {
            for (unsigned seed = 1; seed <= 5; ++seed) {
                for (const bool rising : {true, false}) {
                    const auto w = Burst(onset + std::max(onset / 3, 32) + 1, onset, c.snrDb, seed, rising);
                    const auto pick = PickAicOnset(w, kZero);
                    ASSERT_TRUE(pick) << c.snrDb << " dB, onset " << onset << ", seed " << seed;
                    EXPECT_LE(std::abs(*pick - onset), c.tolerance)
                        << c.snrDb << " dB, onset " << onset << ", seed " << seed << ", rising " << rising
                        << ": picked " << *pick;
                }
            }
        }
    }
}

TEST(AicPicker, DegenerateWindowsGiveNoPickOrTheEdge)
{
    struct Case {
        std::string name;
        std::vector<std::uint16_t> samples;
        int zero;
        std::optional<int> expected;
        int tolerance;
    };
    std::vector<std::uint16_t> lastOnly(200, kZero);
    lastOnly.back() = 3000;
    std::vector<std::uint16_t> nine = Burst(9, 4, 0, 1);
    std::vector<std::uint16_t> ten = Burst(10, 5, 0, 1);
    const Case cases[] = {
        {"empty", {}, kZero, std::nullopt, 0},
        {"all zeros", std::vector<std::uint16_t>(300, 0), kZero, std::nullopt, 0},
        {"all zeros, zero line 0", std::vector<std::uint16_t>(300, 0), 0, std::nullopt, 0},
        {"constant offset", std::vector<std::uint16_t>(300, 2500), kZero, std::nullopt, 0},
        {"nine samples", nine, kZero, std::nullopt, 0},
        {"ten samples, clean onset", ten, kZero, 5, 0},
        {"clean onset", Burst(300, 120, 0, 1), kZero, 120, 0},
        // No quiet part before it: the minimum is where the burst dies down.
        {"onset at the first sample", Burst(300, 0, 40, 2), kZero, std::nullopt, 0},
        // The last split leaves two samples after it.
        {"onset at the last sample", lastOnly, kZero, 198, 0},
        {"zero line far off", Burst(300, 120, 40, 2), 0, 120, 1},
    };
    for (const Case& c : cases) {
        const auto pick = PickAicOnset(c.samples, c.zero);
        ASSERT_EQ(pick.has_value(), c.expected.has_value()) << c.name;
        if (pick) {
            EXPECT_LE(std::abs(*pick - *c.expected), c.tolerance) << c.name << ": picked " << *pick;
        }
    }
}

// Probe codes of the instrument (see SettingCodes).
constexpr std::uint8_t kProbe24kHz = 0;
constexpr std::uint8_t kProbe54kHz = 2;
constexpr std::uint8_t kProbe82kHz = 3;
constexpr std::uint8_t kProbeUnknown = 9;
constexpr std::uint8_t kGain10x = 1;  // 20 dB

TObject ObjectWith(std::vector<std::uint16_t> w, std::uint16_t rateKHz, std::uint32_t measuredTime1,
                   std::int16_t preTrigger = 0, std::uint8_t probe = kProbe54kHz)
{
    TObject o;
    o.probeFrequency = probe;
    o.samplingRate = rateKHz;
    o.sampleCount = static_cast<std::uint16_t>(w.size());
    o.waveform.assign(w.begin(), w.end());
    o.measuredTime1 = measuredTime1;
    o.time1 = measuredTime1;
    o.calibrationOffset = preTrigger;
    return o;
}

TEST(FirstArrivalWindow, RunsFromTheTriggerPastTheInstrumentsTime1)
{
    struct Case {
        std::string name;
        std::uint16_t rate;          // kHz
        int samples;
        std::uint32_t time1;         // 0.01 µs
        std::int16_t preTrigger;     // 0.01 µs
        std::uint16_t sampleCount;   // 0: the waveform's length
        SPickWindow expected;
        std::uint8_t probe = kProbe82kHz;  // two periods: 25 samples at 1 MHz, 49 at 2 MHz
    };
    const Case cases[] = {
        {"Time 1 at sample 99: a third again", 1000, 1024, 9900, 0, 0, {0, 133}},
        {"early Time 1: at least 32 after", 1000, 1024, 2000, 0, 0, {0, 53}},
        {"two samples per µs", 2000, 1024, 9900, 0, 0, {0, 265}},
        {"pre-trigger of 20 µs skipped", 1000, 1024, 9900, 2000, 0, {20, 153}},
        {"negative offset counts the same", 1000, 1024, 9900, -2000, 0, {20, 153}},
        {"clamped to the samples", 1000, 120, 10000, 0, 0, {0, 120}},
        {"Time 1 beyond the samples", 1000, 120, 50000, 0, 0, {0, 120}},
        {"no measured Time 1: all", 1000, 300, 0, 0, 0, {0, 300}},
        {"fewer samples reported than kept", 1000, 1024, 10000, 0, 90, {0, 90}},
        {"pre-trigger longer than the samples", 1000, 10, 10000, 3000, 0, {10, 10}},
        {"no sampling rate", 0, 300, 10000, 0, 0, {0, 0}},
        {"no samples", 1000, 0, 10000, 0, 0, {0, 0}},
        // Two periods of the probe after Time 1, rounded up: 2 · 2000/54 = 74.07.
        {"54 kHz at 2 MHz: two periods after", 2000, 1024, 2000, 0, 0, {0, 40 + 75 + 1}, kProbe54kHz},
        {"54 kHz at 1 MHz", 1000, 1024, 2000, 0, 0, {0, 20 + 38 + 1}, kProbe54kHz},
        {"24 kHz beyond a third", 1000, 1024, 9900, 0, 0, {0, 99 + 84 + 1}, kProbe24kHz},
        {"a third beyond two periods", 1000, 1024, 20000, 0, 0, {0, 200 + 66 + 1}, kProbe54kHz},
        {"two periods after a pre-trigger", 2000, 1024, 2000, 1000, 0, {20, 60 + 75 + 1}, kProbe54kHz},
        {"unknown probe: 32 after", 2000, 1024, 2000, 0, 0, {0, 40 + 32 + 1}, kProbeUnknown},
        {"two periods clamped to the samples", 2000, 100, 2000, 0, 0, {0, 100}, kProbe54kHz},
    };
    for (const Case& c : cases) {
        TObject o = ObjectWith(std::vector<std::uint16_t>(static_cast<std::size_t>(c.samples), kZero), c.rate,
                               c.time1, c.preTrigger, c.probe);
        if (c.sampleCount) o.sampleCount = c.sampleCount;
        const SPickWindow w = FirstArrivalWindow(o);
        EXPECT_EQ(w.first, c.expected.first) << c.name;
        EXPECT_EQ(w.last, c.expected.last) << c.name;
    }
}

TEST(FirstArrivalPick, GivesTheSampleAndItsTimeAfterTheTrigger)
{
    struct Case {
        std::string name;
        std::uint16_t rate;
        std::int16_t preTrigger;     // 0.01 µs
        int onset;                   // sample
        std::uint32_t measuredTime1; // 0.01 µs, the instrument's (maybe late or early)
        double expectedUs;
    };
    const Case cases[] = {
        {"on time", 1000, 0, 150, 15000, 150.0},
        {"instrument 20% late", 1000, 0, 150, 18000, 150.0},
        {"instrument 15% early", 1000, 0, 150, 12750, 150.0},
        {"2 MHz", 2000, 0, 300, 15000, 150.0},
        {"pre-trigger of 30 µs", 1000, 3000, 180, 15000, 150.0},
        {"pre-trigger of 30.5 µs: times between samples", 1000, 3050, 180, 15000, 149.5},
    };
    for (const Case& c : cases) {
        const TObject o = ObjectWith(Burst(1024, c.onset, 30, 7), c.rate, c.measuredTime1, c.preTrigger);
        const auto pick = PickFirstArrival(o, kZero);
        ASSERT_TRUE(pick) << c.name;
        EXPECT_NEAR(pick->sample, c.onset, 1) << c.name;
        const double dt = 1000.0 / c.rate;
        EXPECT_NEAR(pick->timeUs, c.expectedUs, dt * 1.01) << c.name;
        EXPECT_DOUBLE_EQ(pick->timeUs, pick->sample * dt - std::abs(c.preTrigger / 100.0)) << c.name;
        EXPECT_EQ(pick->time1, static_cast<std::uint32_t>(std::lround(pick->timeUs * 100))) << c.name;
    }
}

// A 54 kHz wave whose envelope rises over two periods (1 − e^(−t/2T)) and
// dies over three, received at `gainDb`: 30 counts and a noise of 0.4
// counts at the input, both amplified.
std::vector<std::uint16_t> SlowWave(int length, double onsetUs, double rateKHz, double gainDb, unsigned seed)
{
    const double gain = std::pow(10.0, gainDb / 20);
    const double period = 1000.0 / 54;  // µs
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 0.4 * gain);
    std::vector<std::uint16_t> out(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        double v = kZero + noise(rng);
        const double t = i * 1000.0 / rateKHz - onsetUs;
        if (t > 0)
            v += 30 * gain * (1 - std::exp(-t / (2 * period))) * std::exp(-t / (3 * period)) *
                 std::sin(2 * std::numbers::pi * t / period);
        out[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 4095L));
    }
    return out;
}

TEST(FirstArrivalPick, SlowlyRisingWaveAtTwoMegahertzIsPickedAtItsOnset)
{
    // The instrument's Time 1 is exact. The first swing barely stands out of
    // the noise: with only 32 samples after Time 1 (less than the 37 of one
    // period) some of these had no pick and some were picked a swing late
    // (21 samples). Two periods give every one a pick 2 to 6 samples (1 to
    // 3 µs) after the onset, never before it.
    constexpr int kLateSamples = 6;
    const double onsetsUs[] = {10, 15, 20, 25, 30, 35, 40, 45, 60};
    for (const double onsetUs : onsetsUs) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            const auto time1 = static_cast<std::uint32_t>(onsetUs * 100);
            TObject o = ObjectWith(SlowWave(1024, onsetUs, 2000, 20, seed), 2000, time1, 0, kProbe54kHz);
            o.gain = kGain10x;
            const auto pick = PickFirstArrival(o, kZero);
            ASSERT_TRUE(pick) << onsetUs << " µs, seed " << seed;
            const int onset = static_cast<int>(onsetUs * 2);
            EXPECT_GE(pick->sample, onset) << onsetUs << " µs, seed " << seed;
            EXPECT_LE(pick->sample - onset, kLateSamples) << onsetUs << " µs, seed " << seed;
        }
    }
}

TEST(FirstArrivalPick, NoPickWithoutASignal)
{
    struct Case {
        std::string name;
        TObject object;
    };
    TObject shortCount = ObjectWith(Burst(1024, 150, 30, 7), 1000, 15000);
    shortCount.sampleCount = 8;
    const Case cases[] = {
        {"no samples", ObjectWith({}, 1000, 15000)},
        {"no sampling rate", ObjectWith(Burst(1024, 150, 30, 7), 0, 15000)},
        {"flat", ObjectWith(std::vector<std::uint16_t>(1024, kZero), 1000, 15000)},
        {"eight samples reported", shortCount},
        {"the pre-trigger part covers everything", ObjectWith(Burst(100, 50, 30, 7), 1000, 15000, 20000)},
    };
    for (const Case& c : cases) EXPECT_FALSE(PickFirstArrival(c.object, kZero)) << c.name;
}

}  // namespace
