/*
 * Checks the list of measurement objects that device records are decoded into. Each test builds
 * records with RecordBuilder, adds them through AddFromDevice, and reads the objects back through
 * At, GetObject and the getters that convert units. The list reports to an owner, here a fake: the
 * tests switch its extended flag and curve library, and its modifiedCalls counter shows which
 * edits mark the document modified. Steps within a test run in order on one list, so later
 * expectations depend on earlier edits. One fixture also pins the process time zone around the
 * date test and restores it afterwards.
 */
#include "data/SonarkData.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "support/FakeDataOwner.h"
#include "support/RecordBuilder.h"

namespace {

using testsupport::RecordBuilder;

using FakeOwner = testsupport::FakeDataOwner;

// A polynomial curve where only coef[2] is non-zero. Per the strength tests, the strength is then
// c times the velocity in m/s.
TConvCurve Linear(const char16_t* name, double c)
{
    TConvCurve curve;
    curve.type = ctPolynomial;
    curve.coef = {0, 0, c, 0};
    curve.name = name;
    return curve;
}

// `owner` is declared before `list`, so it is built first and destroyed last. The list's owner
// pointer therefore stays valid for the list's whole life.
class SonarkDataTest : public ::testing::Test {
protected:
    SonarkDataTest()
    {
        // Extended mode is on by default. StrengthFollowsTheLibraryCurve switches it off to show
        // that basic documents do not recompute strength.
        owner.extended = true;
        list.SetOwner(&owner);
    }
    // The final false adds the records as plain downloads, not as a live reading. An ASSERT
    // failure here only returns from this helper, so the calling test still runs on.
    void Add(std::vector<TSonarkObject> records, int mode = amAppend)
    {
        ASSERT_TRUE(list.AddFromDevice(records, mode, false));
    }
    FakeOwner owner;
    CSonarkData list;
};

TEST_F(SonarkDataTest, DecodesEveryBlockField)
{
    // 300 samples while the record's sample count says 250. The decoded waveform keeps all 300,
    // which shows the two are read separately.
    std::vector<std::uint16_t> wave(300, 2048);
    // Each block field gets its own distinct value, so a field read from the wrong place fails its
    // own expectation.
    Add({RecordBuilder().Version(0x21).Type(5).Id(77).Distance(15000000).Time1(3000).Velocity(500000)
             .CalOffset(-12).SampleCount(250).Polarity(1).Temperature(-55).Strength(321).Rebound(305)
             .SamplingRate(5000).ZeroLevel(2040).Units(1, 3).CalTime(2570).Stamp(1000).Wave(wave).Build()});
    const TObject& o = list.At(0);
    // The version byte 0x21 reads as version 2.1.0.0. The same byte decides the device name and
    // signature expected next.
    EXPECT_EQ(o.version, CVersion(2, 1, 0, 0));
    EXPECT_EQ(o.deviceName, u"Sonark Lab+");
    EXPECT_EQ(o.signature, u"09000001");
    EXPECT_TRUE(o.infoReserved.empty());
    EXPECT_EQ(o.measurementType, 5);
    EXPECT_EQ(o.objectId, 77u);
    EXPECT_EQ(o.time1, 3000u);
    EXPECT_EQ(o.measuredTime1, 3000u);
    EXPECT_EQ(o.velocity, 500000u);
    EXPECT_EQ(o.calibrationOffset, -12);
    EXPECT_EQ(o.sampleCount, 250);
    EXPECT_EQ(o.waveform.size(), 300u);
    EXPECT_EQ(o.risingFirstArrival, 1);
    EXPECT_EQ(o.temperature, -55);
    EXPECT_EQ(o.compressiveStrength, 321u);
    EXPECT_EQ(o.reboundValue, 305);
    EXPECT_EQ(o.samplingRate, 5000);
    EXPECT_EQ(o.zeroLevel, 2040);
    EXPECT_EQ(o.unitSystem, 1);
    EXPECT_EQ(o.strengthUnit, 3);
    EXPECT_EQ(o.calibrationTime, 2570u);
    EXPECT_EQ(o.position, -1);
    EXPECT_EQ(o.reserved, -1);
    EXPECT_EQ(o.time2Off, 1);
    EXPECT_EQ(o.densityUnit, u"kg/m3");
    // Each decoded object gets a fresh GUID, never the all-zero one.
    EXPECT_FALSE(o.guid.IsZero());
}

TEST_F(SonarkDataTest, CorrectionFactorIsTakenOutOfTheVelocity)
{
    // The stored velocity has the correction taken out: 420000 at 105 gives 420000 / 105 × 100 =
    // 400000.
    Add({RecordBuilder().Velocity(420000).Correction(100).Build(),
         RecordBuilder().Velocity(420000).Correction(105).Build()});
    EXPECT_EQ(list.At(0).velocity, 420000u);
    EXPECT_EQ(list.At(1).velocity, 400000u);  // 420000 / 105 × 100
    // GetVelocity with `true` puts the correction back and converts to m/s: 4000 × 1.05 = 4200.
    EXPECT_DOUBLE_EQ(list.GetVelocity(1, true), 4200.0);
    Add({RecordBuilder().Velocity(100001).Correction(105).Build()});
    EXPECT_EQ(list.At(2).velocity, 95239u);   // 95238.09.. + 0.5, truncated
}

TEST_F(SonarkDataTest, CurveFromBothSlotEncodings)
{
    // Curve slot with version byte 0x21. Byte 1 is the type, the coefficients start at byte 2 in
    // 8-byte cells, and this version keeps a float in the first 4 bytes of each cell.
    RecordBuilder floats;
    floats.CurveByte(0, 0x21).CurveByte(1, ctPolynomial).CurveName("ABCDEFGHIJ");
    std::uint8_t cell[4];
    ByteOrder::PutFloat(cell, 0.25f);
    // Cell 2 starts at 2 + 8 × 2 = 18, so 0.25 lands in coef[2].
    for (std::size_t i = 0; i < 4; ++i) floats.CurveByte(2 + 8 * 2 + i, cell[i]);
    RecordBuilder integers;
    // Curve slot with version byte 0x10. Here the first cell holds a 64-bit integer that the test
    // expects to read as 2.5 × 10^12 / 10^12 = 2.5.
    integers.CurveByte(0, 0x10).CurveByte(1, ctSonReb).CurveName("old");
    std::uint8_t big[8];
    ByteOrder::Put64(big, 2500000000000ULL);  // 2.5 × 10^12
    for (std::size_t i = 0; i < 8; ++i) integers.CurveByte(2 + i, big[i]);
    Add({floats.Build(), integers.Build()});

    EXPECT_EQ(list.At(0).curve.type, ctPolynomial);
    EXPECT_DOUBLE_EQ(list.At(0).curve.coef[2], 0.25);
    EXPECT_EQ(list.At(0).curve.name, u"ABCDEFGHIJ");
    // The curve takes its version from the record's version byte, 2.1.
    EXPECT_EQ(list.At(0).curve.version, CVersion(2, 1, 0, 0));
    EXPECT_EQ(list.At(1).curve.type, ctSonReb);
    EXPECT_DOUBLE_EQ(list.At(1).curve.coef[0], 2.5);
    EXPECT_EQ(list.At(1).curve.name, u"old");
}

TEST_F(SonarkDataTest, SelectionOfNewObjectsPerMode)
{
    // Records are copies of one default record, so only the add mode can explain differences in
    // selection.
    const auto r = RecordBuilder().Build();
    Add({r, r, r}, amReplace);
    EXPECT_EQ(list.At(0).selected, 1);
    EXPECT_EQ(list.At(1).selected, 0) << "replace marks only the first of a download";
    // An append marks its new object as both selected and changed.
    Add({r}, amAppend);
    EXPECT_EQ(list.At(3).selected, 1);
    EXPECT_EQ(list.At(3).changed, 1);
    // A replace leaves only the new download and resets the sort mode to 0.
    Add({r}, amReplace);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetSortMode(), 0);
}

