// Which value follows which edit. One Lab+ direct measurement, edited
// through the document as the grid and the waveform cell do: each input is
// changed once and every value computed from it is checked against numbers
// worked out by hand from the formulas; the views must be told exactly the
// values that changed. Then the two faults seen from outside: a moved
// Time 1 left the strength behind (grid, summary, export and saved file,
// while a reader of the file computed the new one), and a new density left
// the E-modulus behind, even after a unit switch.
#include "data/DerivedValues.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "curves/CurveLibrary.h"
#include "data/Grading.h"
#include "data/ObjectText.h"
#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"
#include "export/CsvExport.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"
#include "support/CurveBuilder.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MakeCurve;
using V = NObjectField;

std::string Names(SObjectValues values)
{
    const std::string text = ObjectValueNames(values);
    return text.empty() ? "(none)" : text;
}

// What the views were told about object changes, merged.
class Told : public IDocumentView {
public:
    void OnDocumentChanged(const SDocChange& change) override
    {
        if (change.kind == NDocChange::objectChanged) values |= change.values;
    }
    SObjectValues values;
};

// SONREB s = a·v^b·R^c with b = c = 1: s = 0.0005 · v · R.
const TConvCurve kSonreb = MakeCurve(u"SR", ctSonReb, {0.0005, 1, 1, 0});
// Polynomial s = 0.01 · v.
const TConvCurve kLinear = MakeCurve(u"P", ctPolynomial, {0, 0, 0.01, 0});

// The fixture object, before any edit of a row:
//   distance 0.2 m, Time 1 50 µs, velocity 4000 m/s (0.2 m / 50 µs), factor 1.00,
//   curve SR, rebound 30, Time 2 80 µs: velocity 2 = 0.2 m / 80 µs = 2500 m/s,
//   density 2400 kg/m³, metric, strength and E-modulus in MPa, in the summary.
//   strength  = 0.0005 · 4000 · 30 = 60.0 N/mm² (stored 600)
//   ν         = (4000² − 2·2500²) / (2·(4000² − 2500²)) = 3.5e6 / 19.5e6 = 7/39 = 0.17948717948717949
//   E         = 2 · 2400 · 2500² · (1 + 7/39) / 10⁶ = 30000 · 46/39 = 35384.615384615385 MPa
//   grade     = 4000 m/s: "Good" (band 1 of the default table, 3.5-4.5 km/s)
class DerivedValuesTest : public ::testing::Test {
protected:
    void SetUp() override { StreamIO::InitStreams(); }

