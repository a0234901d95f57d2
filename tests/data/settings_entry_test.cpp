// The live view's entries of the instrument settings: range checks with
// their messages, and what each accepted entry does to the record.
#include "data/SettingsEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/Text.h"

namespace {

using Entry = SEntryResult (*)(TSonarkSettings&, double);

// Builds the record each entry starts from: metric or imperial units, distance 12345, velocity
// 400000 (4000 m/s in the record's 0.01 m/s steps, as the unit tests below show), and pulse length
// and correction both 100. Every case then knows exactly what an accepted or refused entry should
// leave behind.
TSonarkSettings Record(bool imperial, std::uint32_t distance = 12345, std::uint32_t velocity = 400000)
{
    TSonarkSettings s;
    s.SetUnitSystem(imperial ? 1 : 0);
    s.SetDistance(distance);
    s.SetVelocity(velocity);
    s.SetPulseLength(100);
    s.SetCorrectionFactor(100);
    return s;
}

// Entry texts and messages are UTF-16, so they are turned into UTF-8 here. Mismatches then print
// as readable text in the failure output.
std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

// One row of the range table. `what` becomes the instantiated test's name, so it may hold only
// letters, digits and underscores. `range` stays empty for accepted rows, because an accepted
// entry carries no message.
struct SRangeCase {
    const char* what;
    Entry entry;
    bool imperial;
    double value;
    bool accepted;
    const char* range;  // after "Value out of range! Valid range:" when refused
};

class SettingsEntryRangeTest : public ::testing::TestWithParam<SRangeCase> {};

// A refused entry names the range the live view names and leaves the record
// as it was.
TEST_P(SettingsEntryRangeTest, AcceptsOrRefusesWithTheRange)
{
    const SRangeCase& c = GetParam();
    TSonarkSettings s = Record(c.imperial);
    // The copy is taken before the entry runs. A refused entry can then be compared byte for byte
    // with the record as it was.
    const TSonarkSettings before = s;
    const SEntryResult result = c.entry(s, c.value);
    EXPECT_EQ(result.accepted, c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(result.message.empty());
        return;
    }
    // The message is the fixed prefix followed by the range as the live view prints it, with the
    // same number of decimals the entry text uses.
    EXPECT_EQ(Utf8(result.message), std::string("Value out of range! Valid range:") + c.range);
    EXPECT_TRUE(s.bytes == before.bytes);
}

// Each limit is tried just inside and just outside. 10.0004 m passes because the distance is cut
// to whole millimetres, giving 10.000, before the 10.000 m limit is checked, while 10.001 is
// refused. Imperial limits are 32.808 ft and 32808 ft/s. NaN fails every comparison and is refused
// with the distance's own range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsEntryRangeTest,
    ::testing::Values(SRangeCase{"Distance10_0004m", EnterDistance, false, 10.0004, true, ""},
                      SRangeCase{"Distance10_001m", EnterDistance, false, 10.001, false, " 0.000 .. 10.000"},
                      SRangeCase{"DistanceNegative", EnterDistance, false, -0.5, false, " 0.000 .. 10.000"},
                      SRangeCase{"Distance32_808ft", EnterDistance, true, 32.808, true, ""},
                      SRangeCase{"Distance32_809ft", EnterDistance, true, 32.809, false, " 0.000 .. 32.808"},
                      SRangeCase{"Velocity10000", EnterVelocity, false, 10000, true, ""},
                      SRangeCase{"Velocity10001", EnterVelocity, false, 10001, false, " 0 .. 10000"},
                      SRangeCase{"Velocity32808fts", EnterVelocity, true, 32808, true, ""},
                      SRangeCase{"Velocity32809fts", EnterVelocity, true, 32809, false, " 0 .. 32808"},
                      SRangeCase{"PulseWidth0_5", EnterPulseWidth, false, 0.5, false, " 1.0 .. 100.0"},
                      SRangeCase{"PulseWidth100", EnterPulseWidth, false, 100, true, ""},
                      SRangeCase{"PulseWidth100_1", EnterPulseWidth, false, 100.1, false, " 1.0 .. 100.0"},
                      SRangeCase{"Correction0_70", EnterCorrectionFactor, false, 0.70, true, ""},
                      SRangeCase{"Correction1_30", EnterCorrectionFactor, false, 1.30, true, ""},
                      SRangeCase{"Correction0_69", EnterCorrectionFactor, false, 0.69, false, " 0.7 .. 1.3"},
                      SRangeCase{"NotANumber", EnterDistance, false, std::nan(""), false, " 0.000 .. 10.000"}),
    [](const auto& info) { return std::string(info.param.what); });

// The record holds distance in 10 µm steps: 0.2999 m is cut, not rounded, to 0.299 m and stored as
// 29900. Changing the distance sets the velocity to 0, so the velocity is measured again rather
// than kept.
TEST(SettingsEntryTest, ADistanceIsCutToWholeMillimetresAndTheVelocityIsThenMeasured)
{
    TSonarkSettings s = Record(false);
    ASSERT_TRUE(EnterDistance(s, 0.2999).accepted);
    EXPECT_EQ(s.Distance(), 29900u);
    EXPECT_EQ(s.Velocity(), 0u);
    EXPECT_EQ(Utf8(DistanceEntryText(s)), "0.299");
    EXPECT_EQ(Utf8(VelocityEntryText(s)), "0");
    // A decimal text whose binary form lies just below it still counts whole.
    ASSERT_TRUE(EnterDistance(s, 0.29).accepted);
    // 0.29 has no exact binary form and lies just below 0.29. A plain cut to millimetres would
    // give 0.289, stored as 28900, yet the entry must give 29000.
    EXPECT_EQ(s.Distance(), 29000u);
}

