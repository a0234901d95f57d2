/*
 * Checks the velocity grading of measured objects: a table holds named bands sorted by descending
 * lower bound, and each band takes every velocity at or above its bound and below the band before
 * it. BandOfVelocity picks a band for a bare velocity. BandOfObject, GradeName, NoGradeReason and
 * CountGrades start from an object: they apply its correction factor, grade the velocity as the
 * grid rounds it, and grade only direct transmission unless allTypes is set. Check validates a
 * table. Save and Load keep it in a settings group, and Load falls back to the default bands when
 * any stored band value is damaged.
 */
#include "data/Grading.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/Object.h"
#include "data/SonarkData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// Expected band for velocities that fall in no band: zero, negative, NaN or below the lowest
// bound.
constexpr std::optional<std::size_t> kNone = std::nullopt;

// Velocity is in hundredths of m/s and the correction factor in hundredths, so 420000 with 110 is
// 4200.00 m/s times 1.10, or 4620 m/s.
TObject MakeObject(std::uint32_t velocityHundredths, std::uint16_t correctionFactor = 100)
{
    TObject o;
    o.velocity = velocityHundredths;
    o.correctionFactor = correctionFactor;
    return o;
}

// Two enabled bands in descending order: Upper from 2000 m/s and Lower from 1000 m/s, so nothing
// under 1000 is graded.
TGradingTable TwoBands()
{
    TGradingTable table;
    table.enabled = true;
    table.bands = {{u"Upper", 2000.0, 1, 2, 3}, {u"Lower", 1000.0, 4, 5, 6}};
    return table;
}

