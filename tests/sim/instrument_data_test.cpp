// Curve slots, demo objects and synthesized waveforms of the simulator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CurveSlot.h"
#include "ObjectFactory.h"
#include "Waveform.h"

namespace {

using sim::Bytes;

TEST(SimCurveSlot, BothEncodingsRoundTrip)
{
    // The twelve-character name comes back cut to ten characters. The coefficients are chosen so
    // that both the fixed-point form (first byte 0x10) and the float form (first byte 0x21) return
    // them exactly.
    const sim::CurveDef c{2, {2.5, -0.125, 1.5, 0}, 3000, 5200, "Twelve_chars"};
    for (bool floats : {false, true}) {
        SCOPED_TRACE(floats);
        std::array<std::uint8_t, 49> slot{};
        sim::EncodeCurveSlot(c, floats, slot);
        EXPECT_EQ(slot[0], floats ? 0x21 : 0x10);
        const sim::CurveDef back = sim::DecodeCurveSlot(slot);
        EXPECT_EQ(back.type, 2);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(back.coeff[k], c.coeff[k]);
        EXPECT_EQ(back.vMin, 3000);
        EXPECT_EQ(back.vMax, 5200);
        EXPECT_EQ(back.name, "Twelve_cha");
    }
    std::array<std::uint8_t, 49> slot{};
    sim::EncodeCurveSlot(c, false, slot);
    // In the fixed-point form, coefficient 2.5 is stored at bytes 2 to 9 as 2500000000000, which
    // is 2.5 times 10^12.
    EXPECT_EQ(static_cast<std::int64_t>(sim::Get64(&slot[2])), 2500000000000);
}

TEST(SimCurveSlot, Strength)
{
    // With only the third coefficient set to 0.1, an input of 400 yields 40. A default CurveDef
    // yields 0, and so does the type-1 curve with coefficients 1 and 1 at 4000.
    const sim::CurveDef poly{0, {0, 0, 0.1, 0}, 0, 0, "p"};
    EXPECT_DOUBLE_EQ(sim::CurveStrength(poly, 400, 1.0, 0), 40.0);
    const sim::CurveDef none{};
    EXPECT_EQ(sim::CurveStrength(none, 4000, 1.0, 40), 0.0);
    const sim::CurveDef huge{1, {1, 1, 0, 0}, 0, 0, "e"};
    EXPECT_EQ(sim::CurveStrength(huge, 4000, 1.0, 0), 0.0);
}

TEST(SimCurveSlot, FirmwareComparison)
{
    // Versions are compared part by part as numbers, not as text. So "10.0" passes against 2.2.9
    // even with no third part, and "1.12.40" fails because its first part is lower.
    EXPECT_TRUE(sim::FirmwareAtLeast("2.2.9", 2, 2, 9));
    EXPECT_TRUE(sim::FirmwareAtLeast("2.3.0", 2, 2, 9));
    EXPECT_TRUE(sim::FirmwareAtLeast("10.0", 2, 2, 9));
    EXPECT_FALSE(sim::FirmwareAtLeast("2.2.8", 2, 2, 9));
    EXPECT_FALSE(sim::FirmwareAtLeast("1.12.40", 2, 2, 9));
}

TEST(SimWaveform, QuietZeroLineThenARisingDampedOscillation)
{
    sim::Random rng(1);
    sim::WaveParams p;
    p.samples = 1000;
    // At 1000 kHz one sample spans one microsecond, so the arrival at 200 us falls on sample 200.
    // Before it the samples stay within 60 of 2048, the middle of the 0 to 4095 range.
    p.samplingKHz = 1000;
    p.arrivalUs = 200;
    p.probeKHz = 54;
    p.amplitude = 1200;
    const auto w = sim::SynthesizeWaveform(p, rng);
    ASSERT_EQ(w.size(), 1000u);
    for (std::size_t i = 0; i < 200; ++i) ASSERT_NEAR(w[i], 2048, 60) << i;
    // The first half wave after the arrival goes up, and the signal rings down.
    const auto firstPeak = std::max_element(w.begin() + 200, w.begin() + 210);
    EXPECT_GT(*firstPeak, 2048 + 100);
    const auto early = std::minmax_element(w.begin() + 200, w.begin() + 300);
    // Ringing down means a peak-to-peak range over 1000 in the first 100 samples after the
    // arrival, and under 200 in the last 200 samples.
    const auto late = std::minmax_element(w.begin() + 800, w.end());
    EXPECT_GT(*early.second - *early.first, 1000);
    EXPECT_LT(*late.second - *late.first, 200);
    for (std::uint16_t v : w) ASSERT_LE(v, 4095);
}

TEST(SimWaveform, LargeAmplitudeIsClipped)
{
    sim::Random rng(2);
    sim::WaveParams p;
    p.samples = 400;
    p.arrivalUs = 10;
    // An amplitude of 50000 lies far outside the 12-bit range, so the samples must be clipped at
    // both 0 and 4095.
    p.amplitude = 50000;
    const auto w = sim::SynthesizeWaveform(p, rng);
    EXPECT_EQ(*std::max_element(w.begin(), w.end()), 4095);
    EXPECT_EQ(*std::min_element(w.begin(), w.end()), 0);
}

TEST(SimDemoObjects, SameSeedSameObjects)
{
    // The factory is seeded, so the same seed gives an identical state and another seed gives
    // different objects.
    auto make = [](std::uint64_t seed) {
        sim::InstrumentState s = sim::InstrumentState::Fresh(sim::Model::LabPlus, true);
        sim::ObjectFactory(sim::Model::LabPlus, 0x21, seed).AddDemoObjects(s, 10, 256, 1709542800);
        return s;
    };
    EXPECT_EQ(make(5), make(5));
    EXPECT_NE(make(5).objects, make(6).objects);
    const auto s = make(5);
    ASSERT_EQ(s.objects.size(), 10u);
    std::int64_t last = 0;
    for (std::size_t i = 0; i < s.objects.size(); ++i) {
        const std::uint8_t* b = s.objects[i].block.data();
        // Object ids at block offset 10 count from 1, and timestamps at offset 2 rise strictly.
        EXPECT_EQ(sim::Get32(b + 10), i + 1);
        const auto when = static_cast<std::int64_t>(sim::Get64(b + 2));
        EXPECT_GT(when, last);
        last = when;
        // Time 1 agrees with distance and the stored velocity (correction 1.00).
        const double t1 = sim::Get32(b + 28);
        // Distance at offset 20 times 1e5, divided by velocity at offset 36, gives Time 1 at
        // offset 28 within 1. For example, 30000 times 1e5 divided by 375000 gives 8000.
        EXPECT_NEAR(sim::Get32(b + 20) * 1e5 / sim::Get32(b + 36), t1, 1.0);
        EXPECT_EQ(sim::Get16(b + 48), 256);
    }
}

}  // namespace