    /// The fixture object, its distance given (0) or its velocity given (1).
    void Build(std::uint8_t fromVelocity)
    {
        Download(fromVelocity);
        doc->ReloadCurves();     // the strength follows the library's SR
        doc->SetTime2(0, 8000);  // as the instrument gave it: Velocity 2 follows
        doc->SetDensity(0, 2400);
        doc->SetInSummary(0, true);
        told.values = {};
    }
    /// The object as the instrument gave it: its own strength (0), Time 2
    /// but no second velocity.
    void Download(std::uint8_t fromVelocity)
    {
        if (!fs::exists(curveFolder)) {
            fs::create_directories(curveFolder);
            for (const TConvCurve& c : {kSonreb, kLinear})
                EXPECT_TRUE(CCurveLibrary(curveFolder, nullptr).SaveCurveFile(c, false));
        }
        doc.reset();
        doc.emplace(curveFolder, ui);
        doc->SetDataVersion(ExtendedDataVersion());
        const std::vector<TSonarkObject> records = {testsupport::RecordBuilder()
                                                        .Version(0x21)
                                                        .Type(mtDirect)
                                                        .Id(7)
                                                        .Stamp(1'600'000'000)
                                                        .Distance(20000)
                                                        .Time1(5000)
                                                        .Time2(8000)
                                                        .Velocity(400000)
                                                        .FromVelocity(fromVelocity)
                                                        .Rebound(300)
                                                        .CurveByte(1, ctSonReb)
                                                        .CurveName("SR")
                                                        .Build()};
        bool refresh = false;
        EXPECT_TRUE(doc->AddObjects(records, amReplace, false, false, refresh));
        doc->RegisterView(&told);
    }
    const TObject& Object() const { return doc->Objects().At(0); }

    testsupport::TempDir dir;
    const fs::path curveFolder = dir.Path() / "curves";
    testsupport::ScriptedUi ui;
    std::optional<CSonarkDoc> doc;
    Told told;
};

struct SRow {
    const char* edit;
    std::uint8_t fromVelocity;
    std::function<void(CSonarkDoc&)> change;
    SObjectValues told;
    // stored
    std::uint32_t distance;   // 0.00001 m
    std::uint32_t velocity;   // 0.01 m/s, without the correction factor
    double velocity2;         // m/s
    std::uint32_t strength;   // 0.1 N/mm²
    const char16_t* curve;
    double poisson;
    double eModulus;          // MPa
    // shown (and the summary's values of its only member)
    double shownVelocity;     // in the object's unit
    double shownStrength;     // in the object's unit; 0 where none is shown
    const char16_t* eText;    // in the object's E-modulus unit
    int grade;                // band of the default table; -1: none
};

constexpr double kNu = 7.0 / 39.0;
constexpr double kE = 35384.615384615385;

const SObjectValues kWaves = V::poissonsRatio | V::eModulus;

const SRow kRows[] = {
    // 0.2 m / 40 µs = 5000 m/s; strength 0.0005 · 5000 · 30 = 75.0;
    // ν = (25e6 − 12.5e6) / (2·(25e6 − 6.25e6)) = 1/3; E = 2·2400·6.25e6·(4/3) / 10⁶ = 40000
    {"Time 1, distance given", 0, [](CSonarkDoc& d) { d.SetTime1(0, 4000); },
     V::time1 | V::velocity | V::compressiveStrength | kWaves,
     20000, 500000, 2500, 750, u"SR", 1.0 / 3, 40000, 5000, 75.0, u"40000.00", 0},
    // 4000 m/s · 60 µs = 0.24 m; velocity 2 = 0.24 m / 80 µs = 3000 m/s;
    // ν = (16e6 − 18e6) / (2·(16e6 − 9e6)) = −1/7; E = 2·2400·9e6·(6/7) / 10⁶ = 37028.571428571...
    {"Time 1, velocity given", 1, [](CSonarkDoc& d) { d.SetTime1(0, 6000); },
     V::time1 | V::distance | V::velocity2 | kWaves,
     24000, 400000, 3000, 600, u"SR", -1.0 / 7, 37028.571428571428, 4000, 60.0, u"37028.57", 1},
    // velocity 2 = 0.2 m / 100 µs = 2000 m/s; ν = (16e6 − 8e6) / (2·(16e6 − 4e6)) = 1/3;
    // E = 2·2400·4e6·(4/3) / 10⁶ = 25600
    {"Time 2", 0, [](CSonarkDoc& d) { d.SetTime2(0, 10000); }, V::time2 | V::velocity2 | kWaves,
     20000, 400000, 2000, 600, u"SR", 1.0 / 3, 25600, 4000, 60.0, u"25600.00", 1},
    // No Time 2: no second velocity, so neither ν nor E.
    {"Time 2 cleared", 0, [](CSonarkDoc& d) { d.SetTime2(0, 0); }, V::time2 | V::velocity2 | kWaves,
     20000, 400000, 0, 600, u"SR", 0, 0, 4000, 60.0, u"0.00", 1},
    // 4000 · 1.25 = 5000 m/s shown; the stored velocity stays without the factor;
    // strength 0.0005 · 5000 · 30 = 75.0; ν = 1/3, E = 40000 as for Time 1 above
    {"correction factor, distance given", 0, [](CSonarkDoc& d) { d.SetCorrectionFactor(0, 125); },
     V::correctionFactor | V::compressiveStrength | kWaves,
     20000, 400000, 2500, 750, u"SR", 1.0 / 3, 40000, 5000, 75.0, u"40000.00", 0},
    // 5000 m/s · 50 µs = 0.25 m; velocity 2 = 0.25 m / 80 µs = 3125 m/s; 5000/3125 = 4000/2500,
    // so ν stays 7/39; E = 2·2400·3125²·(46/39) / 10⁶ = 46875 · 46/39 = 55288.461538461...
    {"correction factor, velocity given", 1, [](CSonarkDoc& d) { d.SetCorrectionFactor(0, 125); },
     V::correctionFactor | V::distance | V::velocity2 | V::compressiveStrength | V::eModulus,
     25000, 400000, 3125, 750, u"SR", kNu, 55288.461538461538, 5000, 75.0, u"55288.46", 0},
    // Stored metric; shown 4000 · 3.2808399 = 13123.3596 ft/s.
    {"unit system", 0, [](CSonarkDoc& d) { d.SetUnitSystem(0, 1); }, V::unitSystem,
     20000, 400000, 2500, 600, u"SR", kNu, kE, 13123.3596, 60.0, u"35384.62", 1},
    // Stored in N/mm²; shown 60.0 · 145.037 = 8702.22 psi.
    {"strength unit", 0, [](CSonarkDoc& d) { d.SetStrengthUnit(0, suPsi); }, V::strengthUnit,
     20000, 400000, 2500, 600, u"SR", kNu, kE, 4000, 8702.22, u"35384.62", 1},
    // 0.01 · 4000 = 40.0
    {"curve", 0, [](CSonarkDoc& d) { d.SetCurve(0, kLinear); }, V::curve | V::compressiveStrength,
     20000, 400000, 2500, 400, u"P", kNu, kE, 4000, 40.0, u"35384.62", 1},
    // 0.0005 · 4000 · 40 = 80.0
    {"rebound value", 0, [](CSonarkDoc& d) { d.SetReboundValue(0, 40); }, V::reboundValue | V::compressiveStrength,
     20000, 400000, 2500, 800, u"SR", kNu, kE, 4000, 80.0, u"35384.62", 1},
    // E = 2·2000·6.25e6·(46/39) / 10⁶ = 25000 · 46/39 = 29487.179487179...
    {"density", 0, [](CSonarkDoc& d) { d.SetDensity(0, 2000); }, V::density | V::eModulus,
     20000, 400000, 2500, 600, u"SR", kNu, 29487.179487179487, 4000, 60.0, u"29487.18", 1},
    // ν = (16e6 − 18e6) / (2·(16e6 − 9e6)) = −1/7; E = 2·2400·9e6·(6/7) / 10⁶ = 37028.571428571...
    {"velocity 2", 0, [](CSonarkDoc& d) { d.SetVelocity2(0, 3000); }, V::velocity2 | kWaves,
     20000, 400000, 3000, 600, u"SR", -1.0 / 7, 37028.571428571428, 4000, 60.0, u"37028.57", 1},
    // A Surface measurement shows no strength (the stored one stays) and,
    // the bands being made for direct transmission, has no grade.
    {"measurement type", 0, [](CSonarkDoc& d) { d.SetMeasurementType(0, mtSurface); }, V::measurementType,
     20000, 400000, 2500, 600, u"SR", kNu, kE, 4000, 0.0, u"35384.62", -1},
    // Stored in MPa; shown 35384.615384615385 · 145.037 = 5132078.461538... psi.
    {"E-modulus unit", 0, [](CSonarkDoc& d) { d.SetEModulusUnit(0, suPsi); }, V::eModulusUnit,
     20000, 400000, 2500, 600, u"SR", kNu, kE, 4000, 60.0, u"5132078.46", 1},
};

TEST_F(DerivedValuesTest, EachInputMovesExactlyTheValuesComputedFromIt)
{
    const TGradingTable grading = Grading::DefaultTable();
    for (const SRow& row : kRows) {
        SCOPED_TRACE(row.edit);
        Build(row.fromVelocity);
        row.change(*doc);
        const TObject& o = Object();
        EXPECT_EQ(Names(told.values), Names(row.told));
        EXPECT_EQ(o.distance, row.distance);
        EXPECT_EQ(o.velocity, row.velocity);
        EXPECT_NEAR(o.velocity2, row.velocity2, 1e-9);
        EXPECT_EQ(o.compressiveStrength, row.strength);
        EXPECT_EQ(Text::ToUtf8(o.curve.name), Text::ToUtf8(row.curve));
        EXPECT_NEAR(o.poissonsRatio, row.poisson, 1e-12);
        EXPECT_NEAR(o.eModulus, row.eModulus, 1e-8);

        const CSonarkData& list = doc->Objects();
        EXPECT_NEAR(list.GetVelocity(0, false), row.shownVelocity, 1e-9);
        EXPECT_NEAR(list.GetStrength(0, false, 4), row.shownStrength, 1e-9);
        EXPECT_EQ(Text::ToUtf8(EModulusText(list, 0, false, true)), Text::ToUtf8(row.eText));
        EXPECT_EQ(Grading::BandOfObject(grading, o),
                  row.grade < 0 ? std::nullopt : std::optional<std::size_t>(row.grade));
        // The summary's values of its only member are the shown ones.
        const CSummaryData& summary = doc->Summary();
        EXPECT_NEAR(summary.GetStatistics(sqVelocity).mean, row.shownVelocity, 1e-9);
        EXPECT_NEAR(summary.GetStatistics(sqStrength).mean, row.shownStrength, 1e-9);
        EXPECT_NEAR(summary.GetStatistics(sqTime1).mean, o.time1 / 100.0, 1e-9);
    }
}

// The marks the views keep travel in a change beside the fields and are
// never taken for one: a selection read as a field would pass for an edit
// of a stored value (or a summary input).
TEST(ObjectValuesTest, MarksAreNoFields)
{
    for (const NObjectMark mark : {NObjectMark::selected, NObjectMark::changed}) {
        SCOPED_TRACE(std::string(ObjectMarkName(mark)));
        for (const SObjectField& f : ObjectFieldTable()) {
            EXPECT_FALSE(SObjectValues(mark).Has(f.field)) << f.name;
            EXPECT_FALSE(SObjectValues(f.field).Has(mark)) << f.name;
        }
        EXPECT_FALSE(SObjectValues(mark).Intersects(kSummaryInputs));
        EXPECT_TRUE(SObjectValues::All().Has(mark));
    }
    EXPECT_FALSE(SObjectValues(NObjectMark::selected).Has(NObjectMark::changed));
    for (const SObjectField& f : ObjectFieldTable()) EXPECT_TRUE(SObjectValues::All().Has(f.field)) << f.name;
    // Fields in the record's order, the marks after them.
    EXPECT_EQ(ObjectValueNames(SObjectValues(NObjectMark::changed) | V::time1 | V::name), "name|time1|changed");
}

// --- the two faults, through the file, the text export and a reader ---------------

/// The field under `heading` in the first data line of an export text (the
/// line after the headings and their rule of dashes).
std::string CsvField(const std::u16string& text, const std::string& heading)
{
    std::vector<std::vector<std::string>> lines;
    std::string all = Text::ToUtf8(text);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find("\r\n", start);
        if (end == std::string::npos) end = all.size();
        std::vector<std::string> fields;
        const std::string line = all.substr(start, end - start);
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
        lines.push_back(fields);
        start = end + 2;
    }
    for (std::size_t k = 0; k + 2 < lines.size(); ++k)
        for (std::size_t c = 0; c < lines[k].size(); ++c)
            if (lines[k][c].find(heading) != std::string::npos && c < lines[k + 2].size()) {
                std::string value = lines[k + 2][c];
                value.erase(0, value.find_first_not_of(' '));
                value.erase(value.find_last_not_of(' ') + 1);
                return value;
            }
    ADD_FAILURE() << "no column " << heading;
    return {};
}

