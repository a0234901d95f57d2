// The Poisson's ratio and E-modulus calculator: its arithmetic from the
// edits' texts, the dialog over a pair of objects writing both, the unit
// of E, Enter moving between the inputs, the settings kept on Ok only, and
// the density dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "app/ModalAnswers.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/ObjectText.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/calc/ArrowGeometry.h"
#include "gui/dialogs/calc/CalcPoissonEModulusDlg.h"
#include "gui/dialogs/calc/CalculatorSettings.h"
#include "gui/dialogs/calc/EquationPicture.h"
#include "gui/dialogs/calc/MatDensityDlg.h"
#include "gui/dialogs/calc/ShowEquationInfoDlg.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "session/Runtime.h"
#include "support/RecordBuilder.h"
#include "support/Screenshot.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

using apptest::ModalAnswers;
using testsupport::RecordBuilder;

// Every calculator setting in these tests is read and written under this one group.
constexpr char kGroup[] = "Settings/Calculator";

// Finds a key in the calculator group. The nullopt result lets a test tell a key never written
// from one written empty.
std::optional<std::u16string> Stored(const ISettingsStore& store, std::string_view key)
{
    for (const SSettingEntry& e : store.ReadGroup(kGroup))
        if (e.key == key) return e.value;
    return std::nullopt;
}

