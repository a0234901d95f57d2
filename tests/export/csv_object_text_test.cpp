// The export's object text, written in place, against the text as it was
// built before: every field through the grid's value texts (data/ObjectText)
// and printf (Text::Format), every sample through "%0.1f". A table of
// objects with awkward values (ties, negative zero, huge values, no number,
// unknown codes, every curve case, long and empty waveforms) goes through
// every combination of the export's switches.
#include "export/CsvObjectText.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/ObjectText.h"
#include "data/SonarkData.h"
#include "data/WaveformAnalysis.h"
#include "export/CsvText.h"
#include "support/FakeDataOwner.h"

namespace {

// ---- The text as it was built before, kept here as the reference ----

constexpr char16_t kField[] = u" \t";

// The heading row of the basic export, with nineteen columns. The extended row adds ambient
// temperature, compressive strength, conversion curve and rebound value.
const char16_t kBasicHeadings[] =
    u"    ID                \tName              \tDate & Time       \tMeasurement Type  \tVelocity [m/s]    "
    u"\tTime 1 [µs]       \tTime 2 [µs]       \t Distance [m]     \tCrack Depth [m]   \tCorrection Factor "
    u"\tGain           \tAmplitude [V]     \tFrequency [kHz]     \tCalibration Time [µs] "
    u"\tCalibration Time Offset [µs] \tDensity [kg/m3] \tVelocity 2 [m/s] \tPoisson's Ratio \tE-Modulus [MPa] \r\n";
const char16_t kExtendedHeadings[] =
    u"    ID                \tName              \tDate & Time       \tMeasurement Type  \tVelocity [m/s]    "
    u"\tTime 1 [µs]       \tTime 2 [µs]       \t Distance [m]     \tCrack Depth [m]   \tCorrection Factor "
    u"\tAmbient Temperature [°C]  \tCompressive Strength [MPa]  \tConversion Curve  \tRebound Value  \tGain     "
    u"\tAmplitude [V]     \tFrequency [kHz]     \tCalibration Time [µs] \tCalibration Time Offset [µs] "
    u"\tDensity [kg/m3] \tVelocity 2 [m/s] \tPoisson's Ratio \tE-Modulus [MPa] \r\n";
// The widths of the dash groups under each heading, in column order: 19 groups for the basic row
// and 23 for the extended row.
constexpr int kBasicDashes[] = {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 15, 18, 20, 22, 29, 16, 17, 16, 16};
constexpr int kExtendedDashes[] = {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 26, 28,
                                   18, 15, 9,  18, 20, 22, 29, 16, 17, 16, 16};

// Four spaces, then one dash group per width joined by tabs, an 18-dash group for the grade column
// if wanted, and CRLF. Widths {2, 3} give "    --\t---\r\n".
template <std::size_t N>
std::u16string DashLine(const int (&widths)[N], bool grade)
{
    std::u16string line = u"    ";
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) line += u'\t';
        line.append(static_cast<std::size_t>(widths[i]), u'-');
    }
    if (grade) line += u'\t' + std::u16string(18, u'-');
    return line + u"\r\n";
}

std::u16string ReferenceHeader(const CSonarkData& list, int index, bool extended, bool curveData, bool grade)
{
    const TObject& o = list.At(index);
    std::u16string out;
    out += u"SonarkLab Data File Version       \t\t\t'" + o.version.ToString(4) + u"'\r\n\r\n";
    out += u"Instrument Data\r\n";
    out += u"    Name                            \t\t\t" + o.deviceName + u"\r\n";
    out += u"    Serial Number                   \t\t\t" + o.serialNumber + u"\r\n";
    out += u"    Software Version                \t\t\t'" + o.softwareVersion + u"'\r\n";
    out += u"    Hardware Revision               \t\t\t'" + o.hardwareRevision + u"'\r\n";
    out += u"    Signature                       \t\t\t'" + o.signature + u"'\r\n\r\n";
    out += u"Comment\r\n    \"" + o.comment + u"\"\r\n\r\n";
    out += u"Measurement Data\r\n";
    // Curve lines appear only when curve data is asked for and there are samples. The interval is
    // 1000 / samplingRate µs, so a rate of 2000 gives 0.5 and a rate of 0 gives 0.0.
    if (curveData && !o.waveform.empty()) {
        const double interval = o.samplingRate ? 1000.0 / o.samplingRate : 0.0;
        out += Text::Format(u"    Curve Data Sampling Interval (x-axis): \t %0.1f \t µs \t(%dkHz)\r\n",
                            {interval, static_cast<int>(o.samplingRate)});
        out += u"    Curve Data Range (y-axis): \t -100.0%...0%...+100:0%\r\n";
    } else {
        out += u"\r\n";
    }
    std::u16string headings = extended ? kExtendedHeadings : kBasicHeadings;
    // The grade heading goes just before the row's closing CRLF, two characters from the end.
    if (grade) headings.insert(headings.size() - 2, u"\tGrade             ");
    return out + headings + (extended ? DashLine(kExtendedDashes, grade) : DashLine(kBasicDashes, grade));
}