std::u16string ExportText(const CSonarkData& list)
{
    SCsvExport job;
    job.extended = true;
    job.curveData = false;
    job.indexes = {0};
    return OneFileText(list, job);
}

/// The first working object as the file holds it (nothing recomputed).
TObject StoredObject(const std::u16string& path)
{
    StreamIO::CZVArchive ar(path, StreamIO::CZVArchive::modeLoad, 1024);
    static const CSonarkData none;
    SProjectImage image;
    ReadProject(ar, none, none, image);
    EXPECT_EQ(image.objects.GetCount(), 1);
    return image.objects.At(0);
}

TEST_F(DerivedValuesTest, AMovedTime1TakesTheStrengthEverywhere)
{
    Build(0);
    doc->SetTime1(0, 4000);  // 0.2 m / 40 µs = 5000 m/s; 0.0005 · 5000 · 30 = 75.0 N/mm²
    EXPECT_EQ(Text::ToUtf8(StrengthText(doc->Objects(), 0, false, true)), "75.0 MPa");
    EXPECT_NEAR(doc->Summary().GetStatistics(sqStrength).mean, 75.0, 1e-9);
    EXPECT_EQ(CsvField(ExportText(doc->Objects()), "Compressive Strength"), "75.0");

    const std::u16string path = dir.File("moved.zvl");
    ASSERT_TRUE(doc->WriteFile(path));
    EXPECT_EQ(StoredObject(path).compressiveStrength, 750u);
    // A reader that computes the strength from the file (as the command line does) agrees.
    testsupport::ScriptedUi readerUi;
    CSonarkDoc reader(curveFolder, readerUi);
    ASSERT_TRUE(reader.OpenReadOnly(path));
    EXPECT_EQ(reader.Objects().At(0).compressiveStrength, 750u);
    EXPECT_EQ(Text::ToUtf8(StrengthText(reader.Objects(), 0, false, true)), "75.0 MPa");
}

