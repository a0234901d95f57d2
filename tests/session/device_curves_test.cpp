// Curve slots between the virtual Lab+ and the local library: both slot
// encodings, single-slot writes, and the messages of every failure.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/SimLab.h"
#include "data/SonarkDoc.h"
#include "session/DeviceCurves.h"
#include "resources/StringTable.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

using devicetest::SimLab;
using Device::NCurveTransfer;

// The same curve the job tests use: exponential, two coefficients, range 3000 to 5200.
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

// The project lives in a temporary folder and the scripted UI records every message shown, so each
// test can check both the library and the messages.
class DeviceCurvesTest : public ::testing::Test {
protected:
    testsupport::TempDir folder;
    testsupport::ScriptedUi ui;
    CSonarkDoc doc{folder.Path(), ui};

    // A failed read is recorded as a test failure and yields an empty record.
    TSonarkSettings Record(SimLab& sim)
    {
        TSonarkSettings record;
        EXPECT_TRUE(sim.lab->ReadSettings(record));
        return record;
    }
};

TEST_F(DeviceCurvesTest, NoInstrumentIsSilentFailure)
{
    std::vector<TConvCurve> curves;
    // A null driver gives notConnected from both calls.
    EXPECT_EQ(Device::ReadDeviceCurves(nullptr, doc, ui, curves), NCurveTransfer::notConnected);
    EXPECT_EQ(Device::WriteDeviceCurves(nullptr, ui, 0, {TConvCurve{}}, false, false), NCurveTransfer::notConnected);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DeviceCurvesTest, ALabIsToldAndLeftForTheCallerToDisconnect)
{
    SimLab sim({"--model", "lab"});
    sim.Identify();
    std::vector<TConvCurve> curves;
    EXPECT_EQ(Device::ReadDeviceCurves(sim.lab.get(), doc, ui, curves), NCurveTransfer::notLabPlus);
    EXPECT_EQ(Device::WriteDeviceCurves(sim.lab.get(), ui, 0, {TConvCurve{}}, false, false), NCurveTransfer::notLabPlus);
    // Each of the two calls shows string 1360 once, so it appears twice in order.
    EXPECT_EQ(ui.messages, (std::vector<std::u16string>{Strings::Load(1360), Strings::Load(1360)}));
}