template <class T>
T* Control(QWidget& dialog, int id)
{
    // Controls are found by the object name "c" followed by their numeric id. A missing control
    // fails the current test but still returns nullptr.
    T* w = dialog.findChild<T*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// --- arithmetic -------------------------------------------------------------

struct RecalcCase {
    const char* what;
    // The three inputs are raw edit texts, parsed the way the dialog parses them.
    std::u16string vp, vs, density;
    // This factor converts m/s into the shown velocity unit (3.2808399 for ft/s).
    double lengthFactor;
    // This factor scales E from MPa into the shown E unit.
    double eUnitFactor;
    // The expected ν text, which is empty when the waves are refused.
    const char16_t* poissonText;
    std::optional<double> e;  // nullopt: E left alone
    Material::NWaveCheck waves = Material::NWaveCheck::ok;
};

// With one velocity empty the pair is not checked and ν shows 0.0. The Vs-only row then gives E =
// 2 · 2400 · 2500² / 10⁶ = 30000 MPa with ν = 0. A comma ends a number, so "4000,9" reads as 4000,
// and text with no number reads as 0.
TEST(PoissonRecalculation, ReadsTheEditsAndComputesNuAndE)
{
    using enum Material::NWaveCheck;
    // Vp/√2 of 4000 m/s is 2828.427 m/s: ν = 0 there, below 0 above it.
    // 2828.42² = 7999959.7764: ν = 80.4472 / 16000080.4472 = 5.03e-6,
    // E = 2 · 2400 · 7999959.7764 · (1 + ν) / 10⁶ = 38400.0.
    const RecalcCase cases[] = {
        {"the worked example", u"4000", u"2500", u"2400", 1.0, 1.0, u"0.18", 35384.6},
        {"Vs just below Vp/√2", u"4000", u"2828.42", u"2400", 1.0, 1.0, u"0.00", 38400.0},
        {"Vs just above Vp/√2", u"4000", u"2828.43", u"2400", 1.0, 1.0, u"", std::nullopt, vsNotBelowLimit},
        {"Vs = 0.8 Vp would give ν < 0", u"5000", u"4000", u"2400", 1.0, 1.0, u"", std::nullopt, vsNotBelowLimit},
        {"Vs at Vp", u"3000", u"3000", u"2400", 1.0, 1.0, u"", std::nullopt, vsNotBelowVp},
        {"Vs above Vp (Vp 2000 m/s: E was 30000)", u"2000", u"2500", u"2400", 1.0, 1.0, u"", std::nullopt,
         vsNotBelowVp},
        {"Vp negative", u"-4000", u"2500", u"2400", 1.0, 1.0, u"", std::nullopt, vpNotPositive},
        {"Vp 0 without Vs", u"0", u"", u"2400", 1.0, 1.0, u"", std::nullopt, vpNotPositive},
        {"Vs negative without Vp", u"", u"-2500", u"2400", 1.0, 1.0, u"", std::nullopt, vsNotPositive},
        {"Vs at the limit in feet per second", u"13123.36", u"9279.62", u"2400", 3.2808399, 1.0, u"", std::nullopt,
         vsNotBelowLimit},
        {"no Vp", u"", u"2500", u"2400", 1.0, 1.0, u"0.0", 2 * 2400 * 6.25e6 / 1e6},
        {"no Vs", u"4000", u"", u"", 1.0, 1.0, u"0.0", std::nullopt},
        {"feet per second", u"13123.3596", u"8202.09975", u"2400", 3.2808399, 1.0, u"0.18", 35384.6},
        {"E in psi", u"4000", u"2500", u"2400", 1.0, 145.037, u"0.18", 35384.6 * 145.037},
        {"a decimal comma ends the number", u"4000,9", u"2500", u"2400,7", 1.0, 1.0, u"0.18", 35384.6},
        {"text that is no number reads as 0", u"4000", u"abc", u"x", 1.0, 1.0, u"", std::nullopt, vsNotPositive},
    };
    for (const RecalcCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row goes through the same free function the dialog calls, so no widgets are needed.
        const SCalcResult r = Recalculate({c.vp, c.vs, c.density}, c.lengthFactor, c.eUnitFactor);
        EXPECT_EQ(r.waves, c.waves);
        EXPECT_EQ(r.poissonText, std::u16string(c.poissonText));
        ASSERT_EQ(r.eValue.has_value(), c.e.has_value());
        if (c.e) {
            // The tolerance is relative, 1e-4 of the expected E, because the worked values are
            // given to one decimal.
            EXPECT_NEAR(*r.eValue, *c.e, std::abs(*c.e) * 1e-4 + 1e-9);
        }
        // A refusal clears every result: there are no G or K values and no E, G or K texts.
        if (c.waves != ok) {
            EXPECT_FALSE(r.gValue || r.kValue);
            EXPECT_TRUE(r.eText.empty() && r.gText.empty() && r.kText.empty());
        }
    }
}

TEST(PoissonRecalculation, APairWhoseVelocitiesGiveNoRatioIsRefused)
{
    // The pair's own velocities (fixed) count, not the rounded texts.
    using enum Material::NWaveCheck;
    struct Case {
        SFixedVelocities fixed;
        Material::NWaveCheck waves;
    };
    // The pair's stored velocities in m/s decide the check, while the edit texts read 4000/2500 in
    // every row. So 2900 is refused against the 2828 m/s limit even though the texts would pass.
    const Case cases[] = {{{4000, 2500}, ok}, {{3000, 3000}, vsNotBelowVp}, {{4000, 2900}, vsNotBelowLimit}};
    for (const Case& c : cases) {
        const SCalcResult r = Recalculate({u"4000", u"2500", u"2400"}, 1.0, 1.0, c.fixed);
        EXPECT_EQ(r.waves, c.waves) << c.fixed.vp << "/" << c.fixed.vs;
        EXPECT_EQ(r.eValue.has_value(), c.waves == ok) << c.fixed.vp << "/" << c.fixed.vs;
    }
}

TEST(PoissonRecalculation, ARefusalSaysWhyBesideTheRightField)
{
    using enum Material::NWaveCheck;
    struct Case {
        Material::NWaveCheck check;
        double vp;  // m/s
        double lengthFactor;
        const char16_t* unit;
        NWaveField field;
        std::u16string text;
    };
    const Case cases[] = {
        {ok, 4000, 1.0, u"m/s", NWaveField::none, u""},
        {vpNotPositive, -1, 1.0, u"m/s", NWaveField::vp, u"Enter a velocity greater than 0."},
        {vsNotPositive, 4000, 1.0, u"m/s", NWaveField::vs, u"Enter a velocity greater than 0."},
        {vsNotBelowVp, 2000, 1.0, u"m/s", NWaveField::vs,
         u"Must be less than Vp: Vs \u2265 Vp gives no Poisson's ratio."},
        {vsNotBelowLimit, 4000, 1.0, u"m/s", NWaveField::vs,
         u"Must be less than Vp/\u221a2 \u2248 2828\u00a0m/\u2060s: a larger Vs gives \u03bd \u2264 0."},
        // 4000 m/s = 13123.36 ft/s; its limit 9279.6 ft/s.
        {vsNotBelowLimit, 4000, 3.2808399, u"ft/s", NWaveField::vs,
         u"Must be less than Vp/\u221a2 \u2248 9280\u00a0ft/\u2060s: a larger Vs gives \u03bd \u2264 0."},
    };
    // A bad Vp is placed beside the Vp edit and every Vs problem beside Vs. The limit text
    // converts Vp/√2 into the shown unit and rounds it to a whole number: 4000 · 3.2808399 / √2 =
    // 9279.6, shown as 9280. A no-break space and a word joiner keep the unit with the number.
    for (const Case& c : cases) {
        EXPECT_EQ(WaveProblemField(c.check), c.field) << static_cast<int>(c.check);
        EXPECT_EQ(WaveProblemText(c.check, c.vp, c.lengthFactor, c.unit), c.text) << static_cast<int>(c.check);
    }
}

TEST(PoissonRecalculation, ShearAndBulkModuliNeedTheDensityAndVs)
{
    struct Case {
        const char* what;
        std::u16string vp, vs, density;
        double eUnitFactor;
        std::optional<double> g, k;
    };
    // G needs only the density and Vs, while K also needs Vp. A refused pair (3500 is above the
    // 2828 m/s limit) or a missing density gives neither.
    const Case cases[] = {
        {"the worked example", u"4000", u"2500", u"2400", 1.0, 15000.0, 18400.0},
        {"in psi", u"4000", u"2500", u"2400", 145.037, 15000.0 * 145.037, 18400.0 * 145.037},
        {"Vs too close to Vp: neither", u"4000", u"3500", u"2400", 1.0, std::nullopt, std::nullopt},
        {"no density", u"4000", u"2500", u"", 1.0, std::nullopt, std::nullopt},
        {"no Vs", u"4000", u"", u"2400", 1.0, std::nullopt, std::nullopt},
        {"no Vp: G alone", u"", u"2500", u"2400", 1.0, 15000.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SCalcResult r = Recalculate({c.vp, c.vs, c.density}, 1.0, c.eUnitFactor);
        ASSERT_EQ(r.gValue.has_value(), c.g.has_value());
        ASSERT_EQ(r.kValue.has_value(), c.k.has_value());
        if (c.g) {
            EXPECT_NEAR(*r.gValue, *c.g, 1e-6 * *c.g);
        }
        if (c.k) {
            EXPECT_NEAR(*r.kValue, *c.k, 1e-6 * *c.k);
        }
        // Each text is empty exactly when its value is missing.
        EXPECT_EQ(r.gText.empty(), !c.g);
        EXPECT_EQ(r.kText.empty(), !c.k);
    }
    // Moduli are shown with two decimals.
    EXPECT_EQ(Recalculate({u"4000", u"2500", u"2400"}, 1.0, 1.0).kText, u"18400.00");
}

TEST(PoissonRecalculation, PWaveOnlyTakesAnAssumedRatio)
{
    struct Case {
        const char* what;
        std::u16string vp, poisson, density;
        double lengthFactor;
        std::optional<double> nu, e;
    };
    // 2400 · 4000² · (1.2 · 0.6 / 0.8) = 34.56·10⁹ Pa.
    const Case cases[] = {
        {"the worked example", u"4000", u"0.2", u"2400", 1.0, 0.2, 34560.0},
        {"blanks around ν", u"4000", u" 0.25 ", u"2400", 1.0, 0.25, 38400.0 * 1.25 * 0.5 / 0.75},
        {"feet per second", u"13123.3596", u"0.2", u"2400", 3.2808399, 0.2, 34560.0},
        {"ν of 0", u"4000", u"0", u"2400", 1.0, 0.0, 38400.0},
        {"ν at the top of the range", u"4000", u"0.49", u"2400", 1.0, 0.49, 38400.0 * 1.49 * 0.02 / 0.51},
        {"ν above the range", u"4000", u"0.5", u"2400", 1.0, std::nullopt, std::nullopt},
        {"ν negative", u"4000", u"-0.1", u"2400", 1.0, std::nullopt, std::nullopt},
        {"ν no number", u"4000", u"abc", u"2400", 1.0, std::nullopt, std::nullopt},
        {"ν with a comma", u"4000", u"0,2", u"2400", 1.0, std::nullopt, std::nullopt},
        {"ν empty", u"4000", u"", u"2400", 1.0, std::nullopt, std::nullopt},
        {"no density", u"4000", u"0.2", u"", 1.0, 0.2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SPWaveResult r = RecalculatePWaveOnly({c.vp, c.poisson, c.density}, c.lengthFactor, 1.0);
        // r.vp is in m/s in every row, so 13123.3596 ft/s divided by 3.2808399 comes back to 4000.
        EXPECT_NEAR(r.vp, 4000.0, 1e-3);
        EXPECT_EQ(r.poisson, c.nu);
        ASSERT_EQ(r.eValue.has_value(), c.e.has_value());
        if (c.e) {
            EXPECT_NEAR(*r.eValue, *c.e, 1e-6 * *c.e);
        }
        EXPECT_EQ(r.eText.empty(), !c.e);
    }
    EXPECT_EQ(RecalculatePWaveOnly({u"4000", u"0.2", u"2400"}, 1.0, 1.0).eText, u"34560.00");
    // A typed Vp of 0 or less gives no E either; an empty one refuses nothing yet.
    for (const char16_t* vp : {u"0", u"-4000", u"abc"}) {
        // Text with no number reads as a Vp of 0 and is refused. Only an empty Vp is left
        // unchecked.
        const SPWaveResult r = RecalculatePWaveOnly({vp, u"0.2", u"2400"}, 1.0, 1.0);
        EXPECT_EQ(r.waves, Material::NWaveCheck::vpNotPositive) << Text::ToUtf8(vp);
        EXPECT_FALSE(r.eValue) << Text::ToUtf8(vp);
    }
    EXPECT_EQ(RecalculatePWaveOnly({u"", u"0.2", u"2400"}, 1.0, 1.0).waves, Material::NWaveCheck::ok);
}

TEST(PoissonRecalculation, TheAssumedRatioAndModeAreReadByTheirRules)
{
    struct Case { const char16_t* stored; double expected; };
    // A stored ratio outside 0 to 0.49, or one that is not a number, falls back to 0.2. An empty
    // store gives the same 0.2.
    const Case cases[] = {{u"0.3", 0.3}, {u"0", 0.0}, {u"0.49", 0.49}, {u"0.6", 0.2}, {u"-0.1", 0.2}, {u"x", 0.2}};
    for (const Case& c : cases) {
        CMemorySettingsStore store;
        store.WriteGroupValue(kGroup, "AssumedPoisson", c.stored);
        EXPECT_DOUBLE_EQ(CalculatorSettings::ReadAssumedPoisson(store), c.expected) << Text::ToUtf8(c.stored);
    }
    CMemorySettingsStore store;
    EXPECT_DOUBLE_EQ(CalculatorSettings::ReadAssumedPoisson(store), 0.2);
    EXPECT_FALSE(CalculatorSettings::ReadPWaveOnly(store));
    // WritePWaveMode stores the mode and the ratio together. The mode is always written, the ratio
    // only when it is in range.
    CalculatorSettings::WritePWaveMode(store, true, 0.275);
    EXPECT_TRUE(CalculatorSettings::ReadPWaveOnly(store));
    EXPECT_DOUBLE_EQ(CalculatorSettings::ReadAssumedPoisson(store), 0.275);
    // A ratio outside the range is not stored over a good one.
    CalculatorSettings::WritePWaveMode(store, false, 0.7);
    EXPECT_FALSE(CalculatorSettings::ReadPWaveOnly(store));
    EXPECT_DOUBLE_EQ(CalculatorSettings::ReadAssumedPoisson(store), 0.275);
}

TEST(PoissonRecalculation, ArrowHeadsSitAtTheTip)
{
    // ArrowHead takes a line, a head length and a half width. The base lies 5 back from the tip
    // (10,0) along the line, and the two barbs lie 3 to either side of the base.
    const SArrowHead h = ArrowHead({QPointF(0, 0), QPointF(10, 0)}, 5, 3);
    EXPECT_EQ(h.base, QPointF(5, 0));
    EXPECT_EQ(h.left, QPointF(5, 3));
    EXPECT_EQ(h.right, QPointF(5, -3));
    // A line of zero length has no direction, so the barbs collapse onto its point.
    const SArrowHead none = ArrowHead({QPointF(4, 4), QPointF(4, 4)}, 5, 3);
    EXPECT_EQ(none.left, QPointF(4, 4));
}

TEST(PoissonRecalculation, StoredValuesAreReadByTheirRules)
{
    struct Case {
        const char16_t* unit;
        int expectedUnit;
        const char16_t* density;
        double expectedDensity;
    };
    // Unit id 2 is kept, while 4, −1 and text read as 0. The density keeps only its whole part:
    // 2350.75 reads as 2350, and text without a number reads as 0.
    const Case cases[] = {
        {u"2", 2, u"2400", 2400}, {u"4", 0, u"2350.75", 2350}, {u"-1", 0, u"abc", 0}, {u"x", 0, u"", 0},
    };
    for (const Case& c : cases) {
        CMemorySettingsStore store;
        store.WriteGroupValue(kGroup, "EModulusUnitId", c.unit);
        store.WriteGroupValue(kGroup, "MaterialDensity", c.density);
        EXPECT_EQ(CalculatorSettings::ReadEModulusUnit(store), c.expectedUnit) << Text::ToUtf8(c.unit);
        EXPECT_EQ(CalculatorSettings::ReadMaterialDensity(store), c.expectedDensity) << Text::ToUtf8(c.density);
    }
    CMemorySettingsStore empty;
    EXPECT_EQ(CalculatorSettings::ReadEModulusUnit(empty), 0);
    EXPECT_EQ(CalculatorSettings::ReadMaterialDensity(empty), 0.0);
}

// --- the dialogs over a project -------------------------------------------------

class CalculatorFixture : public ::testing::Test {
protected:
    /// Objects A and B, both 0.2 m, with their Time 1 (0.01 µs) and velocity (0.01 m/s).
    void AddPairOf(std::uint32_t time1A, std::uint32_t velocityA, std::uint32_t time1B, std::uint32_t velocityB)
    {
        // Time1 5000 is 50 µs, so 0.2 m / 50 µs = 4000 m/s, which matches velocity 400000 in 0.01
        // m/s.
        std::vector<TSonarkObject> records = {
            RecordBuilder().Id(1).Stamp(1'600'000'000).Distance(20000).Time1(time1A).Velocity(velocityA).Build(),
            RecordBuilder().Id(2).Stamp(1'600'000'060).Distance(20000).Time1(time1B).Velocity(velocityB).Build(),
        };
        bool refresh = false;
        // The test stops here if the document does not take the records.
        ASSERT_TRUE(doc.AddObjects(records, amReplace, false, false, refresh));
    }
    /// Objects A (4000 m/s) and B (2500 m/s); A imperial when asked.
    void AddPair(std::uint8_t unitSystemA = 0)
    {
        AddPairOf(5000, 400000, 8000, 250000);
        // A nonzero unit system is applied to object 0 only. Clearing the modified flag afterwards
        // lets tests see whether the calculator itself changed the document.
        if (unitSystemA) doc.SetUnitSystem(0, unitSystemA);
        doc.SetModified(false);
    }

    CRuntime runtime{CRuntime::SOptions{}};
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    // doc is built from dir's path and from ui, so both must be declared before it.
    CSonarkDoc doc{dir.Path() / "curves", ui};
    CMemorySettingsStore settings;
};

TEST_F(CalculatorFixture, OkOverAPairWritesBothObjects)
{
    AddPair();
    settings.WriteGroupValue(kGroup, "MaterialDensity", u"2400");
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        auto* d = qobject_cast<CCalcPoissonEModulusDlg*>(dialog);
        ASSERT_NE(d, nullptr);
        // Over a pair, Vp comes from the objects, so its edit is disabled.
        EXPECT_FALSE(Control<QLineEdit>(*d, CCalcPoissonEModulusDlg::kVpEdit)->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(*d, CCalcPoissonEModulusDlg::kVpEdit)->text(), QStringLiteral("4000"));
        EXPECT_EQ(Control<QLineEdit>(*d, CCalcPoissonEModulusDlg::kVsEdit)->text(), QStringLiteral("2500"));
        EXPECT_EQ(Control<QLineEdit>(*d, CCalcPoissonEModulusDlg::kPoissonEdit)->text(), QStringLiteral("0.18"));
        EXPECT_EQ(Control<QLineEdit>(*d, CCalcPoissonEModulusDlg::kEEdit)->text(), QStringLiteral("35384.62"));
        testsupport::SaveScreenshot(*d, QStringLiteral("calc_pair"));
        ModalAnswers::Click(d, QStringLiteral("c40306"));
    });
    // Indices 0 and 1 name the two objects. The queued answer runs while the modal dialog is open.
    RunPairCalculation(nullptr, doc, settings, 0, 1);
    ASSERT_TRUE(answers.Done());

    const TObject& a = doc.Objects().At(0);
    const TObject& b = doc.Objects().At(1);
    // ν and E are recomputed here from 4000 and 2500 m/s with the Material formulas, for
    // comparison with what was written.
    const double nu = (16e6 - 12.5e6) / (2 * 9.75e6);
    const double e = 2 * 2400 * 6.25e6 * (1 + nu) / 1e6;
    // Both objects receive the same ν, E, unit, density and time2Off.
    for (const TObject* o : {&a, &b}) {
        EXPECT_NEAR(o->poissonsRatio, nu, 1e-12);
        EXPECT_NEAR(o->eModulus, e, 1e-6);
        EXPECT_EQ(o->eModulusUnit, 0);
        EXPECT_EQ(o->density, 2400.0);
        EXPECT_EQ(o->time2Off, 1);
    }
    EXPECT_EQ(a.time2, 8000u);  // 0.2 m at 2500 m/s: 80 µs
    EXPECT_EQ(b.time2, 5000u);  // A's Time 1
    // Each object's second velocity is the other object's velocity, and each one links to the
    // other's guid.
    EXPECT_DOUBLE_EQ(a.velocity2, 2500.0);
    EXPECT_DOUBLE_EQ(b.velocity2, 4000.0);
    EXPECT_EQ(a.linkedGuid, b.guid);
    EXPECT_EQ(b.linkedGuid, a.guid);
    EXPECT_TRUE(doc.IsModified());
    // Closing the pair calculator this way also stores the unit and the density in the settings.
    EXPECT_EQ(Stored(settings, "EModulusUnitId"), u"0");
    EXPECT_EQ(Stored(settings, "MaterialDensity"), u"2400");
}

// Velocities that are no whole numbers: the calculator shows them rounded
// but computes with them as the objects hold them, so that the objects
// then show what the calculator showed. A new density afterwards takes the
// E-modulus of its object along.
TEST_F(CalculatorFixture, WhatTheCalculatorShowsIsWhatThePairKeeps)
{
    // Velocities of 4123.45 and 2512.34 m/s, which the edits round to 4123 and 2512.
    AddPairOf(4850, 412345, 7961, 251234);
    settings.WriteGroupValue(kGroup, "MaterialDensity", u"2400");
    // Vp² = 4123.45² = 17002839.9025, Vs² = 2512.34² = 6311852.2756
    // ν = (17002839.9025 − 12623704.5512) / (2 · 10690987.6269) = 4379135.3513 / 21381975.2538 = 0.2048050
    // E = 2 · 2400 · 6311852.2756 · 1.2048050 / 10⁶ = 30296.890923 · 1.2048050 = 36501.8455 MPa
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        EXPECT_EQ(Control<QLineEdit>(*dialog, CCalcPoissonEModulusDlg::kVpEdit)->text(), QStringLiteral("4123"));
        EXPECT_EQ(Control<QLineEdit>(*dialog, CCalcPoissonEModulusDlg::kVsEdit)->text(), QStringLiteral("2512"));
        EXPECT_EQ(Control<QLineEdit>(*dialog, CCalcPoissonEModulusDlg::kPoissonEdit)->text(), QStringLiteral("0.20"));
        EXPECT_EQ(Control<QLineEdit>(*dialog, CCalcPoissonEModulusDlg::kEEdit)->text(), QStringLiteral("36501.85"));
        ModalAnswers::Click(dialog, QStringLiteral("c40306"));
    });
    RunPairCalculation(nullptr, doc, settings, 0, 1);
    ASSERT_TRUE(answers.Done());
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(doc.Objects().At(k).poissonsRatio, 0.2048050, 1e-7);
        EXPECT_NEAR(doc.Objects().At(k).eModulus, 36501.8455, 1e-4);
        // EModulusText gives back the same two-decimal text the dialog showed.
        EXPECT_EQ(EModulusText(doc.Objects(), k, false, true), u"36501.85");
    }

    answers.Then([](QWidget* dialog) {
        Control<QLineEdit>(*dialog, CMatDensityDlg::kDensityEdit)->setText(QStringLiteral("2000"));
        ModalAnswers::Click(dialog, QStringLiteral("c1"));
    });
    // A new density of 2000 recomputes E of object 0 only, from its kept ν and Vs.
    ASSERT_TRUE(EditObjectDensity(nullptr, doc, settings, 0));
    ASSERT_TRUE(answers.Done());
    // E = 2 · 2000 · 6311852.2756 · 1.2048050 / 10⁶ = 25247.409103 · 1.2048050 = 30418.2046 MPa
    EXPECT_NEAR(doc.Objects().At(0).eModulus, 30418.2046, 1e-4);
    EXPECT_NEAR(doc.Objects().At(1).eModulus, 36501.8455, 1e-4) << "the other object keeps its density";
    doc.SetEModulusUnit(0, 3);  // 30418.2046 · 145.037 = 4411765.14 psi
    EXPECT_EQ(EModulusText(doc.Objects(), 0, false, true), u"4411765.14");
}