std::u16string ReferenceLine(const CSonarkData& list, int i, bool extended, const TGradingTable* grading)
{
    const TObject& o = list.At(i);
    // The local date and time fields are printed without padding, so 09:05:03 appears as 9:5:3.
    const DateTime::SFields f = DateTime::ToLocalFields(o.dateTime);
    std::u16string out = Text::Format(u"%d %s", {static_cast<unsigned>(o.objectId), kField});
    out += o.name + kField;
    out += Text::Format(u"%d.%d.%d  %d:%d:%d                    %s",
                        {f.day, f.month, f.year, f.hour, f.minute, f.second, kField});
    using Formatter = std::u16string (*)(const CSonarkData&, int, bool, bool);
    // Each formatter is called with the same two flags and followed by the " \t" field separator.
    const auto field = [&](Formatter format) { out += format(list, i, true, false) + kField; };
    field(MeasurementTypeText);
    field(VelocityText);
    field(Time1Text);
    field(Time2Text);
    field(DistanceText);
    field(CrackDepthText);
    field(CorrectionFactorText);
    if (extended) {
        field(TemperatureText);
        field(StrengthText);
        field(CurveText);
        field(ReboundText);
    }
    field(GainText);
    out += AmplitudeText(list, i, true, false) + kField;
    field(ProbeFrequencyText);
    field(CalibrationTimeText);
    field(CalibrationOffsetText);
    field(DensityText);
    field(Velocity2Text);
    field(PoissonText);
    // The E-modulus ends the line without a separator. With a grading table, a separator and the
    // grade name follow.
    out += EModulusText(list, i, true, false);
    if (grading) out += kField + Grading::GradeName(*grading, o);
    return out;
}

std::u16string ReferenceSamples(const CSonarkData& list, int i, bool multiHeader)
{
    const TObject& o = list.At(i);
    std::u16string out = multiHeader ? u"Curve Data\r\n" : u"";
    const double zero = AnalyzeWaveform(list, i).zeroLevel;
    // Samples are scaled so that the zero level maps to 0 and twice the zero level to 100. With
    // zero 2048, sample 2100 gives 100 / 2048 * 52 ≈ 2.54, printed 2.5. A zero level of 0 prints
    // every sample as 0.0.
    double scale = zero != 0 ? 100.0 / zero : 0.0;
    // When the first arrival does not rise, the scale is negated, so every sample prints with the
    // opposite sign.
    if (!IsFirstArrivalRising(list, i, CsvText::FirstArrivalSample(list, i))) scale = -scale;
    for (std::size_t k = 0; k < o.waveform.size(); ++k) {
        // With one header per object a line break goes before sample 10000, so 10005 samples fill
        // two lines.
        if (multiHeader && k == 10000) out += u"\r\n";
        // Adding 0.0 turns a -0.0 product into +0.0, so "-0.0" is never printed.
        out += Text::Format(u"%0.1f %s", {scale * (o.waveform[k] - zero) + 0.0, kField});
    }
    return out + u"\r\n";
}

std::u16string Reference(const CSonarkData& list, int index, bool extended, bool multiHeader, bool curveData,
                         bool first, const TGradingTable* grading)
{
    std::u16string out;
    // The header comes with every object when multiHeader is set, otherwise only with the first.
    if (multiHeader || first) out += ReferenceHeader(list, index, extended, curveData, grading != nullptr);
    out += ReferenceLine(list, index, extended, grading);
    const bool samples = curveData && !list.At(index).waveform.empty();
    // With a single header, the samples continue the object's line after a field separator.
    // Otherwise the line ends and the samples follow under their own "Curve Data" line.
    out += !multiHeader && samples ? kField : u"\r\n";
    if (samples) out += ReferenceSamples(list, index, multiHeader);
    return out;
}

// ---- The objects ----