TEST_F(SonarkDataTest, LiveObjectIsUpdatedInPlace)
{
    // `true` makes this object the live one. GetLiveGuid then returns its GUID.
    ASSERT_TRUE(list.AddFromDevice(std::vector{RecordBuilder().Id(1).Build()}, amAppend, true));
    const TGuid live = list.GetLiveGuid();
    EXPECT_EQ(list.At(0).guid, live);
    // An update-live reading overwrites the live object in place: the count stays 1, the id
    // changes, and the GUID is kept.
    ASSERT_TRUE(list.AddFromDevice(std::vector{RecordBuilder().Id(2).Build()}, amUpdateLive, true));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.At(0).objectId, 2u);
    EXPECT_EQ(list.At(0).guid, live);

    // Once the live GUID matches no object, an update-live reading is refused and nothing is
    // added.
    list.SetLiveGuid(TGuid::NewRandom());
    EXPECT_FALSE(list.AddFromDevice(std::vector{RecordBuilder().Build()}, amUpdateLive, true));
    EXPECT_EQ(list.GetCount(), 1);

    // A list without an owner and without objects still accepts update-live, and appends the
    // record.
    CSonarkData empty;
    EXPECT_TRUE(empty.AddFromDevice(std::vector{RecordBuilder().Build()}, amUpdateLive, false));
    EXPECT_EQ(empty.GetCount(), 1) << "mode 2 on an empty list appends";
}