TEST_F(CalculatorFixture, TheSlowerObjectFirstStillGivesVpTheLargerVelocity)
{
    AddPair();
    settings.WriteGroupValue(kGroup, "EModulusUnitId", u"3");
    doc.SetDensity(1, 2400);
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        auto* d = qobject_cast<CCalcPoissonEModulusDlg*>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Control<QLineEdit>(*d, CCalcPoissonEModulusDlg::kVpEdit)->text(), QStringLiteral("4000"));
        // The stored unit id 3 shows as psi.
        EXPECT_EQ(Control<QLabel>(*d, CCalcPoissonEModulusDlg::kEUnit)->text(), QStringLiteral("psi"));
        ModalAnswers::Click(d, QStringLiteral("c40306"));
    });
    // B first: its density (2400) is the one taken; E shown in psi, stored in MPa.
    RunPairCalculation(nullptr, doc, settings, 1, 0);
    ASSERT_TRUE(answers.Done());
    const TObject& b = doc.Objects().At(1);
    EXPECT_NEAR(b.eModulus, 35384.6, 0.1);
    EXPECT_EQ(b.eModulusUnit, 3);
    EXPECT_EQ(doc.Objects().At(1).time2, 5000u);  // 0.2 m at 4000 m/s
    EXPECT_EQ(doc.Objects().At(0).time2, 8000u);  // B's Time 1
}

