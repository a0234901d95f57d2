/*
 * Tests the formatters that turn one object of a CSonarkData list into display text, in metric or
 * in the object's own units, with or without a unit suffix. It also covers the setting-code
 * lookups behind gain, amplitude and probe frequency. The formatters tested share the signature
 * (list, index, metric, withUnit), so a case table can pair a setup lambda with any of them. The
 * fixture appends one fresh object per case to a list owned by a FakeDataOwner. Strength text
 * reads a strength that RecalcStrength must store first, and the tests show formatting changes
 * neither object nor library.
 */
#include "data/ObjectText.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "data/SettingCodes.h"
#include "data/SonarkData.h"
#include "support/FakeDataOwner.h"

namespace {

using testsupport::FakeDataOwner;
using Formatter = std::function<std::u16string(const CSonarkData&, int, bool, bool)>;

// Builds a curve whose only non-zero coefficient is coef[2]; with 0.01 and 4000 m/s,
// StrengthTextTest shows 40.0 MPa.
TConvCurve Linear(std::u16string name, double perMetrePerSecond, std::uint8_t type = ctPolynomial)
{
    TConvCurve curve;
    curve.type = type;
    curve.coef = {0, 0, perMetrePerSecond, 0};
    curve.name = std::move(name);
    return curve;
}

// AmplitudeText takes an optional fifth argument, so it cannot be stored in a Formatter directly;
// this four-argument wrapper fits that signature.
std::u16string Amplitude(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    return AmplitudeText(list, index, metric, withUnit);
}

// One case: setup fills a fresh object, format is called with metric and withUnit, and the result
// must equal expected.
struct TextCase {
    const char* name;
    std::function<void(TObject&)> setup;
    Formatter format;
    bool metric;
    bool withUnit;
    std::u16string expected;
};

const TextCase kCases[] = {
    {"time1 as measured", [](TObject& o) { o.time1 = o.measuredTime1 = 12340; }, Time1Text, false, true, u"123.4 µs"},
    {"time1 moved", [](TObject& o) { o.time1 = 12340; o.measuredTime1 = 12000; }, Time1Text, false, true, u"123.4 µs*"},
    {"time1 moved, no unit", [](TObject& o) { o.time1 = 12340; o.measuredTime1 = 12000; }, Time1Text, false, false, u"123.4"},
    {"time2", [](TObject& o) { o.time2 = 5050; }, Time2Text, false, true, u"50.5 µs"},
    {"velocity", [](TObject& o) { o.velocity = 400000; }, VelocityText, false, true, u"4000 m/s"},
    {"velocity, no unit", [](TObject& o) { o.velocity = 400000; }, VelocityText, false, false, u"4000"},
    {"velocity corrected", [](TObject& o) { o.velocity = 380952; o.correctionFactor = 105; }, VelocityText, false, true, u"4000 m/s"},
    {"velocity imperial", [](TObject& o) { o.velocity = 400000; o.unitSystem = 1; }, VelocityText, false, true, u"13123 ft/s"},
    {"velocity imperial forced metric", [](TObject& o) { o.velocity = 400000; o.unitSystem = 1; }, VelocityText, true, true, u"4000 m/s"},
    {"velocity unknown unit system", [](TObject& o) { o.velocity = 400000; o.unitSystem = 2; }, VelocityText, false, true, u"4000 /s"},
    {"distance", [](TObject& o) { o.distance = 150000; }, DistanceText, false, true, u"1.500 m"},
    {"distance imperial", [](TObject& o) { o.distance = 150000; o.unitSystem = 1; }, DistanceText, false, true, u"4.921 ft"},
    {"distance imperial forced metric", [](TObject& o) { o.distance = 150000; o.unitSystem = 1; }, DistanceText, true, true, u"1.500 m"},
    {"distance unknown unit system", [](TObject& o) { o.distance = 150000; o.unitSystem = 7; }, DistanceText, false, true, u"1.500"},
    {"crack depth imperial", [](TObject& o) { o.crackDepth = 2500; o.unitSystem = 1; }, CrackDepthText, false, true, u"0.082 ft"},
    {"correction factor", [](TObject& o) { o.correctionFactor = 105; }, CorrectionFactorText, false, true, u"1.05"},
    {"temperature below zero", [](TObject& o) { o.temperature = -55; }, TemperatureText, false, true, u"-5.5 °C"},
    {"temperature, no unit", [](TObject& o) { o.temperature = 215; }, TemperatureText, false, false, u"21.5"},
    {"curve", [](TObject& o) { o.curve = Linear(u"C30", 0.01); }, CurveText, false, true, u"C30"},
    {"no curve", [](TObject&) {}, CurveText, false, true, u"--"},
    {"rebound with SONREB", [](TObject& o) { o.curve = Linear(u"S", 1, ctSonReb); o.reboundValue = 305; o.measurementType = mtDirect; }, ReboundText, false, true, u"30.5"},
    {"rebound without SONREB", [](TObject& o) { o.curve = Linear(u"P", 1); o.reboundValue = 305; }, ReboundText, false, true, u"--"},
    {"rebound on a surface test", [](TObject& o) { o.curve = Linear(u"S", 1, ctSonReb); o.reboundValue = 305; o.measurementType = mtSurface; }, ReboundText, false, true, u"--"},
    {"pulse length always has its unit", [](TObject& o) { o.pulseLength = 25; }, PulseLengthText, false, false, u"2.5 µs"},
    {"calibration time", [](TObject& o) { o.calibrationTime = 2570; }, CalibrationTimeText, false, true, u"25.7 µs"},
    {"calibration offset negative", [](TObject& o) { o.calibrationOffset = -150; }, CalibrationOffsetText, false, true, u"-1.5 µs"},
    {"gain auto (Lab+)", [](TObject& o) { o.gain = 15; o.actualGain = 200; }, GainText, false, true, u"auto (200x)"},
    {"gain auto (Lab+), no unit", [](TObject& o) { o.gain = 15; o.actualGain = 200; }, GainText, false, false, u"200"},
    {"gain auto (basic)", [](TObject& o) { o.gain = 3; o.actualGain = 10; }, GainText, false, true, u"auto (10x)"},
    {"gain fixed", [](TObject& o) { o.gain = 12; o.actualGain = 7; }, GainText, false, true, u"200x"},
    {"gain fixed, no unit", [](TObject& o) { o.gain = 1; }, GainText, false, false, u"10"},
    {"gain unknown", [](TObject& o) { o.gain = 4; }, GainText, false, true, u""},
    {"amplitude auto", [](TObject& o) { o.pulseAmplitude = 4; o.actualAmplitude = 350; }, Amplitude, false, true, u"auto (350V)"},
    {"amplitude auto, no unit", [](TObject& o) { o.pulseAmplitude = 4; o.actualAmplitude = 350; }, Amplitude, false, false, u"350"},
    {"amplitude fixed", [](TObject& o) { o.pulseAmplitude = 2; }, Amplitude, false, true, u"350V"},
    {"amplitude none", [](TObject& o) { o.pulseAmplitude = 255; }, Amplitude, false, true, u""},
    {"probe 7 on 1.2.4", [](TObject& o) { o.probeFrequency = 7; o.softwareVersion = u"1.2.4"; }, ProbeFrequencyText, false, true, u"500 kHz"},
    {"probe 7 on 1.2.5", [](TObject& o) { o.probeFrequency = 7; o.softwareVersion = u"1.2.5"; }, ProbeFrequencyText, false, true, u"250 kHz"},
    {"probe 7 on 1.2.5, no unit", [](TObject& o) { o.probeFrequency = 7; o.softwareVersion = u"1.2.5"; }, ProbeFrequencyText, false, false, u"250"},
    {"density", [](TObject& o) { o.density = 2400; }, DensityText, false, true, u"2400.0"},
    {"velocity 2 imperial", [](TObject& o) { o.velocity2 = 4000; o.unitSystem = 1; }, Velocity2Text, false, true, u"13123 ft/s"},
    {"velocity 2 forced metric", [](TObject& o) { o.velocity2 = 4000; o.unitSystem = 1; }, Velocity2Text, true, true, u"4000 m/s"},
    {"poisson", [](TObject& o) { o.poissonsRatio = 0.2; }, PoissonText, false, true, u"0.20"},
    {"e-modulus in its unit", [](TObject& o) { o.eModulus = 30000; o.eModulusUnit = suPsi; }, EModulusText, false, true, u"4351110.00"},
    {"e-modulus forced metric", [](TObject& o) { o.eModulus = 30000; o.eModulusUnit = suPsi; }, EModulusText, true, true, u"30000.00"},
    {"type direct (default)", [](TObject& o) { o.measurementType = 1; }, MeasurementTypeText, false, true, u"Direct (default)"},
    {"type direct", [](TObject& o) { o.measurementType = 4; }, MeasurementTypeText, false, true, u"Direct"},
    {"type indirect", [](TObject& o) { o.measurementType = 6; }, MeasurementTypeText, false, true, u"Indirect"},
    {"type unknown code", [](TObject& o) { o.measurementType = 7; }, MeasurementTypeText, false, true, u""},
};

class ObjectTextTest : public ::testing::Test {
protected:
    // The owner is set before any object is added; owner is declared before list, so it is
    // constructed first and destroyed last.
    ObjectTextTest() { list.SetOwner(&owner); }