class SonarkDataZone : public SonarkDataTest {
protected:
    // Setting TZ and calling tzset makes local-time conversion use a zone whose summer offset is
    // two hours. The date test depends on that offset.
    void SetUp() override
    {
        // getenv's pointer can be invalidated by the setenv that follows, so the value is copied
        // into `saved_` first. An empty optional means TZ was unset.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "Europe/Zurich", 1);
        tzset();
    }
    void TearDown() override
    {
        // Restores the zone exactly as found: either the old TZ value, or no TZ at all. Later
        // tests in the same process then see the original zone.
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved_;
};

TEST_F(SonarkDataZone, InstrumentWallClockBecomesRealTime)
{
    // The instrument stores its wall-clock reading as though it were UTC. In the pinned zone's
    // summer that reading is two hours ahead, so the real time is 7200 seconds earlier.
    const auto summerNoonAsUtc = DateTime::FromUtcFields({2024, 7, 1, 12, 0, 0});
    const auto before = DateTime::Now();
    // Three stamps: a summer noon, zero, and a negative value. The last two carry no usable
    // instrument date.
    Add({RecordBuilder().Stamp(summerNoonAsUtc).Build(), RecordBuilder().Stamp(0).Build(),
         RecordBuilder().Stamp(-5).Build()});
    EXPECT_EQ(list.At(0).dateTime, summerNoonAsUtc - 7200);
    // `before` is taken ahead of the add, so an object dated "now" can only be at or after it.
    EXPECT_GE(list.At(1).dateTime, before) << "no instrument date: the current time";
    EXPECT_GE(list.At(2).dateTime, before);
}

TEST_F(SonarkDataTest, IndexRules)
{
    Add({RecordBuilder().Build()});
    // GetObject answers nullptr past the end.
    EXPECT_EQ(list.GetObject(1), nullptr);
    // At past the end does not throw. It returns a default object, with sampling rate 2000 and id
    // 0.
    EXPECT_EQ(list.At(5).samplingRate, 2000);
    EXPECT_EQ(list.At(5).objectId, 0u);
    // A negative index throws invalid_argument, both for reading and for editing.
    EXPECT_THROW(list.At(-1), std::invalid_argument);
    EXPECT_THROW(list.SetName(-1, u"x"), std::invalid_argument);
    // Edits past the end are ignored silently; the unchanged modifiedCalls counter shows nothing
    // reached the owner.
    const int before = owner.modifiedCalls;
    list.SetName(3, u"x");
    list.RemoveAt(3);
    EXPECT_EQ(owner.modifiedCalls, before) << "out-of-range edits change nothing";
}

TEST_F(SonarkDataTest, WhichSettersMarkModified)
{
    Add({RecordBuilder().Build()});
    struct Case { const char* what; std::function<void()> edit; bool marks; };
    // Every case edits object 0 in turn on one list. A case's value must therefore differ from the
    // one before it, or an unchanged edit could mark nothing for that reason alone.
    const Case cases[] = {
        {"name", [&] { list.SetName(0, u"n"); }, true},
        {"comment", [&] { list.SetComment(0, u"c"); }, true},
        {"type", [&] { list.SetMeasurementType(0, 5); }, true},
        {"correction", [&] { list.SetCorrectionFactor(0, 101); }, true},
        {"density", [&] { list.SetDensity(0, 2400); }, true},
        {"e-modulus unit", [&] { list.SetEModulusUnit(0, 2); }, true},
        {"velocity 2", [&] { list.SetVelocity2(0, 1); }, true},
        {"expanded", [&] { list.SetExpanded(0, true); }, true},
        {"time 1", [&] { list.SetTime1(0, 10); }, false},
        {"time 2", [&] { list.SetTime2(0, 10); }, false},
        {"unit system", [&] { list.SetUnitSystem(0, 1); }, false},
        {"selected", [&] { list.SetSelected(0, true); }, false},
        {"in summary", [&] { list.SetInSummary(0, true); }, false},
        {"date", [&] { list.SetDateTime(0, 5); }, false},
        {"rebound", [&] { list.SetReboundValue(0, 30); }, false},
    };
    for (const auto& c : cases) {
        const int before = owner.modifiedCalls;
        c.edit();
        // Compares only whether the counter went up, not by how much, so a setter that notifies
        // twice still passes.
        EXPECT_EQ(owner.modifiedCalls > before, c.marks) << c.what;
    }
}

TEST_F(SonarkDataTest, SettingTime1RecomputesDistanceOrVelocity)
{
    // Record 0 was measured from its velocity, so a new Time 1 gives a new distance. Record 1 was
    // measured from its distance, so a new Time 1 gives a new velocity.
    Add({RecordBuilder().FromVelocity(1).Velocity(400000).Correction(100).Time1(2500).Build(),
         RecordBuilder().FromVelocity(0).Distance(10000000).Time1(2500).Build()});
    // Time 1 is in 0.01 µs steps, so 5000 is 50 µs. 4000 m/s × 50 µs = 0.2 m, stored in 10 µm
    // steps as 20000.
    list.SetTime1(0, 5000);  // 4000 m/s × 50 µs = 0.2 m
    EXPECT_EQ(list.At(0).distance, 20000u);
    // 100 m / 50 µs = 2,000,000 m/s, stored in 0.01 m/s steps as 200000000.
    list.SetTime1(1, 5000);  // 100 m over 50 µs... in 0.01 m/s
    EXPECT_EQ(list.At(1).velocity, 200000000u);
    // The reset returns to the measured Time 1 of 2500 (25 µs). 100 m / 25 µs = 4,000,000 m/s,
    // stored as 400000000.
    list.ResetTime1(1);
    EXPECT_EQ(list.At(1).time1, 2500u);
    EXPECT_EQ(list.At(1).velocity, 400000000u);
    list.SetTime1(1, 0);
    EXPECT_EQ(list.At(1).velocity, 0u) << "a zero Time 1 must not overflow";
}

TEST_F(SonarkDataTest, StrengthFollowsTheLibraryCurve)
{
    // The owner's library holds one curve named "lin", matched by name to the record's curve.
    owner.curves = {Linear(u"lin", 0.1)};
    Add({RecordBuilder().Velocity(40000).Correction(100).CurveByte(1, ctPolynomial).CurveName("lin").Build()});
    list.RecalcStrength(0);
    // 40000 is 400 m/s, and 400 × 0.1 = 40.0 N/mm², stored in tenths as 400.
    EXPECT_EQ(list.At(0).compressiveStrength, 400u);  // 400 m/s × 0.1 = 40.0 N/mm²
    EXPECT_DOUBLE_EQ(list.GetStrength(0, true, 4), 40.0);

    // With correction 105 the velocity used is 420 m/s, giving 42.0, stored as 420.
    list.SetCorrectionFactor(0, 105);  // extended: recomputed, 42.0
    EXPECT_EQ(list.At(0).compressiveStrength, 420u);
    owner.extended = false;
    list.SetCorrectionFactor(0, 110);
    EXPECT_EQ(list.At(0).compressiveStrength, 420u) << "basic documents do not recompute";

    owner.extended = true;
    // Without library curves, RecalcStrength clears the object's curve type and name. The stored
    // strength stays, but GetStrength reports 0 for an object without a curve.
    owner.curves.clear();
    list.RecalcStrength(0);
    EXPECT_EQ(list.At(0).curve.type, ctNone);
    EXPECT_TRUE(list.At(0).curve.name.empty());
    EXPECT_EQ(list.At(0).compressiveStrength, 420u) << "no curve leaves the stored strength";
    EXPECT_EQ(list.GetStrength(0, true, 4), 0.0);
}

TEST_F(SonarkDataTest, SonrebUsesReboundExceptSurfaceAndCrack)
{
    TConvCurve sonreb;
    sonreb.type = ctSonReb;
    // With these coefficients the test expects 0.001 × velocity × rebound. 0.001 × 4000 × 30 =
    // 120.0, stored as 1200.
    sonreb.coef = {0.001, 1.0, 1.0, 0.0};
    sonreb.name = u"sr";
    owner.curves = {sonreb};
    Add({RecordBuilder().Type(4).Velocity(400000).CurveName("sr").Build(),
         RecordBuilder().Type(2).Velocity(400000).CurveName("sr").Build()});
    // The rebound value is stored in tenths after adding 0.5 and cutting: 30.04 gives 300.4 + 0.5
    // = 300.9, then 300.
    list.SetReboundValue(0, 30.04);  // 300.4 + 0.5 → 300
    EXPECT_EQ(list.At(0).reboundValue, 300);
    EXPECT_EQ(list.At(0).compressiveStrength, 1200u);  // 0.001 × 4000 × 30 = 120.0
    // A type 2 object gets no strength from rebound, and its rebound value reads back as 0.
    list.SetReboundValue(1, 30);
    EXPECT_EQ(list.At(1).compressiveStrength, 0u);
    EXPECT_EQ(list.GetReboundValue(1), 0.0);
}

TEST_F(SonarkDataTest, ValuesInUnits)
{
    // Imperial record with strength unit 2, 1 m, 4000 m/s and Time 1 123.45 µs. The getters' flag,
    // not the record's unit system, chooses the units.
    Add({RecordBuilder().Units(1, 2).Distance(100000).Velocity(400000).Correction(100).Time1(12345).Build()});
    // Strength and curve type are set directly because GetStrength reports 0 for an object without
    // a curve. 300 tenths is 30.0 in the base unit.
    list.GetObject(0)->compressiveStrength = 300;
    list.GetObject(0)->curve.type = ctPolynomial;
    EXPECT_DOUBLE_EQ(list.GetTime1Us(0), 123.45);
    EXPECT_DOUBLE_EQ(list.GetDistance(0, true), 1.0);
    EXPECT_DOUBLE_EQ(list.GetDistance(0, false), kFeetPerMetre);
    EXPECT_DOUBLE_EQ(list.GetVelocity(0, false), 4000 * kFeetPerMetre);
    // The third argument chooses the strength unit. Unit 4 scales by 10.197 and unit 3 by 145.037,
    // whatever the metric flag.
    EXPECT_DOUBLE_EQ(list.GetStrength(0, false, 4), 30.0 * 10.197);
    EXPECT_DOUBLE_EQ(list.GetStrength(0, true, 3), 30.0 * 145.037);
}

TEST_F(SonarkDataTest, OverlapOfADownload)
{
    const auto id = [](std::uint32_t n) { return RecordBuilder().Id(n).Build(); };
    std::vector<TSonarkObject> listed;
    // The list holds ids 1 to 10 in order.
    for (std::uint32_t n = 1; n <= 10; ++n) listed.push_back(id(n));
    Add(listed);

    struct Case { std::vector<std::uint32_t> downloaded; int start; int count; };
    const Case cases[] = {
        {{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 5, 5},  // 12 downloaded, 5 overlapping
        {{7, 8, 9, 10}, -1, 0},                                // 10 listed, 4 downloaded: no candidate
        {{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}, -1, 0},
        {{9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 8, 2},   // 11 downloaded: candidates from 0
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, 10},
    };
    for (const auto& c : cases) {
        std::vector<TSonarkObject> records;
        for (auto n : c.downloaded) records.push_back(id(n));
        const auto overlap = list.FindOverlap(records);
        // The download's size is streamed with any failure, so each case can be told apart in the
        // output.
        EXPECT_EQ(overlap.start, c.start) << c.downloaded.size();
        EXPECT_EQ(overlap.count, c.count) << c.downloaded.size();
    }

    // The list as the user sorted it: the overlap is still found in date order.
    list.Sort(smIdDescending);
    // After sorting by descending id, the overlap is still reported at index 5, the position in
    // date order, while At(0) shows the list's displayed order is kept.
    std::vector<TSonarkObject> again;
    for (std::uint32_t n = 6; n <= 17; ++n) again.push_back(id(n));
    EXPECT_EQ(list.FindOverlap(again).start, 5);
    EXPECT_EQ(list.At(0).objectId, 10u) << "the list keeps its order";

    std::vector<TSonarkObject> otherSerial;
    // The same ids from another serial number are a different instrument, so nothing overlaps.
    for (std::uint32_t n = 6; n <= 17; ++n) otherSerial.push_back(RecordBuilder().Id(n).Serial(u"SN-002").Build());
    EXPECT_EQ(list.FindOverlap(otherSerial).start, -1) << "another instrument never overlaps";
}

TEST_F(SonarkDataTest, GuidSearchAndHelpers)
{
    // Time 1 values are 100, 900 and 300, so the maximum is found in the middle, not at either
    // end.
    Add({RecordBuilder().Time1(100).Build(), RecordBuilder().Time1(900).Build(), RecordBuilder().Time1(300).Build()});
    // Two objects now share one GUID: FindByGuid with `false` gives the first match, 0, and with
    // `true` the later one, 2.
    list.GetObject(2)->guid = list.At(0).guid;
    EXPECT_EQ(list.FindByGuid(list.At(0).guid, false), 0);
    EXPECT_EQ(list.FindByGuid(list.At(0).guid, true), 2);
    // The all-zero GUID matches nothing, even though objects exist.
    EXPECT_EQ(list.FindByGuid(TGuid{}, false), -1);
    EXPECT_EQ(list.GetMaxTime1(), 900u);
    list.ClearSelection();
    for (int i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.At(i).selected, 0);
    // Removing index 1 moves the object with Time 1 300 down to index 1.
    list.RemoveAt(1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.At(1).time1, 300u);
}

}  // namespace