TEST_F(CalculatorFixture, ImperialObjectsShowFeetPerSecond)
{
    // Unit system 1 on object A shows the velocities in ft/s: 4000 · 3.2808399 = 13123.
    AddPair(1);
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        EXPECT_EQ(Control<QLineEdit>(*dialog, CCalcPoissonEModulusDlg::kVpEdit)->text(), QStringLiteral("13123"));
        EXPECT_EQ(Control<QLabel>(*dialog, CCalcPoissonEModulusDlg::kVpUnit)->text(), QStringLiteral("ft/s"));
        EXPECT_EQ(Control<QLineEdit>(*dialog, CCalcPoissonEModulusDlg::kPoissonEdit)->text(), QStringLiteral("0.18"));
        ModalAnswers::Click(dialog, QStringLiteral("c2"));
    });
    RunPairCalculation(nullptr, doc, settings, 0, 1);
    ASSERT_TRUE(answers.Done());
}

TEST_F(CalculatorFixture, CancelWritesNeitherObjectsNorSettings)
{
    AddPair();
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        // A density typed before closing must not reach the settings either.
        QTest::keyClicks(Control<QLineEdit>(*dialog, CCalcPoissonEModulusDlg::kDensityEdit), "2400");
        ModalAnswers::Click(dialog, QStringLiteral("c2"));
    });
    RunPairCalculation(nullptr, doc, settings, 0, 1);
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(doc.Objects().At(0).poissonsRatio, 0.0);
    EXPECT_FALSE(doc.Objects().At(0).linkedGuid == doc.Objects().At(1).guid);
    EXPECT_FALSE(doc.IsModified());
    // Not even the typed density is stored.
    EXPECT_TRUE(settings.ReadGroup(kGroup).empty());
}