std::unique_ptr<TObject> BaseObject()
{
    // The starting object for every case; each case then changes only the fields it is about.
    auto o = std::make_unique<TObject>();
    o->version = CVersion(2, 1, 0, 0);
    o->deviceName = u"Sonark Lab+";
    o->serialNumber = u"SL-00421";
    o->softwareVersion = u"2.3.1";
    o->hardwareRevision = u"C";
    o->signature = u"09000001";
    o->objectId = 1234;
    o->name = u"Pillar A";
    o->comment = u"north; face";
    o->dateTime = 1700000000;
    o->measurementType = mtDirect;
    o->velocity = 380017;
    o->distance = 150000;
    o->crackDepth = 1234;
    o->time1 = 30005;
    o->measuredTime1 = 30000;
    o->time2 = 41000;
    o->samplingRate = 2000;
    o->calibrationTime = 2540;
    o->calibrationOffset = -120;
    o->gain = 1;
    o->pulseAmplitude = 3;
    o->probeFrequency = 2;
    o->density = 2400.05;
    o->poissonsRatio = 0.2;
    o->eModulus = 35000.125;
    o->velocity2 = 2300.5;
    return o;
}

// Each sample comes from a seed updated by multiply-and-add, keeping its top 12 bits. Every value
// lies in 0 to 4095, and a given seed gives the same wave on every run.
TSamples Wave(std::size_t count, std::uint32_t seed)
{
    TSamples wave(count);
    for (auto& s : wave.Writable()) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<std::uint16_t>(seed >> 20);
    }
    return wave;
}

// A named change applied to a fresh base object; the name labels failures.
struct SCase {
    const char* name;
    std::function<void(TObject&)> change;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const std::vector<SCase>& Cases()
{
    // Built once. The list is filled in this order, so a case's position is its object index: 3 is
    // the unknown codes, 4 the codes without texts, 13 no sampling rate.
    static const std::vector<SCase> cases = {
        {"plain", [](TObject&) {}},
        {"ties and negative zero",
         [](TObject& o) {
             o.density = -0.0;
             o.poissonsRatio = 0.125;  // an exact tie at two decimals
             o.eModulus = -0.004;      // rounds to "-0.00"
             o.velocity2 = 2.5;        // an exact tie at no decimals
             o.temperature = -5;       // -0.5
             o.calibrationOffset = -5;
             o.correctionFactor = 0;
             o.velocity = 5;
             o.time1 = 5;
         }},
        {"huge values and no numbers",
         [](TObject& o) {
             o.objectId = 4294967295u;
             o.velocity = 4294967295u;
             o.correctionFactor = 65535;
             o.distance = 4294967295u;
             o.time1 = o.time2 = 4294967295u;
             o.density = kNaN;
             o.poissonsRatio = -kNaN;
             o.eModulus = 1e300;
             o.velocity2 = -kInf;
         }},
        {"unknown and automatic codes",
         [](TObject& o) {
             o.measurementType = 7;
             o.gain = 3;
             o.actualGain = 250;
             o.pulseAmplitude = 4;
             o.actualAmplitude = 350;
             o.probeFrequency = 8;
             o.softwareVersion = u"1.2.4";  // 8 has no text before 1.2.5
         }},
        {"codes without texts",
         [](TObject& o) {
             o.measurementType = 0;
             o.gain = 4;
             o.pulseAmplitude = 77;
             o.probeFrequency = 200;
         }},
        {"Lab+ codes",
         [](TObject& o) {
             o.measurementType = mtSemiDirect;
             o.gain = 15;
             o.actualGain = 1000;
             o.pulseAmplitude = 255;
             o.probeFrequency = 7;
         }},
        {"SONREB curve",
         [](TObject& o) {
             o.curve.type = ctSonReb;
             o.curve.name = u"Sonreb; C25";
             o.compressiveStrength = 305;
             o.reboundValue = 355;
             o.temperature = 215;
         }},
        {"polynomial curve on a surface measurement",
         [](TObject& o) {
             o.measurementType = mtSurface;
             o.curve.type = ctPolynomial;
             o.curve.name = u"Lin";
             o.compressiveStrength = 305;
         }},
        {"texts",
         [](TObject& o) {
             o.name = u"a;b\t\"c\" µ°";
             o.comment = u"";
             o.deviceName = u"";
             o.unitSystem = 1;  // the export is metric all the same
             o.dateTime = 0;
         }},
        {"samples", [](TObject& o) { o.waveform = Wave(400, 3); }},
        {"one sample at the zero line", [](TObject& o) { o.waveform = {2048}; }},
        {"falling arrival",
         [](TObject& o) {
             o.waveform.assign(40, 2000);
             // Samples 12 to 19 fall by 9 * k below 2000, from 1892 down to 1829.
             for (std::size_t k = 12; k < 20; ++k) o.waveform.Writable()[k] = static_cast<std::uint16_t>(2000 - 9 * k);
             o.measuredTime1 = 600;
             o.calibrationOffset = 0;
             o.zeroLevel = 2000;  // a tie every twentieth step
         }},
        {"more samples than one line takes",
         [](TObject& o) {
             o.waveform = Wave(10005, 5);
             o.samplingRate = 3;  // interval 333.3
         }},
        {"no sampling rate", [](TObject& o) {
             o.waveform = Wave(30, 9);
             // A sampling rate of 0 makes the header's interval 0.0.
             o.samplingRate = 0;
             o.zeroLevel = 0;
         }},
    };
    return cases;
}

class CsvObjectTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        // A fixed time zone makes the local date fields the same on every machine. tzset makes the
        // C library reread TZ, and the old value is kept for TearDown.
        setenv("TZ", "Europe/Zurich", 1);
        tzset();
        // The owner is linked before any object is added. The test switches its extended flag
        // later.
        list.SetOwner(&owner);
        for (const SCase& c : Cases()) {
            auto o = BaseObject();
            c.change(*o);
            list.Append(std::move(o));
        }
    }
    void TearDown() override
    {
        // Restores TZ as it was found, removing it if it was unset.
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

    testsupport::FakeDataOwner owner;
    CSonarkData list;
    std::optional<std::string> savedTz_;
};