    // Runs setup on a new object, appends it, and returns its index, always the last one.
    int Add(const std::function<void(TObject&)>& setup)
    {
        auto object = std::make_unique<TObject>();
        setup(*object);
        list.Append(std::move(object));
        return list.GetCount() - 1;
    }

    FakeDataOwner owner;
    CSonarkData list;
};

TEST_F(ObjectTextTest, FormatsEachValue)
{
    for (const TextCase& c : kCases) {
        // Cases accumulate in one list, so each call formats the object just added at its own
        // index.
        const int index = Add(c.setup);
        EXPECT_EQ(Text::ToUtf8(c.format(list, index, c.metric, c.withUnit)), Text::ToUtf8(c.expected)) << c.name;
    }
}

TEST_F(ObjectTextTest, AmplitudeCodeWithoutTextKeepsTheShownText)
{
    // Code 9 has no text of its own, so AmplitudeText returns the shown text passed as fifth
    // argument, or empty without one. Code 255 maps to an empty text rather than to nullopt.
    const int index = Add([](TObject& o) { o.pulseAmplitude = 9; });
    EXPECT_EQ(AmplitudeText(list, index, false, true, u"250V"), u"250V");
    EXPECT_EQ(AmplitudeText(list, index, false, true), u"");
    EXPECT_FALSE(PulseAmplitudeCodeText(9, true).has_value());
    EXPECT_EQ(PulseAmplitudeCodeText(255, true), u"");
}

class StrengthTextTest : public ObjectTextTest {
protected:
    // The data set is made extended and the curve added to the library before the object is built.
    // RecalcStrength then stores 400, which reads as 40.0 MPa.
    StrengthTextTest()
    {
        owner.extended = true;  // only an extended data set has strengths
        owner.curves = {Linear(u"C1", 0.01)};
        index = Add([](TObject& o) {
            o.measurementType = mtDirect;
            o.velocity = 400000;
            o.curve = Linear(u"C1", 0.01);
            o.strengthUnit = suPsi;
        });
        list.RecalcStrength(index);
    }
    int index = 0;
};

TEST_F(StrengthTextTest, InMetricOrTheObjectsOwnUnit)
{
    // Metric forces MPa; otherwise the object's psi unit applies, 40 MPa times about 145.04 giving
    // 5801.5 psi.
    EXPECT_EQ(StrengthText(list, index, true, true), u"40.0 MPa");
    EXPECT_EQ(StrengthText(list, index, false, true), u"5801.5 psi");
    EXPECT_EQ(StrengthText(list, index, true, false), u"40.0");
}

// The strength shown is the object's own; following the library is the
// document's work (sonark_doc_test), never a side effect of formatting.
TEST_F(StrengthTextTest, FormattingLeavesObjectAndCurveAsTheyAre)
{
    // Changing and then removing the library curve leaves the texts unchanged: the object keeps
    // its own curve, coefficient 0.01, and its stored 400.
    owner.curves[0].coef[2] = 0.005;
    EXPECT_EQ(StrengthText(list, index, true, true), u"40.0 MPa");
    owner.curves.clear();
    EXPECT_EQ(StrengthText(list, index, true, true), u"40.0 MPa");
    EXPECT_EQ(CurveText(list, index, true, true), u"C1");
    EXPECT_EQ(list.At(index).curve.coef[2], 0.01);
    EXPECT_EQ(list.At(index).compressiveStrength, 400u);
}

TEST_F(StrengthTextTest, NoValueForSurfaceAndCrack)
{
    for (const std::uint8_t type : {mtSurface, mtCrack}) {
        // Surface and crack readings show the no-value text even though a strength is stored.
        list.GetObject(index)->measurementType = type;
        EXPECT_EQ(StrengthText(list, index, true, true), u"--");
    }
}

TEST(SettingCodes, ProbeFrequencyDependsOnSoftwareVersionForCodes7And8)
{
    struct Case {
        int code;
        const char16_t* version;
        const char16_t* text;
        int hz;
    };
    // Code 7 is 500 kHz at 1.2.4 and with an empty version, and 250 kHz at 1.2.5. Code 8 has no
    // frequency at 1.2.4 and is 500 kHz at 2.0.0. Unknown codes give an empty text and -1 Hz.
    const Case cases[] = {
        {0, u"1.0.0", u"24 kHz", 24000}, {6, u"1.0.0", u"220 kHz", 220000},
        {7, u"1.2.4", u"500 kHz", 500000}, {7, u"1.2.5", u"250 kHz", 250000},
        {7, u"", u"500 kHz", 500000},      {8, u"1.2.4", u"", -1},
        {8, u"2.0.0", u"500 kHz", 500000},  {9, u"2.0.0", u"", -1},
        {-1, u"2.0.0", u"", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProbeFrequencyCodeText(c.code, true, c.version), c.text) << c.code;
        EXPECT_EQ(ProbeFrequencyHz(c.code, c.version), c.hz) << c.code;
    }
}

TEST(SettingCodes, GainCodesOfBothInstrumentFamilies)
{
    // Both families map onto the same gain texts, through codes 0 to 3 and 5 to 15; codes 4 and 16
    // are unmapped and give an empty text.
    const std::pair<int, const char16_t*> cases[] = {
        {0, u"1x"}, {5, u"1x"}, {6, u"2x"}, {7, u"5x"}, {1, u"10x"}, {8, u"10x"}, {9, u"20x"}, {10, u"50x"},
        {2, u"100x"}, {11, u"100x"}, {12, u"200x"}, {13, u"500x"}, {14, u"1000x"}, {3, u"auto"}, {15, u"auto"},
        {4, u""}, {16, u""},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(GainCodeText(code, true), text) << code;
    // Without the unit the x is dropped, but auto stays a word.
    EXPECT_EQ(GainCodeText(14, false), u"1000");
    EXPECT_EQ(GainCodeText(15, false), u"auto");
}

TEST_F(ObjectTextTest, ProbeFrequencyOfAnObject)
{
    // Code 8 at 1.3.0 gives 500 kHz; the index after the last object gives -1.
    const int index = Add([](TObject& o) { o.probeFrequency = 8; o.softwareVersion = u"1.3.0"; });
    EXPECT_EQ(ProbeFrequencyHz(list, index), 500000);
    EXPECT_EQ(ProbeFrequencyHz(list, index + 1), -1);
}

TEST_F(ObjectTextTest, BeyondTheEndIsEmptyAndNegativeIndexThrows)
{
    // With one object, indices 1 and 5 are past the end and give empty text, while -1 throws
    // invalid_argument.
    Add([](TObject&) {});
    EXPECT_EQ(StrengthText(list, 1, true, true), u"");
    EXPECT_EQ(Time1Text(list, 5, true, true), u"");
    EXPECT_EQ(MeasurementTypeText(list, 1, true, true), u"");
    EXPECT_THROW(VelocityText(list, -1, true, true), std::invalid_argument);
}

}  // namespace
