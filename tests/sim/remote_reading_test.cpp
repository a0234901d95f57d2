// Remote readings: request shapes, reply layout for both models and sample
// widths, object creation and averaging.

#include <gtest/gtest.h>

#include <cmath>

#include "Bytes.h"
#include "EngineHarness.h"

namespace {

using simtest::Bytes;
using simtest::EngineHarness;
using simtest::ParseExtended;
using sim::Model;

// The request starts with 1, two 0xFF marker bytes and 2. Then come the sample count, low byte
// first, the new-object flag and the eight-bit flag. An averaging byte is appended only for 2 or
// more. So 100 samples with a new 16-bit object gives {1,0xFF,0xFF,2,100,0,1,0}.
Bytes Request(std::uint16_t samples, bool newObject, bool eightBit, int averaging = 1)
{
    Bytes r{1, 0xFF, 0xFF, 2, static_cast<std::uint8_t>(samples), static_cast<std::uint8_t>(samples >> 8),
            static_cast<std::uint8_t>(newObject), static_cast<std::uint8_t>(eightBit)};
    if (averaging >= 2) r.push_back(static_cast<std::uint8_t>(averaging));
    return r;
}

// One reply shape: the model, the sample width, the sample count and the checksum kind.
struct ReadingCase {
    Model model;
    bool eightBit;
    std::uint16_t samples;
    int kind;
};

class SimReadingLayout : public ::testing::TestWithParam<ReadingCase> {};

// m counts the block plus the reply's checksum bytes, so that
// received (data + checksum) - m - 2 is exactly the waveform.
TEST_P(SimReadingLayout, ReplySizes)
{
    const ReadingCase c = GetParam();
    sim::SimConfig config;
    config.checksum = c.kind;
    EngineHarness h(config, c.model);
    // Command 20 puts the instrument into remote mode. Without it the reading is refused, as
    // NeedsRemoteMode shows.
    h.Command(20);
    const auto e = ParseExtended(h.Command(5, Request(c.samples, true, c.eightBit)));
    ASSERT_EQ(e.kind, c.kind);
    EXPECT_TRUE(e.checksumOk);
    const std::size_t n = sim::BlockSize(c.model);
    const std::size_t wave = c.samples * (c.eightBit ? 1u : 2u);
    // The data holds 2 bytes of m, then the block, then the waveform. For Lab+ with a 108-byte
    // block, 1000 16-bit samples and kind 2, that is 2 + 108 + 2000 bytes. Then m is 110, and 2110
    // + 2 - 110 - 2 leaves 2000.
    ASSERT_EQ(e.data.size(), 2 + n + wave);
    const std::size_t m = sim::Get16(e.data.data());
    EXPECT_EQ(m, n + static_cast<std::size_t>(sim::ChecksumWidth(c.kind)));
    const std::size_t received = e.data.size() + e.checksum.size();
    EXPECT_EQ(received - m - 2, wave);
    // The block repeats the sample count at offset 48.
    EXPECT_EQ(sim::Get16(&e.data[2 + 48]), c.samples);   // sampleCount in the block

    const auto& stored = h.State().objects.back().waveform;
    ASSERT_EQ(stored.size(), c.samples);
    // The 16-bit form sends each stored sample unchanged. The 8-bit form sends it shifted right by
    // 4, keeping the top 8 of 12 bits.
    for (std::size_t i = 0; i < c.samples; ++i) {
        const unsigned sent = c.eightBit ? e.data[2 + n + i] : sim::Get16(&e.data[2 + n + 2 * i]);
        ASSERT_EQ(sent, c.eightBit ? stored[i] >> 4 : stored[i]) << i;
    }
}

// The cases cover both models, both sample widths, checksum kinds 1, 2 and 4, kind 0 with no
// checksum bytes, and a reading of zero samples.
INSTANTIATE_TEST_SUITE_P(Shapes, SimReadingLayout,
                         ::testing::Values(ReadingCase{Model::Lab, false, 512, 2}, ReadingCase{Model::Lab, true, 512, 2},
                                           ReadingCase{Model::LabPlus, false, 1000, 2},
                                           ReadingCase{Model::LabPlus, true, 1000, 2},
                                           ReadingCase{Model::LabPlus, false, 300, 4},
                                           ReadingCase{Model::LabPlus, true, 300, 1},
                                           ReadingCase{Model::Lab, false, 0, 2},
                                           ReadingCase{Model::LabPlus, false, 256, 0}));

TEST(SimReading, NeedsRemoteMode)
{
    EngineHarness h({});
    // Without remote mode the whole reply is the refNotRemote byte, and no object is created.
    EXPECT_EQ(h.Command(5, Request(100, true, false)), Bytes{sim::refNotRemote});
    EXPECT_TRUE(h.State().objects.empty());
}

TEST(SimReading, MalformedRequestsAreRefused)
{
    // The rejected forms are an explicit averaging byte of 1, a first byte other than 1, a changed
    // marker byte, an eight-bit flag of 2, and a request only seven bytes long. Each runs in a
    // fresh harness, so one refusal cannot affect the next.
    Bytes averagedByOne = Request(100, true, false);
    averagedByOne.push_back(1);
    Bytes wrongStart = Request(100, true, false);
    wrongStart[0] = 2;
    Bytes wrongMarker = Request(100, true, false);
    wrongMarker[2] = 0;
    Bytes flag = Request(100, true, false);
    flag[7] = 2;
    const Bytes shortRequest(7, 1);
    for (const Bytes& r : {averagedByOne, wrongStart, wrongMarker, flag, shortRequest}) {
        EngineHarness h({});
        h.Command(20);
        EXPECT_EQ(h.Command(5, r), Bytes{sim::refBadPayload});
    }
}

TEST(SimReading, NewObjectAdvancesTheCounterOtherwiseTheCurrentObjectIsUpdated)
{
    // With two demo objects the counter stands at 3, the id the next new object will get.
    EngineHarness h({}, Model::LabPlus, 2);
    h.Command(20);
    ASSERT_EQ(h.State().ObjectCounter(), 3u);
    h.Command(5, Request(64, true, false));
    EXPECT_EQ(h.State().objects.size(), 3u);
    EXPECT_EQ(h.State().ObjectCounter(), 4u);
    EXPECT_EQ(sim::Get32(&h.State().objects.back().block[10]), 3u);
    // Creating the object marks the state as changed, so a caller can save it.
    EXPECT_TRUE(h.Engine().TakeStateChanged());

    // A reading without the new flag replaces the current object's waveform but keeps its id.
    // Neither the object count nor the counter changes.
    const auto e = ParseExtended(h.Command(5, Request(128, false, false)));
    EXPECT_EQ(sim::Get32(&e.data[2 + 10]), 3u);
    EXPECT_EQ(h.State().objects.size(), 3u);
    EXPECT_EQ(h.State().ObjectCounter(), 4u);
    EXPECT_EQ(h.State().objects.back().waveform.size(), 128u);

    // After a delete there is no current object: the reading starts one.
    h.Command(16, {0});
    h.Command(5, Request(64, false, false));
    EXPECT_EQ(h.State().objects.size(), 1u);
    // The counter goes on to 5 rather than reusing an id.
    EXPECT_EQ(h.State().ObjectCounter(), 5u);
}

TEST(SimReading, BlockFollowsTheSettings)
{
    EngineHarness h({});
    Bytes& s = h.State().settings;
    sim::Put32(&s[46], 30000);    // 0.3 m
    sim::Put32(&s[50], 375000);   // 3750 m/s
    sim::Put16(&s[26], 110);
    h.Command(20);
    const auto e = ParseExtended(h.Command(5, Request(64, true, false)));
    const std::uint8_t* b = &e.data[2];
    EXPECT_EQ(sim::Get32(b + 20), 30000u);
    EXPECT_EQ(sim::Get16(b + 14), 110);
    // Time 1 here is 30000 times 1e5 divided by 375000, which gives 8000.
    EXPECT_NEAR(sim::Get32(b + 28), 8000.0, 8000.0 * 0.006);   // Time 1 = d / v, scattered by 0.5 %
    EXPECT_EQ(b[0], 0x21);
    EXPECT_EQ(b[50], 1);   // rising first arrival
    // Settings bytes 67 to 115, slot 0's 49-byte curve, are copied into block bytes 57 to 105.
    EXPECT_EQ(Bytes(b + 57, b + 106), Bytes(&s[67], &s[67 + 49]));   // curve of slot 0
    EXPECT_GT(sim::Get32(b + 53), 0u);   // a strength from that curve
}

// The function makes a 2000-sample reading and returns the standard deviation, computed as the
// square root of E[v^2] minus mean^2, of the samples before the arrival. The samples start after
// the 2-byte m and the 108-byte block. Each call creates a new object.
double PreArrivalSpread(EngineHarness& h, int averaging)
{
    const auto e = ParseExtended(h.Command(5, Request(2000, true, false, averaging)));
    const std::uint32_t t1 = sim::Get32(&e.data[2 + 28]);
    const std::size_t arrival = t1 / 100;   // 1 MHz: one sample per microsecond
    double sum = 0, sum2 = 0;
    for (std::size_t i = 0; i < arrival; ++i) {
        const double v = sim::Get16(&e.data[2 + 108 + 2 * i]);
        sum += v;
        sum2 += v * v;
    }
    const double mean = sum / static_cast<double>(arrival);
    return std::sqrt(sum2 / static_cast<double>(arrival) - mean * mean);
}

TEST(SimReading, AveragingLowersTheNoise)
{
    EngineHarness h({});
    sim::Put32(&h.State().settings[46], 200000);   // 2 m: a long quiet stretch before the arrival
    h.Command(20);
    const double single = PreArrivalSpread(h, 1);
    const double averaged = PreArrivalSpread(h, 16);
    EXPECT_GT(single, 5.0);
    // Averaging 16 readings should cut the noise by about sqrt(16), which is 4. The test only asks
    // for more than 2.5.
    EXPECT_LT(averaged, single / 2.5);
}

TEST(SimReading, SampleCountIsLimited)
{
    sim::SimConfig c;
    // A request for 60000 samples is capped at 500. At 2 bytes each that is 1000 waveform bytes
    // after the 2 + 108 header bytes.
    c.maxReadingSamples = 500;
    EngineHarness h(c);
    h.Command(20);
    const auto e = ParseExtended(h.Command(5, Request(60000, true, false)));
    EXPECT_EQ(e.data.size(), 2 + 108 + 1000u);
}

}  // namespace