TEST_F(CalculatorFixture, FreeCalculatorRecalculatesOnLeavingAnEditAndEnterCycles)
{
    // A default SCalcSetup opens the free calculator: there are no objects, Vp is editable and has
    // focus, and ν shows 0.0 until both velocities are there.
    CCalcPoissonEModulusDlg dialog(settings, SCalcSetup{});
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* vp = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kVpEdit);
    auto* vs = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kVsEdit);
    auto* density = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kDensityEdit);
    auto* nu = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kPoissonEdit);
    auto* e = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kEEdit);
    EXPECT_TRUE(vp->isEnabled());
    EXPECT_EQ(dialog.focusWidget(), vp);
    EXPECT_EQ(Control<QLabel>(dialog, CCalcPoissonEModulusDlg::kVsUnit)->text(), QStringLiteral("m/s"));
    EXPECT_EQ(Control<QLabel>(dialog, CCalcPoissonEModulusDlg::kEUnit)->text(), QStringLiteral("MPa"));
    EXPECT_EQ(nu->text(), QStringLiteral("0.0"));

    QTest::keyClicks(vp, "4000");
    // Return moves the focus Vp → Vs → density → Vp, and each move recalculates.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), vs);
    QTest::keyClicks(vs, "2500");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), density);
    // ν appears once Vs is left, but E waits for a density.
    EXPECT_EQ(nu->text(), QStringLiteral("0.18"));
    EXPECT_TRUE(e->text().isEmpty());
    QTest::keyClicks(density, "2400");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), vp);
    EXPECT_TRUE(dialog.isVisible());  // Enter never closes it
    EXPECT_EQ(e->text(), QStringLiteral("35384.62"));

    // Switching the unit converts E for display, while EModulusMPa still returns the MPa value.
    dialog.SetEUnit(3);
    EXPECT_NEAR(dialog.EValue(), 35384.615 * 145.037, 1.0);
    EXPECT_NEAR(dialog.EModulusMPa(), 35384.615, 0.01);
    const QRect unit = Control<QLabel>(dialog, CCalcPoissonEModulusDlg::kEUnit)->geometry();
    // HitsUnitLabel reaches a few pixels around the label: 5 px up and to the left still hits, 6
    // px to the left does not.
    EXPECT_TRUE(dialog.HitsUnitLabel(unit.topLeft() - QPoint(5, 5)));
    EXPECT_FALSE(dialog.HitsUnitLabel(unit.topLeft() - QPoint(6, 0)));
    testsupport::SaveScreenshot(dialog, QStringLiteral("calc_free"));

    // accept stores the unit and the density, even in the free calculator.
    dialog.accept();
    EXPECT_EQ(Stored(settings, "EModulusUnitId"), u"3");
    EXPECT_EQ(Stored(settings, "MaterialDensity"), u"2400");
}