TEST(SettingsEntryTest, FeetAreTurnedIntoTheRecordsMetres)
{
    TSonarkSettings s = Record(true);
    ASSERT_TRUE(EnterDistance(s, 3.2808).accepted);
    EXPECT_EQ(s.Distance(), 99974u);  // cut to 3.280 ft first: 0.99974... m, cut again
    ASSERT_TRUE(EnterVelocity(s, 1000.9).accepted);  // the whole part counts
    EXPECT_EQ(s.Velocity(), 30480u);  // 1000 ft/s = 304.80 m/s
    // Entering a new velocity zeroed the distance, the mirror of what a distance entry does to the
    // velocity.
    EXPECT_EQ(s.Distance(), 0u);
    EXPECT_EQ(Utf8(VelocityEntryText(s)), "1000");
    EXPECT_EQ(Utf8(DistanceEntryText(s)), "0.000");
}

// The record already holds 0.15 m (15000) and 4000 m/s (400000). Entering those same values
// changes nothing, so neither entry clears the other value as a changed entry would.
TEST(SettingsEntryTest, AnUnchangedEntryLeavesTheOtherValueAlone)
{
    TSonarkSettings s = Record(false, 15000, 400000);
    ASSERT_TRUE(EnterDistance(s, 0.15).accepted);
    EXPECT_EQ(s.Velocity(), 400000u);
    ASSERT_TRUE(EnterVelocity(s, 4000).accepted);
    EXPECT_EQ(s.Distance(), 15000u);
}

// The pulse width is stored in tenths of a microsecond: 100 gives 1000. 9.35 gives 94, so this
// value is rounded where a distance is cut. The correction factor is stored in hundredths, and
// 1.155 rounds to 116, shown as "1.16".
TEST(SettingsEntryTest, PulseWidthAndCorrectionFactorAreStoredInTheirUnits)
{
    TSonarkSettings s = Record(false);
    ASSERT_TRUE(EnterPulseWidth(s, 100).accepted);
    EXPECT_EQ(s.PulseLength(), 1000);
    ASSERT_TRUE(EnterPulseWidth(s, 9.35).accepted);
    EXPECT_EQ(s.PulseLength(), 94);
    EXPECT_EQ(Utf8(PulseWidthEntryText(s)), "9.4");
    ASSERT_TRUE(EnterCorrectionFactor(s, 1.155).accepted);
    EXPECT_EQ(s.CorrectionFactor(), 116);
    EXPECT_EQ(Utf8(CorrectionFactorEntryText(s)), "1.16");
}

// The result is half the probe's period in tenths of a microsecond. At 54 kHz the period is about
// 18.52 µs, half is 9.26 µs, stored as 93. The result is nullopt when the probe code does not
// exist for the given firmware version.
TEST(SettingsEntryTest, TheProbeProposesHalfItsPeriod)
{
    EXPECT_EQ(ProposedPulseLength(2, u"2.3.0"), std::optional<std::uint16_t>(93));  // 54 kHz: 9.3 us
    EXPECT_EQ(ProposedPulseLength(0, u"2.3.0"), std::optional<std::uint16_t>(208));  // 24 kHz: 20.8 us
    EXPECT_EQ(ProposedPulseLength(8, u"2.3.0"), std::optional<std::uint16_t>(10));   // 500 kHz: 1.0 us
    EXPECT_EQ(ProposedPulseLength(8, u"1.2.4"), std::nullopt);  // no code 8 before 1.2.5
}

// Keeps only the display texts of the choices, in order, so whole lists compare in one
// expectation.
std::vector<std::string> Texts(const std::vector<SSettingChoice>& choices)
{
    std::vector<std::string> texts;
    for (const SSettingChoice& c : choices) texts.push_back(Utf8(c.text));
    return texts;
}

TEST(SettingsEntryTest, TheListsOfferWhatTheLiveViewLists)
{
    EXPECT_EQ(Texts(AmplitudeChoices()), (std::vector<std::string>{"125V", "250V", "350V", "500V", "auto"}));
    EXPECT_EQ(Texts(GainChoices(false)), (std::vector<std::string>{"1x", "10x", "100x", "auto"}));
    // The extended gain list has 11 entries. Codes run from 5 for "1x" up to 15 for "auto", so the
    // codes differ from the basic list's.
    const auto labPlus = GainChoices(true);
    EXPECT_EQ(Texts(labPlus), (std::vector<std::string>{"1x", "2x", "5x", "10x", "20x", "50x", "100x", "200x",
                                                         "500x", "1000x", "auto"}));
    EXPECT_EQ(labPlus.front().code, 5);
    EXPECT_EQ(labPlus.back().code, 15);
    // The older firmware lists 8 probe choices. The newer one adds code 8, which is shown as "500
    // kHz" at the end.
    EXPECT_EQ(Texts(ProbeChoices(u"1.2.4")).size(), 8u);  // code 8 is new in 1.2.5
    EXPECT_EQ(Texts(ProbeChoices(u"2.3.0")).back(), "500 kHz");
    EXPECT_EQ(Texts(LengthUnitChoices()), (std::vector<std::string>{"m", "ft"}));
    EXPECT_EQ(Texts(StrengthUnitChoices()), (std::vector<std::string>{"MPa", "N/mm2", "Kg/cm2", "psi"}));
}

}  // namespace
