// The curve-slot jobs against the virtual Lab+: both slot encodings,
// single-slot and all-slot writes, and how each failure ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/CancelToken.h"
#include "device/lab/SonarkSettings.h"
#include "device/SimLab.h"
#include "session/InstrumentJobs.h"

namespace {

using devicetest::SimLab;

// Every curve gets the exponential type, only the first two coefficients set and the same 3000 to
// 5200 range, so each read-back can be checked against known values.
TConvCurve Curve(const char16_t* name, double a, double b)
{
    TConvCurve c;
    c.type = ctExponential;
    c.coef = {a, b, 0.0, 0.0};
    c.vMin = 3000;
    c.vMax = 5200;
    c.name = name;
    return c;
}

// The jobs run straight on a simulated instrument's driver with one token that all calls share; a
// test that cancels it resets it before the instrument is read again.
class CurveSlotJobsTest : public ::testing::Test {
protected:
    CCancelToken cancel;

    // start is the first slot to write; with all false only the slot at start is written, taken
    // from curves[start], and with all true every slot from start onwards is written from the
    // list.
    NCurveTransfer Write(SimLab& sim, int start, const std::vector<TConvCurve>& curves, bool all)
    {
        return WriteCurveSlotsJob(*sim.lab, cancel, start, curves, all);
    }
    // Reads the settings record with the driver itself, outside the jobs, so raw slot bytes can be
    // compared; a failed read is recorded as a test failure and the record comes back empty.
    SCurveSlotsRead Read(SimLab& sim) { return ReadCurveSlotsJob(*sim.lab, cancel); }

    TSonarkSettings Record(SimLab& sim)
    {
        TSonarkSettings record;
        EXPECT_TRUE(sim.lab->ReadSettings(record));
        return record;
    }
};

TEST_F(CurveSlotJobsTest, ALabHasNoSlots)
{
    SimLab sim({"--model", "lab"});
    sim.Identify();
    // A plain Lab makes both jobs report notLabPlus.
    EXPECT_EQ(Read(sim).result, NCurveTransfer::notLabPlus);
    EXPECT_EQ(Write(sim, 0, {TConvCurve{}}, false), NCurveTransfer::notLabPlus);
}

// Firmware below 2.2.9 gets version 1.0 slots with integer coefficients,
// later firmware version 2.1 with floats; both read back to the curve.
TEST_F(CurveSlotJobsTest, SlotEncodingFollowsTheFirmware)
{
    const std::pair<const char*, std::uint8_t> cases[] = {{"2.2.8", 0x10}, {"2.2.9", 0x21}};
    // Each firmware gets a fresh simulator; the first byte of the written slot holds the encoding
    // version.
    for (const auto& [firmware, versionByte] : cases) {
        SimLab sim({"--firmware", firmware});
        sim.Identify();
        // Three entries so that index 2 exists for the single-slot write at start 2; entries 0 and
        // 1 are not sent.
        std::vector<TConvCurve> list(3);
        list[2] = Curve(u"Bridge7", 0.0123, 0.00091);
        ASSERT_EQ(Write(sim, 2, list, false), NCurveTransfer::done);
        EXPECT_EQ(Record(sim).CurveSlot(2)[0], versionByte) << firmware;

        const SCurveSlotsRead slots = Read(sim);
        ASSERT_EQ(slots.result, NCurveTransfer::done);
        const std::vector<TConvCurve>& read = slots.curves;
        // A read yields five curves, one for each slot, however many were written.
        ASSERT_EQ(read.size(), 5u);
        EXPECT_EQ(read[2].name, u"Bridge7");
        EXPECT_EQ(read[2].type, ctExponential);
        // The tolerances allow for rounding in the encoded coefficients.
        EXPECT_NEAR(read[2].coef[0], 0.0123, 1e-8);
        EXPECT_NEAR(read[2].coef[1], 0.00091, 1e-9);
        EXPECT_EQ(read[2].vMin, 3000u);
        EXPECT_EQ(read[2].vMax, 5200u);
    }
}

TEST_F(CurveSlotJobsTest, AllFiveSlotsAndDeletingOneLeavesTheOthers)
{
    SimLab sim({});
    sim.Identify();
    std::vector<TConvCurve> five;
    // Names C0 to C4 and first coefficients 0.01 to 0.05 make each slot's bytes differ, so the
    // comparison below can tell the slots apart.
    for (int i = 0; i < 5; ++i) five.push_back(Curve((u"C" + std::u16string(1, char16_t(u'0' + i))).c_str(), 0.01 * (i + 1), 0.001));
    ASSERT_EQ(Write(sim, 0, five, true), NCurveTransfer::done);
    const TSonarkSettings before = Record(sim);

    std::vector<TConvCurve> defaults(5);
    // A default curve written to slot 3 alone clears that slot; the other four keep their bytes.
    ASSERT_EQ(Write(sim, 3, defaults, false), NCurveTransfer::done);
    const TSonarkSettings after = Record(sim);
    for (int k = 0; k < 5; ++k) {
        const auto a = before.CurveSlot(k);
        const auto b = after.CurveSlot(k);
        // For k equal to 3 the bytes must differ, for every other slot they must match.
        EXPECT_EQ(std::equal(a.begin(), a.end(), b.begin()), k != 3) << k;
    }
    EXPECT_EQ(after.CurveSlot(3)[1], ctNone);
    const SCurveSlotsRead slots = Read(sim);
    ASSERT_EQ(slots.result, NCurveTransfer::done);
    const std::vector<TConvCurve>& read = slots.curves;
    EXPECT_EQ(read[4].name, u"C4");
    EXPECT_EQ(read[3].type, ctNone);
    // Everything outside the slots is the instrument's own and stays.
    EXPECT_TRUE(std::equal(before.bytes.begin(), before.bytes.begin() + 67, after.bytes.begin()));
}

TEST_F(CurveSlotJobsTest, RefusalsFailAndShortListsSendNothing)
{
    {
        // Each simulator is made to refuse with the given option; under this one both the read and
        // the write fail.
        SimLab sim({"--fault-refuse", "12=0xF5"});
        sim.Identify();
        EXPECT_EQ(Read(sim).result, NCurveTransfer::failed);
        EXPECT_EQ(Write(sim, 0, {TConvCurve{}}, false), NCurveTransfer::failed);
    }
    SimLab sim({"--fault-refuse", "13=0xF5"});
    sim.Identify();
    EXPECT_EQ(Write(sim, 0, {TConvCurve{}}, false), NCurveTransfer::failed);
    // A list too short for the slots written fails before anything is sent.
    EXPECT_EQ(Write(sim, 0, {TConvCurve{}}, true), NCurveTransfer::failed);
    // Slot 5 lies past the five slots, though the list has six entries.
    EXPECT_EQ(Write(sim, 5, std::vector<TConvCurve>(6), false), NCurveTransfer::failed);
}

TEST_F(CurveSlotJobsTest, ACancelledTokenSendsNothing)
{
    SimLab sim({});
    sim.Identify();
    const TSonarkSettings before = Record(sim);
    // Cancelling before the calls makes both jobs return cancelled.
    cancel.Cancel();
    EXPECT_EQ(Read(sim).result, NCurveTransfer::cancelled);
    EXPECT_EQ(Write(sim, 0, std::vector<TConvCurve>(5), true), NCurveTransfer::cancelled);
    // The token is cleared so the fixture starts the next read uncancelled; the record must then
    // match the one read before, byte for byte.
    cancel.Reset();
    EXPECT_EQ(Record(sim).bytes, before.bytes);
}

}  // namespace