// Firmware below 2.2.9 gets version 1.0 slots with integer coefficients,
// later firmware version 2.1 with floats; both read back to the curve.
TEST_F(DeviceCurvesTest, SlotEncodingFollowsTheFirmware)
{
    const std::pair<const char*, std::uint8_t> cases[] = {{"2.2.8", 0x10}, {"2.2.9", 0x21}};
    for (const auto& [firmware, versionByte] : cases) {
        SimLab sim({"--firmware", firmware});
        sim.Identify();
        std::vector<TConvCurve> list(3);
        list[2] = Curve(u"Bridge7", 0.0123, 0.00091);
        // The fifth argument chooses a single slot, as in the jobs.
        ASSERT_EQ(Device::WriteDeviceCurves(sim.lab.get(), ui, 2, list, false, false), NCurveTransfer::done);
        EXPECT_EQ(Record(sim).CurveSlot(2)[0], versionByte) << firmware;

        std::vector<TConvCurve> read;
        ASSERT_EQ(Device::ReadDeviceCurves(sim.lab.get(), doc, ui, read), NCurveTransfer::done);
        // Five curves come back, one for each slot.
        ASSERT_EQ(read.size(), 5u);
        EXPECT_EQ(read[2].name, u"Bridge7");
        EXPECT_EQ(read[2].type, ctExponential);
        EXPECT_NEAR(read[2].coef[0], 0.0123, 1e-8);
        EXPECT_NEAR(read[2].coef[1], 0.00091, 1e-9);
        EXPECT_EQ(read[2].vMin, 3000u);
        EXPECT_EQ(read[2].vMax, 5200u);
        // Reading also puts the instrument's curves into the project's library.
        const auto& kept = doc.Curves().GetCurves();
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const TConvCurve& c) { return c.name == u"Bridge7"; }));
    }
    // Successful transfers under both firmwares show no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DeviceCurvesTest, AllFiveSlotsAndDeletingOneLeavesTheOthers)
{
    SimLab sim({});
    sim.Identify();
    std::vector<TConvCurve> five;
    // Distinct names and first coefficients keep the five slots' bytes apart.
    for (int i = 0; i < 5; ++i) five.push_back(Curve((u"C" + std::u16string(1, char16_t(u'0' + i))).c_str(), 0.01 * (i + 1), 0.001));
    ASSERT_EQ(Device::WriteDeviceCurves(sim.lab.get(), ui, 0, five, true, false), NCurveTransfer::done);
    const TSonarkSettings before = Record(sim);

    std::vector<TConvCurve> defaults(5);
    // Writing a default curve to slot 3 alone clears it and leaves the rest.
    ASSERT_EQ(Device::WriteDeviceCurves(sim.lab.get(), ui, 3, defaults, false, true), NCurveTransfer::done);
    const TSonarkSettings after = Record(sim);
    for (int k = 0; k < 5; ++k) {
        const auto a = before.CurveSlot(k);
        const auto b = after.CurveSlot(k);
        // Only slot 3 may change.
        EXPECT_EQ(std::equal(a.begin(), a.end(), b.begin()), k != 3) << k;
    }
    EXPECT_EQ(after.CurveSlot(3)[1], ctNone);
    std::vector<TConvCurve> read;
    ASSERT_EQ(Device::ReadDeviceCurves(sim.lab.get(), doc, ui, read), NCurveTransfer::done);
    EXPECT_EQ(read[4].name, u"C4");
    EXPECT_EQ(read[3].type, ctNone);
    // Everything outside the slots is the instrument's own and stays.
    EXPECT_TRUE(std::equal(before.bytes.begin(), before.bytes.begin() + 67, after.bytes.begin()));
}

TEST_F(DeviceCurvesTest, FailuresShowTheirMessages)
{
    {
        // The first simulator's refusal fails both the read and the write.
        SimLab sim({"--fault-refuse", "12=0xF5"});
        sim.Identify();
        std::vector<TConvCurve> read;
        EXPECT_EQ(Device::ReadDeviceCurves(sim.lab.get(), doc, ui, read), NCurveTransfer::failed);
        EXPECT_EQ(Device::WriteDeviceCurves(sim.lab.get(), ui, 0, {TConvCurve{}}, false, false), NCurveTransfer::failed);
    }
    {
        SimLab sim({"--fault-refuse", "13=0xF5"});
        sim.Identify();
        // Under the second refusal the write fails with a message of its own.
        EXPECT_EQ(Device::WriteDeviceCurves(sim.lab.get(), ui, 0, {TConvCurve{}}, false, true), NCurveTransfer::failed);
        // A list too short for the slots written: nothing is sent.
        EXPECT_EQ(Device::WriteDeviceCurves(sim.lab.get(), ui, 0, {TConvCurve{}}, true, false), NCurveTransfer::failed);
        // Slot 5 is past the last slot, though six curves are given.
        EXPECT_EQ(Device::WriteDeviceCurves(sim.lab.get(), ui, 5, std::vector<TConvCurve>(6), false, false),
                  NCurveTransfer::failed);
    }
    // Messages in call order: the read, the first write, the write under the second refusal, then
    // the two rejected lists, which show the same message as the first write.
    EXPECT_EQ(ui.messages, (std::vector<std::u16string>{Strings::Load(1342), Strings::Load(1343), Strings::Load(1345),
                                                        Strings::Load(1343), Strings::Load(1343)}));
    // No read succeeded, so the library stays empty.
    EXPECT_TRUE(doc.Curves().GetCurves().empty());
}

}  // namespace
