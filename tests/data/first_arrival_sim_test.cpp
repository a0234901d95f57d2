// The suggested first arrival on waveforms the virtual instrument measured:
// its burst starts exactly at the Time 1 it stores, so the pick must find
// that sample. Downloaded over its pseudo-terminal as the program does.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/FirstArrivalPick.h"
#include "data/SonarkData.h"
#include "data/WaveformAnalysis.h"
#include "device/SimLab.h"
#include "support/FakeDataOwner.h"

namespace {

TEST(FirstArrivalOnSimulatorWaveforms, PicksTheSampleWhereTheBurstStarts)
{
    // The onset lies between samples (1 µs apart) and the burst rises over
    // a quarter period from the noise: over these objects the pick was the
    // first or second sample after the onset (0.5 to 1.7 µs), never before it.
    constexpr double kLateUs = 2;
    constexpr double kEarlyUs = 0;
    struct Case {
        const char* model;
        const char* seed;
        bool extended;   // the zero line the instrument reported
    };
    const Case cases[] = {{"lab", "1", false}, {"lab", "7", false}, {"labplus", "3", true}};
    for (const Case& c : cases) {
        devicetest::SimLab sim({"--model", c.model, "--seed", c.seed, "--objects", "24", "--samples", "1024"});
        sim.Identify();
        std::vector<TSonarkObject> records;
        ASSERT_TRUE(sim.lab->DownloadAllObjects(records)) << c.model;
        testsupport::FakeDataOwner owner;
        owner.extended = c.extended;
        CSonarkData list;
        list.SetOwner(&owner);
        ASSERT_TRUE(list.AddFromDevice(records, amAppend, false));
        ASSERT_EQ(list.GetCount(), 24);
        for (int k = 0; k < list.GetCount(); ++k) {
            const TObject& o = list.At(k);
            const auto pick = PickFirstArrival(o, AnalyzeWaveform(list, k).zeroLevel);
            ASSERT_TRUE(pick) << c.model << " seed " << c.seed << " object " << k;
            const double onsetUs = o.measuredTime1 / 100.0;
            EXPECT_LE(pick->timeUs - onsetUs, kLateUs) << c.model << " seed " << c.seed << " object " << k;
            EXPECT_GE(pick->timeUs - onsetUs, -kEarlyUs) << c.model << " seed " << c.seed << " object " << k;
        }
    }
}

}  // namespace
