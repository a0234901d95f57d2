// The live view's rules without a window: stored values and their
// fallbacks, the entry checks, sample count, link speed, the new-object and
// merge rules, and the advanced settings' checks and slot rule.
#include <gtest/gtest.h>

#include "base/SettingsStore.h"
#include "curves/CurveSlot.h"
#include "gui/live/AdvancedRules.h"
#include "session/LiveRules.h"

namespace {

using namespace LiveRules;

// Builds a settings group from key/value pairs in the given order, so the cases below can hand
// ReadStoredValues the entries a store read would give.
std::vector<SSettingEntry> Group(std::initializer_list<std::pair<const char*, const char16_t*>> values)
{
    std::vector<SSettingEntry> group;
    for (const auto& [key, value] : values) group.push_back({key, value});
    return group;
}

TEST(LiveStoredValues, FallbacksOfTheGroup)
{
    // An empty group reads as a default-constructed SStoredValues, so every fallback is also the
    // default.
    EXPECT_EQ(ReadStoredValues({}), SStoredValues{});
    struct Case {
        std::vector<SSettingEntry> group;
        int recording, hours, minutes, seconds, events, perEvent;
    };
    // Out-of-range values fall back rather than clamp to a bound, e.g. RecordingTime 8 gives 1 and
    // Hours 121 gives 0; Seconds 0 becomes 1 when hours and minutes are both zero but stays 0
    // beside 120 hours; Seconds 75 gives 59 beside 5 minutes yet 1 beside 2 hours; text that is
    // not a number gives the same fallback as an out-of-range value.
    const Case cases[] = {
        {Group({{"RecordingTime", u"8"}, {"Hours", u"121"}, {"Minutes", u"60"}, {"Seconds", u"0"}}), 1, 0, 0, 1, 100, 1},
        {Group({{"RecordingTime", u"7"}, {"Hours", u"120"}, {"Seconds", u"0"}}), 7, 120, 0, 0, 100, 1},
        {Group({{"Minutes", u"5"}, {"Seconds", u"75"}}), 1, 0, 5, 59, 100, 1},
        {Group({{"Hours", u"2"}, {"Seconds", u"75"}}), 1, 2, 0, 1, 100, 1},
        {Group({{"Seconds", u"30"}, {"DataLoggingEventCount", u"0"}, {"DataLoggingPulseCount", u"0"}}), 1, 0, 0, 30, 100, 1},
        {Group({{"Hours", u"-3"}, {"Seconds", u"abc"}, {"DataLoggingEventCount", u"7"}, {"DataLoggingPulseCount", u"4"}}),
         1, 0, 0, 1, 7, 4},
    };
    for (const Case& c : cases) {
        const SStoredValues v = ReadStoredValues(c.group);
        EXPECT_EQ(v.recordingTime, c.recording);
        EXPECT_EQ(v.hours, c.hours);
        EXPECT_EQ(v.minutes, c.minutes);
        EXPECT_EQ(v.seconds, c.seconds);
        EXPECT_EQ(v.eventCount, c.events);
        EXPECT_EQ(v.readingsPerEvent, c.perEvent);
    }
    // The beep flag is true for any nonzero text (5 here), while a LiveModePulseCount of 0 falls
    // back to 1.
    const SStoredValues flags = ReadStoredValues(Group({{"DataLoggingBeepOn", u"5"}, {"LiveMode", u"2"},
                                                        {"LiveModePulseCount", u"0"}, {"AutoScaleOn", u"1"},
                                                        {"SignalAveragingOn", u"0"}}));
    EXPECT_TRUE(flags.beep);
    EXPECT_FALSE(flags.limited);  // only 1 is "limited"
    EXPECT_EQ(flags.limitedCount, 1);
    EXPECT_TRUE(flags.autoScale);
    EXPECT_FALSE(flags.averaging);
}

TEST(LiveStoredValues, WrittenValuesReadBackAlike)
{
    SStoredValues v;
    v.recordingTime = 5;
    v.hours = 1;
    v.minutes = 2;
    v.seconds = 0;
    v.eventCount = 12;
    v.readingsPerEvent = 3;
    v.beep = true;
    v.limited = true;
    v.limitedCount = 40;
    v.averaging = true;
    std::vector<SSettingEntry> group;
    // StoredValueEntries gives the key/value pairs a write stores; reading them back must give
    // every field unchanged.
    for (const auto& [key, value] : StoredValueEntries(v)) group.push_back({key, value});
    EXPECT_EQ(ReadStoredValues(group), v);
    // EditNumber reads leading digits and ignores the rest; text with no digits gives 0.
    EXPECT_EQ(EditNumber(u"12x"), 12);
    EXPECT_EQ(EditNumber(u"no"), 0);
}

TEST(LiveEntries, Distance)
{
    struct Case {
        const char16_t* text;
        bool imperial;
        bool ok;
        const char16_t* shown;
        std::uint32_t value;
    };
    // Metric text is cut to three decimals, not rounded (0.1239 shows 0.123), and a comma reads as
    // a decimal point. The value counts 0.00001 m, so 10.000 m is 1000000. One foot is 30480, and
    // 32.808 ft gives 999987, just under the product 999987.84. The upper bound is 10 m or 32.808
    // ft.
    const Case cases[] = {
        {u"10.0004", false, true, u"10.000", 1000000},
        {u"10,0004", false, true, u"10.000", 1000000},
        {u"1.001", false, true, u"1.001", 100100},
        {u"0.1239", false, true, u"0.123", 12300},
        {u"0", false, true, u"0.000", 0},
        {u"1", true, true, u"1.000", 30480},
        {u"32.808", true, true, u"32.808", 999987},
        {u"10.001", false, false, nullptr, 0},
        {u"-1", false, false, nullptr, 0},
        {u"32.809", true, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        const SDistanceEntry e = CheckDistance(c.text, c.imperial);
        ASSERT_EQ(e.ok, c.ok) << std::string(c.text, c.text + 1);
        if (!c.ok) continue;
        EXPECT_EQ(e.shown, c.shown);
        EXPECT_EQ(e.value, c.value);
    }
    // The range text has a leading space and the same three decimals in both units.
    EXPECT_EQ(CheckDistance(u"10.001", false).rangeText, u" 0.000 .. 10.000");
    EXPECT_EQ(CheckDistance(u"40", true).rangeText, u" 0.000 .. 32.808");
}

TEST(LiveEntries, Velocity)
{
    // The fraction is dropped, not rounded: 4321.9 shows 4321 and stores 432100, in hundredths of
    // m/s.
    const SVelocityEntry metric = CheckVelocity(u"4321.9", false);
    ASSERT_TRUE(metric.ok);
    EXPECT_EQ(metric.shown, u"4321");
    EXPECT_EQ(metric.value, 432100u);
    const SVelocityEntry feet = CheckVelocity(u"32808", true);
    ASSERT_TRUE(feet.ok);
    EXPECT_EQ(feet.value, 999988u);  // 32808 / 3.280839895 m/s = 9999.8784, in hundredths rounded half up
    const SVelocityEntry tooFast = CheckVelocity(u"32809", true);
    EXPECT_FALSE(tooFast.ok);
    EXPECT_EQ(tooFast.rangeText, u" 0 .. 32808");
    // The upper bounds are 10000 m/s, or 32808 ft/s in imperial units, and 10000 itself passes.
    EXPECT_EQ(CheckVelocity(u"10001", false).rangeText, u" 0 .. 10000");
    EXPECT_TRUE(CheckVelocity(u"10000", false).ok);
}

TEST(LiveEntries, ShownLengths)
{
    // LengthTexts turns the stored units back into text; a velocity of 30480 is 304.80 m/s, which
    // shows as 1000 in feet.
    EXPECT_EQ(LengthTexts(1000000, 0, false).distance, u"10.000");
    EXPECT_EQ(LengthTexts(1000000, 0, false).velocity, u"0");
    EXPECT_EQ(LengthTexts(30480, 0, true).distance, u"1.000");
    EXPECT_EQ(LengthTexts(0, 432100, false).distance, u"0.000");
    EXPECT_EQ(LengthTexts(0, 432100, false).velocity, u"4321");
    EXPECT_EQ(LengthTexts(0, 30480, true).velocity, u"1000");
}

TEST(LiveEntries, IntervalAndCounts)
{
    using F = NIntervalField;
    // Arguments are the field being left, then hours, minutes and seconds. Hours run 0..120 and
    // minutes 0..59. Seconds run 1..59 while hours and minutes are zero, but 0 passes once minutes
    // are set. secondsToOne asks to set seconds to one when leaving hours or minutes with all
    // three at zero.
    EXPECT_FALSE(CheckInterval(F::hours, 121, 0, 0).ok);
    EXPECT_EQ(CheckInterval(F::hours, 121, 0, 0).rangeText, u" 0 .. 120");
    EXPECT_TRUE(CheckInterval(F::hours, 0, 0, 0).secondsToOne);
    EXPECT_TRUE(CheckInterval(F::minutes, 0, 0, 0).secondsToOne);
    EXPECT_FALSE(CheckInterval(F::minutes, 1, 60, 0).ok);
    EXPECT_EQ(CheckInterval(F::minutes, 1, 60, 0).rangeText, u" 0 .. 59");
    EXPECT_FALSE(CheckInterval(F::seconds, 0, 0, 0).ok);
    EXPECT_EQ(CheckInterval(F::seconds, 0, 0, 0).rangeText, u" 1 .. 59");
    EXPECT_FALSE(CheckInterval(F::seconds, 0, 1, 60).ok);
    EXPECT_TRUE(CheckInterval(F::seconds, 0, 1, 0).ok);
    EXPECT_FALSE(CheckInterval(F::seconds, 0, 0, 5).secondsToOne);
    // Both count bounds are inclusive.
    EXPECT_TRUE(CheckCount(u"5000", 1, 5000).ok);
    EXPECT_FALSE(CheckCount(u"0", 1, 5000).ok);
    EXPECT_EQ(CheckCount(u"11", 1, 10).rangeText, u" 1 .. 10");
}

TEST(LiveReadings, SampleCountAndLinkRate)
{
    // The count is the period in ms times the second argument: 0.2 × 1000 = 200 and 10 × 2000 =
    // 20000. The 50 from 0.1 × 500 is raised to 200.
    EXPECT_EQ(SampleCount(u"0.1 ms", 500), 200);  // 50 is too few
    EXPECT_EQ(SampleCount(u"0.2 ms", 1000), 200);
    EXPECT_EQ(SampleCount(u"1 ms", 1000), 1000);
    EXPECT_EQ(SampleCount(u"0,3 ms", 1000), 300);
    EXPECT_EQ(SampleCount(u"10 ms", 2000), 20000);
    // Firmware from 1.0.9 links at 160000 and from 1.1 at 200000. Older firmware, or true as the
    // second argument, keeps 115200.
    EXPECT_EQ(LinkRate(CVersion(1, 0, 9, 0), false), 160000);
    EXPECT_EQ(LinkRate(CVersion(1, 1, 0, 0), false), 200000);
    EXPECT_EQ(LinkRate(CVersion(2, 3, 0, 0), false), 200000);
    EXPECT_EQ(LinkRate(CVersion(1, 0, 8, 0), false), 115200);
    EXPECT_EQ(LinkRate(CVersion(2, 3, 0, 0), true), 115200);
    // Averaging covers 8 pulses only with firmware 2.2 or later and the flag on; otherwise it
    // covers 1.
    EXPECT_EQ(PulsesAveraged(CVersion(2, 2, 0, 0), true), 8);
    EXPECT_EQ(PulsesAveraged(CVersion(2, 1, 9, 0), true), 1);
    EXPECT_EQ(PulsesAveraged(CVersion(2, 3, 0, 0), false), 1);
}

TEST(LiveReadings, NewObjectAndMergeMode)
{
    struct Case {
        SReadingState state;
        bool newObject;
        int merge;
    };
    // Merge mode 2 appears only when an existing object goes on unchanged. A pending refresh stops
    // a logged reading from opening a new object, and that case still uses merge mode 1.
    const Case cases[] = {
        {{.objectCount = 0}, false, 1},                                           // first reading of an empty project
        {{.objectCount = 3, .lastObjectCount = 3}, false, 2},                     // live mode goes on with the object
        {{.objectCount = 3, .lastObjectCount = 3, .nextPressed = true}, true, 1}, // Next (F9)
        {{.objectCount = 3, .lastObjectCount = 3, .logging = true}, true, 1},     // every logged reading is an object
        {{.objectCount = 3, .lastObjectCount = 2}, true, 1},                      // the project changed meanwhile
        {{.objectCount = 3, .lastObjectCount = 3, .forceNew = true}, true, 1},    // counter reset
        {{.objectCount = 3, .lastObjectCount = 3, .logging = true, .refreshPending = true}, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewObjectFlag(c.state), c.newObject) << c.state.objectCount << c.state.nextPressed;
        EXPECT_EQ(MergeMode(c.state), c.merge);
    }
}

TEST(AdvancedEntries, ChecksAndStoredForms)
{
    // Both correction bounds are inclusive.
    EXPECT_TRUE(CheckCorrectionFactor(u"0.70").ok);
    EXPECT_TRUE(CheckCorrectionFactor(u"1.30").ok);
    EXPECT_FALSE(CheckCorrectionFactor(u"0.69").ok);
    EXPECT_EQ(CheckCorrectionFactor(u"0.69").rangeText, u" 0.7 .. 1.3");
    EXPECT_FALSE(CheckPulseWidth(u"0.5").ok);
    EXPECT_EQ(CheckPulseWidth(u"0.5").rangeText, u" 1.0 .. 100.0");
    EXPECT_TRUE(CheckPulseWidth(u"100").ok);
    // Pulse widths are stored in tenths, rounded: 9.26 gives 93. The correction factor is stored
    // in hundredths, so 1,055 gives 106 with the comma read as a decimal point.
    EXPECT_EQ(PulseWidthValue(u"100"), 1000);
    EXPECT_EQ(PulseWidthValue(u"9.26"), 93);
    EXPECT_EQ(CorrectionFactorValue(u"1,055"), 106);
    // Rebound is stored in tenths; 120 would be 1200 but gives 1000, and "--" gives 0.
    EXPECT_EQ(ReboundValue(u"120"), 1000);
    EXPECT_EQ(ReboundValue(u"--"), 0);
    EXPECT_EQ(ReboundValue(u"35.4"), 354);
    // A negative probe value has no proposal and shows "--".
    EXPECT_EQ(ProposedPulseWidth(54000), u"9.3");
    EXPECT_EQ(ProposedPulseWidth(-1), u"--");
}

// Every curve gets the same coefficients, so slots differ only by name and type.
TConvCurve Curve(const char16_t* name, std::uint8_t type)
{
    TConvCurve c;
    c.type = type;
    c.name = name;
    c.coef = {1.5, 0.002, 0, 0};
    return c;
}

TEST(AdvancedSlots, ReuseASlotThatHoldsTheNameElseWriteTheCurrentOne)
{
    const CVersion firmware(2, 3, 0, 0);
    TSonarkSettings settings;
    for (int k = 0; k < kCurveSlotCount; ++k) {
        // Single-digit names stay distinct only while kCurveSlotCount is ten or fewer; slot 3
        // alone holds a SonReb curve.
        const std::u16string name = u"Slot" + std::u16string(1, static_cast<char16_t>(u'0' + k));
        CurveToSlot(Curve(name.c_str(), k == 3 ? ctSonReb : ctPolynomial), firmware, settings.CurveSlot(k));
    }
    settings.SetCurveIndex(1);
    // The copy is both the baseline for the byte comparison and the start of the later cases.
    const TSonarkSettings before = settings;

    const TConvCurve inSlot3 = Curve(u"Slot3", ctSonReb);
    // A choice whose name is already in slot 3 moves the index there and stores the rebound value
    // under both the old and the new index, leaving every slot's bytes unchanged.
    AdvancedRules::ApplyCurveChoice(settings, &inSlot3, 250, firmware);
    EXPECT_EQ(settings.CurveIndex(), 3);
    EXPECT_EQ(settings.ReboundValue(3), 250);
    EXPECT_EQ(settings.ReboundValue(1), 250);
    for (int k = 0; k < kCurveSlotCount; ++k)
        EXPECT_TRUE(std::ranges::equal(settings.CurveSlot(k), before.CurveSlot(k))) << "slot " << k << " rewritten";

    const TConvCurve fresh = Curve(u"Fresh", ctPolynomial);
    // A name held by no slot is written over the current slot, now 3, as a polynomial curve; the
    // index stays and other slots keep their names.
    AdvancedRules::ApplyCurveChoice(settings, &fresh, 0, firmware);
    EXPECT_EQ(settings.CurveIndex(), 3);
    EXPECT_EQ(AdvancedRules::SlotName(settings, 3), u"Fresh");
    EXPECT_FALSE(AdvancedRules::SlotIsSonReb(settings, 3));
    EXPECT_EQ(AdvancedRules::SlotName(settings, 1), u"Slot1");

    // Old firmware: the integer encoding, read back alike.
    TSonarkSettings old = before;
    // With firmware 2.2.8 the write goes into the current slot 1 in the integer encoding; the
    // coefficient reads back within 1e-9.
    AdvancedRules::ApplyCurveChoice(old, &fresh, 0, CVersion(2, 2, 8, 0));
    EXPECT_EQ(old.CurveSlot(1)[0], 0x10);
    EXPECT_EQ(AdvancedRules::SlotName(old, 1), u"Fresh");
    EXPECT_NEAR(SlotToCurve(old.CurveSlot(1)).coef[1], 0.002, 1e-9);

    TSonarkSettings none = before;
    // With no curve chosen, the index stays at 1 and only the rebound value is stored.
    AdvancedRules::ApplyCurveChoice(none, nullptr, 1000, firmware);
    EXPECT_EQ(none.CurveIndex(), 1);
    EXPECT_EQ(none.ReboundValue(1), 1000);
}

}  // namespace