TEST_F(CsvObjectTextTest, EveryObjectAndSwitchGivesTheTextAsBefore)
{
    const TGradingTable grading = Grading::DefaultTable();
    for (const bool labPlus : {false, true}) {
        owner.extended = labPlus;  // decides the waveform's zero line
        for (int flags = 0; flags < 32; ++flags) {
            // The five flag bits choose extended, multiHeader, curveData, first and grading. Flags
            // 21 = 1 + 4 + 16 means extended text with curve data and a grade, a single header,
            // and not the first object.
            const bool extended = flags & 1, multiHeader = flags & 2, curveData = flags & 4, first = flags & 8;
            const TGradingTable* table = flags & 16 ? &grading : nullptr;
            for (int i = 0; i < list.GetCount(); ++i) {
                SCOPED_TRACE(std::string(Cases()[static_cast<std::size_t>(i)].name) + ", flags " +
                             std::to_string(flags) + (labPlus ? ", Lab+ data" : ""));
                // Starting from "kept" checks that AppendObject appends without clearing what is
                // already there.
                std::u16string text = u"kept";
                CsvText::AppendObject(text, list, i, extended, multiHeader, curveData, first, table);
                const std::u16string expected = u"kept" + Reference(list, i, extended, multiHeader, curveData,
                                                                    first, table);
                // The first mismatch ends the test; there are 2 * 32 * 14 = 896 comparisons in
                // all.
                ASSERT_EQ(Text::ToUtf8(text), Text::ToUtf8(expected));
            }
        }
    }
}

// One writer for a whole export keeps the texts it made once per code, and
// a change of software version changes the probe codes' meaning.
TEST_F(CsvObjectTextTest, OneWriterForManyObjectsGivesEachItsOwnText)
{
    list.GetObject(3)->probeFrequency = 7;
    list.GetObject(4)->probeFrequency = 7;
    list.GetObject(4)->softwareVersion = u"1.3.0";
    // The writer is built for extended text, a single header and curve data, matching
    // Reference(..., true, false, true, ..., nullptr) below.
    CCsvObjectText writer(list, true, false, true, nullptr);
    CTextBuffer buffer;
    std::u16string expected;
    // The order goes back and forth between objects 3 and 4, which share probe code 7 under
    // different software versions. Text made for a code under one version must not reappear under
    // the other.
    for (const int i : {3, 4, 3, 0, 5, 4, 13, 1}) {
        // Only the first object, written into an empty buffer, gets the header, just as
        // expected.empty() gives the reference.
        writer.Append(buffer, i, buffer.Empty());
        expected += Reference(list, i, true, false, true, expected.empty(), nullptr);
    }
    EXPECT_EQ(Text::ToUtf8(buffer.View()), Text::ToUtf8(expected));
}

TEST(TextBuffer, GrowsKeepingItsTextAndClearsKeepingItsRoom)
{
    CTextBuffer buffer;
    EXPECT_TRUE(buffer.Empty());
    std::u16string expected;
    // Thousands of appends of strings and single chars must keep every earlier character as the
    // buffer grows.
    for (int k = 0; k < 3000; ++k) {
        const std::u16string piece = u"piece " + Text::FromUtf8(std::to_string(k)) + u";";
        buffer.Append(piece);
        buffer.Append(u'|');
        expected += piece + u'|';
    }
    // Reserve hands out writable room, and SetEnd then marks how much of it is text, here one
    // character.
    char16_t* room = buffer.Reserve(100000);
    room[0] = u'!';
    buffer.SetEnd(room + 1);
    EXPECT_EQ(buffer.View(), expected + u'!');
    const char16_t* start = buffer.View().data();
    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    buffer.Append(u"again");
    EXPECT_EQ(buffer.View(), u"again");
    EXPECT_EQ(buffer.View().data(), start) << "cleared, the room is kept";
}

}  // namespace