TEST_F(CalculatorFixture, ImpossibleVelocitiesAreRefusedBesideTheirEditUntilFixed)
{
    CCalcPoissonEModulusDlg dialog(settings, SCalcSetup{});
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* vp = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kVpEdit);
    auto* vs = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kVsEdit);
    auto* density = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kDensityEdit);
    auto* vpProblem = Control<QLabel>(dialog, CCalcPoissonEModulusDlg::kVpProblem);
    auto* vsProblem = Control<QLabel>(dialog, CCalcPoissonEModulusDlg::kVsProblem);
    const std::vector<QLineEdit*> results = {Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kPoissonEdit),
                                             Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kEEdit),
                                             Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kShearEdit),
                                             Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kBulkEdit)};
    // True when every result edit is empty, which is the state a refusal leaves.
    const auto noResult = [&] {
        for (QLineEdit* r : results)
            if (!r->text().isEmpty()) return false;
        return true;
    };
    // Replaces an edit's whole text. With leave set, Return moves on, so the dialog recalculates
    // as it does on leaving an edit.
    const auto retype = [&](QLineEdit* edit, const char* text, bool leave) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (leave) QTest::keyClick(&dialog, Qt::Key_Return);
    };
    EXPECT_FALSE(vpProblem->isVisible() || vsProblem->isVisible());

    // The reported case: Vs above Vp gave ν 0.00 and E 97200 MPa.
    retype(vp, "4500", true);
    retype(vs, "4500", true);
    retype(density, "2400", true);
    // Vs equal to Vp is refused under Vs, and the message is repeated as the edit's accessible
    // description.
    EXPECT_TRUE(vsProblem->isVisible());
    EXPECT_FALSE(vpProblem->isVisible());
    EXPECT_EQ(vsProblem->text(), LoadString(StringId::sWaveNotBelowPWave));
    EXPECT_EQ(vs->accessibleDescription(), vsProblem->text());
    EXPECT_TRUE(noResult());
    // Below the Vs edit, above the density.
    EXPECT_EQ(vsProblem->geometry().left(), vs->geometry().left());
    EXPECT_GE(vsProblem->geometry().top(), vs->geometry().bottom());
    EXPECT_LE(vsProblem->geometry().bottom(), density->geometry().top());
    testsupport::SaveScreenshot(dialog, QStringLiteral("calc_refused_vs_at_vp"));

    // A fix shows while it is typed, before the edit is left.
    retype(vs, "2500", false);
    EXPECT_EQ(dialog.focusWidget(), vs);
    EXPECT_FALSE(vsProblem->isVisible());
    EXPECT_EQ(results[0]->text(), QStringLiteral("0.28"));  // (20.25 − 12.5) / (2 · 14) = 0.277
    EXPECT_FALSE(results[1]->text().isEmpty());
    EXPECT_TRUE(vs->accessibleDescription().isEmpty());

    // The limit of 4500 m/s: Vp/√2 = 3181.98 m/s.
    struct Step {
        const char* what;
        QLineEdit* edit;
        const char* text;
        QLabel* problem;  // nullptr: accepted
        QString message;
    };
    // The limit message is built from the current Vp: 4500/√2 = 3181.98, shown rounded as 3182.
    const QString limitText = ToQString(WaveProblemText(Material::NWaveCheck::vsNotBelowLimit, 4500, 1.0, u"m/s"));
    EXPECT_TRUE(limitText.contains(QStringLiteral("3182\u00a0m/\u2060s"))) << limitText.toStdString();
    const QString notPositive = LoadString(StringId::waveVelocityNotPositive);
    // The steps run in order, and each leaves its text for the next. Vs 3182 lies above 3181.98
    // and is refused, while 3181.9 passes. A Vs of 0 and text with no number both count as not
    // positive. With Vs back at 2500, a Vp of 2000 is refused under Vs, because Vs then exceeds
    // Vp.
    const Step steps[] = {
        {"Vs just above the limit", vs, "3182", vsProblem, limitText},
        {"Vs just below it", vs, "3181.9", nullptr, {}},
        {"Vs 0", vs, "0", vsProblem, notPositive},
        {"Vs no number", vs, "fast", vsProblem, notPositive},
        {"Vs fine again", vs, "2500", nullptr, {}},
        {"Vp negative", vp, "-4500", vpProblem, notPositive},
        {"Vp below Vs", vp, "2000", vsProblem, LoadString(StringId::sWaveNotBelowPWave)},
        {"Vp fine again", vp, "4500", nullptr, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        retype(step.edit, step.text, true);
        EXPECT_EQ(vpProblem->isVisible(), step.problem == vpProblem);
        EXPECT_EQ(vsProblem->isVisible(), step.problem == vsProblem);
        if (step.problem) {
            EXPECT_EQ(step.problem->text(), step.message);
            EXPECT_TRUE(noResult());
            // While the input is refused, Poisson and EValue report 0 instead of an earlier
            // result.
            EXPECT_EQ(dialog.Poisson(), 0.0);
            EXPECT_EQ(dialog.EValue(), 0.0);
        } else {
            EXPECT_FALSE(noResult());
            EXPECT_GT(dialog.Poisson(), 0.0);
        }
        if (step.problem == vpProblem) testsupport::SaveScreenshot(dialog, QStringLiteral("calc_refused_vp"));
        if (step.message == limitText) testsupport::SaveScreenshot(dialog, QStringLiteral("calc_refused_vs_limit"));
    }

    // The P-wave-only mode refuses a Vp of 0 or less too, and leaves Vs alone.
    retype(vs, "4600", true);
    EXPECT_TRUE(vsProblem->isVisible());
    // In P-wave-only mode Vs is ignored, so its refusal goes away and E comes from Vp and the
    // assumed ratio.
    dialog.SetPWaveOnly(true);
    EXPECT_FALSE(vsProblem->isVisible());
    EXPECT_FALSE(results[1]->text().isEmpty());
    retype(vp, "0", true);
    EXPECT_TRUE(vpProblem->isVisible());
    EXPECT_TRUE(results[1]->text().isEmpty());
    // Back with both waves, Vp is judged first, so only the Vp problem shows, although Vs 4600
    // would be refused too.
    dialog.SetPWaveOnly(false);
    EXPECT_TRUE(vpProblem->isVisible());
    EXPECT_FALSE(vsProblem->isVisible());

    // The free calculator's Ok still keeps the unit and density.
    EXPECT_TRUE(Control<QPushButton>(dialog, CCalcPoissonEModulusDlg::kOk)->isEnabled());
    dialog.accept();
    EXPECT_EQ(Stored(settings, "MaterialDensity"), u"2400");
}