TEST(Grading, DefaultBandsAndTheirEdges)
{
    // The default table starts disabled yet passes Check; with no string override its four names
    // are the built-in English ones.
    const TGradingTable table = Grading::DefaultTable();
    EXPECT_FALSE(table.enabled);
    ASSERT_EQ(Grading::Check(table), gcOk);
    const std::u16string names[] = {u"Excellent", u"Good", u"Medium", u"Doubtful"};
    ASSERT_EQ(table.bands.size(), std::size(names));
    for (std::size_t i = 0; i < table.bands.size(); ++i) EXPECT_EQ(table.bands[i].name, names[i]);

    struct Case { double velocity; std::optional<std::size_t> band; };
    // The default bounds are 4500, 3500 and 3000, with Doubtful reaching down to just above zero;
    // the cases sit on either side of each bound.
    const Case cases[] = {
        {6000.0, 0},  {4500.01, 0},
        {4500.0, 0},  // every band includes its lower bound, the best one too
        {4499.99, 1}, {3500.0, 1},
        {3499.99, 2}, {3000.0, 2},
        {2999.99, 3}, {0.01, 3},
        {0.0, kNone},  // no velocity
        {-100.0, kNone}, {std::numeric_limits<double>::quiet_NaN(), kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(Grading::BandOfVelocity(table, c.velocity), c.band) << c.velocity;
}

TEST(Grading, CustomTableAndItsFloor)
{
    const TGradingTable table = TwoBands();
    struct Case { double velocity; std::optional<std::size_t> band; };
    // 2000.0 lands in Upper because a band includes its own bound; 999.99 and 5.0 are under the
    // floor and get no band.
    const Case cases[] = {{2000.5, 0}, {2000.0, 0}, {1999.99, 1}, {1000.0, 1}, {999.99, kNone}, {5.0, kNone}};
    for (const Case& c : cases) EXPECT_EQ(Grading::BandOfVelocity(table, c.velocity), c.band) << c.velocity;

    // A single band from 0 grades every object that has a velocity.
    TGradingTable one;
    // This table is left disabled, yet BandOfVelocity still grades with it; zero gives no band
    // because only a positive velocity is graded.
    one.bands = {{u"Any", 0.0, 0, 0, 0}};
    EXPECT_EQ(Grading::BandOfVelocity(one, 1.0), std::optional<std::size_t>(0));
    EXPECT_EQ(Grading::BandOfVelocity(one, 0.0), kNone);
    // A default-constructed table has no bands, so every velocity is ungraded.
    EXPECT_EQ(Grading::BandOfVelocity(TGradingTable{}, 4000.0), kNone);
}

TEST(Grading, ObjectsAreGradedByTheCorrectedVelocity)
{
    const TGradingTable table = Grading::DefaultTable();
    struct Case { std::uint32_t velocity; std::uint16_t factor; std::u16string grade; };
    // 420000 at 1.00 is 4200 m/s, Good; at 1.10 it becomes 4620 and passes 4500; 300000 at 0.95 is
    // 2850, under 3000. An empty name means no grade.
    const Case cases[] = {
        {420000, 100, u"Good"},
        {420000, 110, u"Excellent"},  // 4620 m/s with the factor
        {300000, 95, u"Doubtful"},    // 2850 m/s
        {0, 100, u""},                // no velocity: no grade
    };
    for (const Case& c : cases) {
        const TObject o = MakeObject(c.velocity, c.factor);
        EXPECT_EQ(Grading::GradeName(table, o), c.grade) << c.velocity << " x" << c.factor;
    }
    // Imperial objects are graded by the same metric velocity.
    TObject imperial = MakeObject(460000);
    // Unit system 1 changes only how the object is shown; 4600 m/s still clears 4500.
    imperial.unitSystem = 1;
    EXPECT_EQ(Grading::GradeName(table, imperial), u"Excellent");
}

// The bands are those of direct transmission: other readings say why they
// have no grade, unless the table grades every type (crack depth never).
TEST(Grading, OnlyDirectTransmissionUnlessTheTableSaysSo)
{
    // Each case gives the reason with allTypes off and with it on. Crack depth stays ungraded
    // either way. With allTypes off, an indirect reading reports its type even without a velocity;
    // with it on, the missing velocity is reported.
    struct Case {
        std::uint8_t type;
        std::uint32_t velocity;
        NNoGrade directOnly, allTypes;
    } cases[] = {
        {mtUnknown, 420000, ngGraded, ngGraded},  // older instruments do not say
        {mtDirectDefault, 420000, ngGraded, ngGraded},
        {mtDirect, 420000, ngGraded, ngGraded},
        {mtSemiDirect, 420000, ngSemiDirect, ngGraded},
        {mtIndirect, 420000, ngIndirect, ngGraded},
        {mtSurface, 420000, ngSurface, ngGraded},
        {mtCrack, 420000, ngCrack, ngCrack},
        {mtDirect, 0, ngNoVelocity, ngNoVelocity},
        {mtIndirect, 0, ngIndirect, ngNoVelocity},
        {mtDirect, 50000, ngBelowBands, ngBelowBands},  // 500 m/s below the floor of 1000
    };
    TGradingTable table = TwoBands();
    // The same table is reused with allTypes flipped, so every case runs under both settings.
    for (const bool all : {false, true}) {
        table.allTypes = all;
        for (const Case& c : cases) {
            TObject o = MakeObject(c.velocity);
            o.measurementType = c.type;
            const NNoGrade expected = all ? c.allTypes : c.directOnly;
            EXPECT_EQ(Grading::NoGradeReason(table, o), expected) << int(c.type) << " all " << all;
            // BandOfObject returns a band exactly when NoGradeReason reports ngGraded.
            EXPECT_EQ(Grading::BandOfObject(table, o).has_value(), expected == ngGraded) << int(c.type);
        }
        TObject indirect = MakeObject(420000);
        indirect.measurementType = mtIndirect;
        // An indirect reading counts as ungraded only while the table is limited to direct
        // transmission.
        const SGradeCounts counts = Grading::CountGrades(table, {&indirect});
        EXPECT_EQ(counts.ungraded, all ? 0 : 1);
    }
}

// What the grid shows is what is graded: velocities shown alike ("4500",
// "3000") get the same grade, the grade of the shown value at a bound; an
// imperial object by its velocity as shown in whole ft/s.
TEST(Grading, RowsShowingTheSameVelocityGetTheSameGrade)
{
    const TGradingTable table = Grading::DefaultTable();
    struct Case {
        std::uint32_t velocity;  // 1/100 m/s
        std::u16string grade;
    };
    // Grading follows the velocity rounded to whole m/s. So 4499.60 becomes 4500 and reaches
    // Excellent, while 4499.40 becomes 4499 and stays Good.
    const Case cases[] = {
        {450040, u"Excellent"},  // 4500.40, shown 4500
        {449960, u"Excellent"},  // 4499.60, shown 4500
        {449940, u"Good"},       // 4499.40, shown 4499
        {300000, u"Medium"},     // 3000.00 at the bound of its band
        {299951, u"Medium"},     // 2999.51, shown 3000
        {299949, u"Doubtful"},   // 2999.49, shown 2999
    };
    for (const Case& c : cases) EXPECT_EQ(Grading::GradeName(table, MakeObject(c.velocity)), c.grade) << c.velocity;

    // 3000 m/s is 9842.52 ft/s: shown 9843 it is graded at 3000 m/s and
    // above, shown 9842 below.
    TObject imperial = MakeObject(300010);
    imperial.unitSystem = 1;
    EXPECT_EQ(Grading::GradeName(table, imperial), u"Medium");  // 9842.85 ft/s, shown 9843
    imperial.velocity = 299990;                                  // 9842.19 ft/s, shown 9842
    EXPECT_EQ(Grading::GradeName(table, imperial), u"Doubtful");
}

TEST(Grading, CountsAndShares)
{
    const TGradingTable table = Grading::DefaultTable();
    // Objects at 5000, 4000, 4100, 3200, 0, 2000 and 3900 m/s, appended in that order so indices 0
    // to 6 match them.
    CSonarkData list;
    for (const std::uint32_t v : {500000u, 400000u, 410000u, 320000u, 0u, 200000u, 390000u})
        list.Append(std::make_unique<TObject>(MakeObject(v)));

    // Index 99 is out of range and is skipped, not counted. The result is one Excellent, three
    // Good (4000, 4100, 3900), one Medium, one Doubtful and the zero velocity as ungraded.
    const SGradeCounts all = Grading::CountGrades(table, list, {0, 1, 2, 3, 4, 5, 6, 99});
    EXPECT_EQ(all.counts, (std::vector<int>{1, 3, 1, 1}));
    EXPECT_EQ(all.ungraded, 1);  // the object without velocity; index 99 does not exist
    EXPECT_EQ(all.Graded(), 6);
    // A share is a band's count over graded objects only: 3 of 6 is 0.5. A band index past the end
    // gives 0.
    EXPECT_DOUBLE_EQ(all.Share(1), 0.5);
    EXPECT_DOUBLE_EQ(all.Share(0), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(all.Share(7), 0.0);

    // Index 4 is the zero-velocity object, so nothing is graded and every share is 0.
    const SGradeCounts none = Grading::CountGrades(table, list, {4});
    EXPECT_EQ(none.counts, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(none.ungraded, 1);
    EXPECT_DOUBLE_EQ(none.Share(0), 0.0);  // nothing graded: no division by zero

    const TObject slow = MakeObject(50000);
    // The null pointer is passed over; only the 500 m/s object, under the 1000 floor, is counted
    // as ungraded.
    const SGradeCounts custom = Grading::CountGrades(TwoBands(), {&slow, nullptr});
    EXPECT_EQ(custom.counts, (std::vector<int>{0, 0}));
    EXPECT_EQ(custom.ungraded, 1);  // below the last band
}

TEST(Grading, TableChecks)
{
    struct Case { const char* what; std::vector<TGradeBand> bands; NGradingCheck expected; };
    // Seven bands all bounded at 1 are also not descending, yet report gcTooManyBands, so the
    // count is checked before the order. A name of spaces counts as empty, and infinity is
    // rejected like a negative bound.
    const Case cases[] = {
        {"valid", {{u"A", 2000, 0, 0, 0}, {u"B", 0, 0, 0, 0}}, gcOk},
        {"empty", {}, gcNoBands},
        {"seven", std::vector<TGradeBand>(7, TGradeBand{u"A", 1, 0, 0, 0}), gcTooManyBands},
        {"blank name", {{u"A", 2000, 0, 0, 0}, {u"  ", 0, 0, 0, 0}}, gcEmptyName},
        {"no name", {{u"", 2000, 0, 0, 0}}, gcEmptyName},
        {"negative", {{u"A", -1, 0, 0, 0}}, gcBadBound},
        {"infinite", {{u"A", std::numeric_limits<double>::infinity(), 0, 0, 0}}, gcBadBound},
        {"equal bounds", {{u"A", 2000, 0, 0, 0}, {u"B", 2000, 0, 0, 0}}, gcNotDescending},
        {"ascending", {{u"A", 1000, 0, 0, 0}, {u"B", 2000, 0, 0, 0}}, gcNotDescending},
    };
    for (const Case& c : cases) {
        // A fresh table for each case keeps every other field at its default, so only the bands
        // decide the result.
        TGradingTable table;
        table.bands = c.bands;
        EXPECT_EQ(Grading::Check(table), c.expected) << c.what;
    }
}

TEST(Grading, SettingsRoundTrip)
{
    CMemorySettingsStore store;
    TGradingTable table = TwoBands();
    // A fractional bound and a name with non-ASCII letters, a semicolon and quotes must come back
    // from Load unchanged.
    table.bands[0].lowerBound = 2345.75;
    table.bands[1] = {u"Größe; \"x\"", 1000.0, 255, 0, 171};
    table.allTypes = true;
    ASSERT_TRUE(Grading::Save(store, table));
    EXPECT_EQ(Grading::Load(store), table);

    // Fewer bands after more: the count decides, old keys are ignored.
    TGradingTable shorter;
    shorter.bands = {{u"Only", 100.0, 9, 9, 9}};
    ASSERT_TRUE(Grading::Save(store, shorter));
    EXPECT_EQ(Grading::Load(store), shorter);

    // Nothing stored: the default table, off.
    EXPECT_EQ(Grading::Load(CMemorySettingsStore()), Grading::DefaultTable());
}

TEST(Grading, DamagedSettingsGiveTheDefaultBands)
{
    struct Case { const char* key; std::u16string value; };
    // Each case damages one key of an otherwise valid two-band save: a count out of range, not a
    // number, or naming an unsaved band; an empty name; a bound that is not a finite number or
    // breaks the order; a malformed Color value.
    const Case cases[] = {
        {"Count", u"7"},          {"Count", u"0"},          {"Count", u"two"},
        {"Band1Name", u""},       {"Band2Lower", u"1k"},    {"Band2Lower", u"nan"},
        {"Band1Lower", u"500"},   // no longer descending
        {"Band1Color", u"#12345"}, {"Band2Color", u"#GG0000"}, {"Band2Color", u"red"},
        {"Count", u"3"},          // a third band that was never stored
    };
    for (const Case& c : cases) {
        CMemorySettingsStore store;
        ASSERT_TRUE(Grading::Save(store, TwoBands()));
        // Written after Save, so the damaged value replaces a good one.
        store.WriteGroupValue(Grading::kSettingsGroup, c.key, c.value);
        const TGradingTable loaded = Grading::Load(store);
        // One bad value replaces all bands with the defaults, not just the band it belongs to.
        EXPECT_EQ(loaded.bands, Grading::DefaultTable().bands) << c.key << "=" << Text::ToUtf8(c.value);
        // The enabled flag stays true from the saved TwoBands table even though its bands were
        // rejected.
        EXPECT_TRUE(loaded.enabled) << c.key;  // the flag is read on its own
    }
    struct FlagCase { std::u16string text; bool enabled; };
    // Only the exact text 1 enables grading; yes and an empty value leave it off.
    const FlagCase flags[] = {{u"1", true}, {u"0", false}, {u"yes", false}, {u"", false}};
    for (const FlagCase& f : flags) {
        CMemorySettingsStore store;
        store.WriteGroupValue(Grading::kSettingsGroup, "Enabled", f.text);
        EXPECT_EQ(Grading::Load(store).enabled, f.enabled) << Text::ToUtf8(f.text);
    }
}

TEST(Grading, DefaultNamesFollowTheLanguage)
{
    // The override supplies only the Excellent name; other ids return nullopt and fall back to the
    // built-in strings.
    Strings::SetOverride([](int id) -> std::optional<std::u16string> {
        if (id == StringId::gradeExcellent) return u"Ausgezeichnet";
        return std::nullopt;
    });
    const TGradingTable table = Grading::DefaultTable();
    // Names are copied into the table when DefaultTable runs, so the override can be cleared
    // before the checks. Clearing it keeps it from reaching later tests.
    Strings::SetOverride({});
    EXPECT_EQ(table.bands[0].name, u"Ausgezeichnet");
    EXPECT_EQ(table.bands[1].name, u"Good");
}

}  // namespace