TEST_F(DerivedValuesTest, ANewDensityTakesTheEModulusEverywhereAndAUnitSwitchKeepsIt)
{
    Build(0);
    doc->SetDensity(0, 2000);  // 2·2000·2500²·(46/39) / 10⁶ = 29487.179487... MPa
    EXPECT_EQ(Text::ToUtf8(EModulusText(doc->Objects(), 0, false, true)), "29487.18");
    doc->SetEModulusUnit(0, suPsi);  // 29487.179487... · 145.037 = 4276732.05... psi
    EXPECT_EQ(Text::ToUtf8(EModulusText(doc->Objects(), 0, false, true)), "4276732.05");
    EXPECT_EQ(CsvField(ExportText(doc->Objects()), "E-Modulus"), "29487.18");

    const std::u16string path = dir.File("density.zvl");
    ASSERT_TRUE(doc->WriteFile(path));
    const TObject stored = StoredObject(path);
    EXPECT_NEAR(stored.eModulus, 29487.179487179487, 1e-8);
    EXPECT_EQ(stored.density, 2000.0);
    EXPECT_EQ(stored.eModulusUnit, suPsi);
}

// An edit that leaves its value as it was still brings what depends on it
// up to date: an object from the instrument has Time 2 but no second
// velocity until Time 2 is set, even to the same value.
TEST_F(DerivedValuesTest, SettingTheSameValueStillRecomputesItsDependents)
{
    Download(0);
    ASSERT_EQ(Object().time2, 8000u);
    ASSERT_EQ(Object().velocity2, 0.0);
    told.values = {};
    doc->SetTime2(0, 8000);
    EXPECT_EQ(Object().velocity2, 2500.0);  // 0.2 m / 80 µs
    EXPECT_NEAR(Object().poissonsRatio, kNu, 1e-12);
    EXPECT_EQ(Names(told.values), "poissonsRatio|velocity2") << "no density yet: E stays 0";
    told.values = {};
    doc->SetTime2(0, 8000);
    EXPECT_EQ(Names(told.values), "(none)") << "nothing changed, nothing told";
}

// Without a library curve of its name the object keeps its last strength
// and shows none; a basic (Lab) document computes no strength at all.
TEST_F(DerivedValuesTest, StrengthOnlyWhereOneIsShown)
{
    Build(0);
    doc->SetCurve(0, MakeCurve(u"gone", ctPolynomial, {0, 0, 0.02, 0}));
    EXPECT_EQ(Object().curve.type, ctNone);
    EXPECT_EQ(Object().compressiveStrength, 600u);
    EXPECT_EQ(Text::ToUtf8(StrengthText(doc->Objects(), 0, false, true)), "--");

    Build(0);
    doc->SetDataVersion(CVersion());
    doc->SetTime1(0, 4000);
    EXPECT_EQ(Object().velocity, 500000u);
    EXPECT_EQ(Object().compressiveStrength, 600u) << "a basic document keeps the stored strength";
}

}  // namespace