TEST_F(CalculatorFixture, APairWithoutARealRatioShowsWhyAndWritesNothing)
{
    // 4000 and 3000 m/s: Vs is above 2828 m/s, ν would be −0.14.
    AddPairOf(5000, 400000, 6667, 300000);
    doc.SetModified(false);
    settings.WriteGroupValue(kGroup, "MaterialDensity", u"2400");
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        auto* d = qobject_cast<CCalcPoissonEModulusDlg*>(dialog);
        ASSERT_NE(d, nullptr);
        auto* problem = Control<QLabel>(*d, CCalcPoissonEModulusDlg::kVsProblem);
        EXPECT_TRUE(problem->isVisible());
        EXPECT_TRUE(problem->text().contains(QStringLiteral("2828\u00a0m/\u2060s"))) << problem->text().toStdString();
        for (int id : {CCalcPoissonEModulusDlg::kPoissonEdit, CCalcPoissonEModulusDlg::kEEdit,
                       CCalcPoissonEModulusDlg::kShearEdit, CCalcPoissonEModulusDlg::kBulkEdit})
            EXPECT_TRUE(Control<QLineEdit>(*d, id)->text().isEmpty()) << id;
        auto* ok = Control<QPushButton>(*d, CCalcPoissonEModulusDlg::kOk);
        // Ok stays disabled while the pair is refused.
        EXPECT_FALSE(ok->isEnabled());
        testsupport::SaveScreenshot(*d, QStringLiteral("calc_pair_refused"));
        d->accept();  // as Ok would: refused, the dialog stays
        EXPECT_TRUE(d->isVisible());
        ModalAnswers::Click(d, QStringLiteral("c2"));
    });
    RunPairCalculation(nullptr, doc, settings, 0, 1);
    ASSERT_TRUE(answers.Done());
    // Leaving without Ok leaves both objects and the modified flag untouched.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.Objects().At(0).linkedGuid == doc.Objects().At(1).guid);
    EXPECT_EQ(doc.Objects().At(0).poissonsRatio, 0.0);
}

TEST_F(CalculatorFixture, PWaveOnlyModeTakesTheTypedRatioAndRemembersIt)
{
    // The remembered ratio 0.25 is what ν shows after switching to the P-wave mode.
    settings.WriteGroupValue(kGroup, "AssumedPoisson", u"0.25");
    CCalcPoissonEModulusDlg dialog(settings, SCalcSetup{});
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* vp = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kVpEdit);
    auto* vs = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kVsEdit);
    auto* nu = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kPoissonEdit);
    auto* density = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kDensityEdit);
    auto* e = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kEEdit);
    auto* shear = Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kShearEdit);
    auto* hint = Control<QLabel>(dialog, CCalcPoissonEModulusDlg::kPoissonHint);

    // P and S waves first: G and K beside E, the ratio computed.
    EXPECT_FALSE(dialog.IsPWaveOnly());
    vp->setText(QStringLiteral("4000"));
    vs->setText(QStringLiteral("2500"));
    density->setText(QStringLiteral("2400"));
    // The texts were set without leaving any edit, so Recalculate is called directly.
    dialog.Recalculate();
    EXPECT_EQ(shear->text(), QStringLiteral("15000.00"));
    EXPECT_EQ(Control<QLineEdit>(dialog, CCalcPoissonEModulusDlg::kBulkEdit)->text(), QStringLiteral("18400.00"));
    EXPECT_TRUE(shear->isVisible());
    EXPECT_TRUE(nu->isReadOnly());
    testsupport::SaveScreenshot(dialog, QStringLiteral("calc_moduli"));

    ModalAnswers::Click(&dialog, QStringLiteral("c60925"));
    ASSERT_TRUE(dialog.IsPWaveOnly());
    // In this mode Vs is disabled, ν becomes editable, G and K are hidden and the hint shows.
    EXPECT_FALSE(vs->isEnabled());
    EXPECT_FALSE(nu->isReadOnly());
    EXPECT_FALSE(shear->isVisible());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(nu->text(), QStringLiteral("0.25"));  // the remembered ratio
    EXPECT_EQ(e->text(), QStringLiteral("32000.00"));  // 38400 · 1.25 · 0.5 / 0.75

    nu->setFocus();
    nu->selectAll();
    QTest::keyClicks(nu, "0.2");
    QTest::keyClick(&dialog, Qt::Key_Return);  // leaves ν for the density
    EXPECT_EQ(dialog.focusWidget(), density);
    EXPECT_EQ(e->text(), QStringLiteral("34560.00"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Return);  // Vp -> ν, Vs is skipped
    EXPECT_EQ(dialog.focusWidget(), nu);
    testsupport::SaveScreenshot(dialog, QStringLiteral("calc_pwave"));

    // A ratio out of range is refused: no E, the hint says why, the good one is kept.
    nu->setText(QStringLiteral("0.6"));
    dialog.Recalculate();
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(hint->text(), LoadString(StringId::poissonOutOfRange));
    testsupport::SaveScreenshot(dialog, QStringLiteral("calc_pwave_refused"));
    // accept keeps the mode and the last ratio that was in range (0.2), not the refused 0.6.
    dialog.accept();
    EXPECT_EQ(Stored(settings, "PWaveOnly"), u"1");
    EXPECT_DOUBLE_EQ(CalculatorSettings::ReadAssumedPoisson(settings), 0.2);

    // The next free calculator opens in the P-wave mode with that ratio.
    CCalcPoissonEModulusDlg again(settings, SCalcSetup{});
    EXPECT_TRUE(again.IsPWaveOnly());
    // The ratio is shown with two decimals.
    EXPECT_EQ(Control<QLineEdit>(again, CCalcPoissonEModulusDlg::kPoissonEdit)->text(), QStringLiteral("0.20"));
}

TEST_F(CalculatorFixture, ThePairStaysWithBothWaves)
{
    AddPair();
    settings.WriteGroupValue(kGroup, "PWaveOnly", u"1");
    doc.SetDensity(0, 2400);
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        auto* d = qobject_cast<CCalcPoissonEModulusDlg*>(dialog);
        ASSERT_NE(d, nullptr);
        // Over a pair the P-wave mode is off whatever is stored: its radio button is disabled and
        // SetPWaveOnly(true) changes nothing.
        EXPECT_FALSE(d->IsPWaveOnly());
        EXPECT_FALSE(Control<QRadioButton>(*d, CCalcPoissonEModulusDlg::kModePWave)->isEnabled());
        d->SetPWaveOnly(true);
        EXPECT_FALSE(d->IsPWaveOnly());
        EXPECT_EQ(Control<QLineEdit>(*d, CCalcPoissonEModulusDlg::kShearEdit)->text(), QStringLiteral("15000.00"));
        ModalAnswers::Click(d, QStringLiteral("c40306"));
    });
    RunPairCalculation(nullptr, doc, settings, 0, 1);
    ASSERT_TRUE(answers.Done());
    // Only what the pair always wrote: ν and E of both waves; the moduli are shown, not stored.
    EXPECT_NEAR(doc.Objects().At(0).eModulus, 35384.6, 0.1);
    EXPECT_EQ(Stored(settings, "PWaveOnly"), u"1");  // the free calculator's choice stays
}

TEST_F(CalculatorFixture, EquationWindowLinesUpWithItsOwner)
{
    // AlignedPosition puts the window's right edge on its owner's, 100 + 400 − 150 = 350, with its
    // top at the owner's top of 50.
    EXPECT_EQ(CShowEquationInfoDlg::AlignedPosition(QRect(100, 50, 400, 300), QSize(150, 60)), QPoint(350, 50));
    QWidget owner;
    owner.setGeometry(200, 100, 500, 300);
    owner.show();
    for (const auto& [equation, name] : {std::pair{NCalcEquation::poisson, "equation_poisson"},
                                         std::pair{NCalcEquation::eModulus, "equation_emodulus"}}) {
        // Each equation is rendered to an image wider than 100 px.
        const QImage picture = RenderCalcEquation(equation);
        EXPECT_GT(picture.width(), 100);
        CShowEquationInfoDlg info(picture, &owner);
        info.show();
        // Once shown, the window's frame lines up on the right with the owner's frame, and its
        // client top lines up with the owner's frame top.
        EXPECT_EQ(info.frameGeometry().right(), owner.frameGeometry().right());
        EXPECT_EQ(info.geometry().top(), owner.frameGeometry().top());
        testsupport::SaveScreenshot(info, QString::fromLatin1(name));
        // The first click outside closes it as Cancel.
        QTest::mouseClick(&info, Qt::LeftButton, Qt::NoModifier, QPoint(-20, info.height() / 2));
        EXPECT_FALSE(info.isVisible());
        EXPECT_EQ(info.result(), QDialog::Rejected);
    }
}

TEST_F(CalculatorFixture, DensityDialogFallsBackOnTheStoredDensityAndStoresNonZero)
{
    AddPair();
    settings.WriteGroupValue(kGroup, "MaterialDensity", u"2300.9");
    ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        auto* edit = Control<QLineEdit>(*dialog, CMatDensityDlg::kDensityEdit);
        // The edit falls back on the stored density with only its whole part, so the stored 2300.9
        // opens as 2300.0.
        EXPECT_EQ(edit->text(), QStringLiteral("2300.0"));
        EXPECT_EQ(dialog->focusWidget(), edit);
        testsupport::SaveScreenshot(*dialog, QStringLiteral("density"));
        edit->setText(QStringLiteral("2450.5"));
        ModalAnswers::Click(dialog, QStringLiteral("c1"));
    });
    // A zero typed is taken but not remembered.
    answers.Then([](QWidget* dialog) {
        auto* edit = Control<QLineEdit>(*dialog, CMatDensityDlg::kDensityEdit);
        EXPECT_EQ(edit->text(), QStringLiteral("2450.5"));
        edit->setText(QStringLiteral("0"));
        ModalAnswers::Click(dialog, QStringLiteral("c1"));
    });
    // The third dialog, for object 1, is cancelled, so that call returns false.
    answers.Then([](QWidget* dialog) { ModalAnswers::Click(dialog, QStringLiteral("c2")); });

    EXPECT_TRUE(EditObjectDensity(nullptr, doc, settings, 0));
    EXPECT_EQ(doc.Objects().At(0).density, 2450.5);
    // The density is stored with two decimals.
    EXPECT_EQ(Stored(settings, "MaterialDensity"), u"2450.50");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(EditObjectDensity(nullptr, doc, settings, 0));
    EXPECT_EQ(doc.Objects().At(0).density, 0.0);
    EXPECT_EQ(Stored(settings, "MaterialDensity"), u"2450.50");
    EXPECT_FALSE(EditObjectDensity(nullptr, doc, settings, 1));
    // Index 5 has no object. The three queued answers are all used by the calls before it.
    EXPECT_FALSE(EditObjectDensity(nullptr, doc, settings, 5));
    ASSERT_TRUE(answers.Done());
}

}  // namespace
