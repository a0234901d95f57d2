#include "export/CsvText.h"

#include <algorithm>
#include <cmath>

#include "base/DateTime.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/ObjectText.h"
#include "data/SonarkData.h"
#include "data/WaveformAnalysis.h"
#include "export/FixedText.h"

namespace CsvText {
namespace {

constexpr char16_t kField[] = u" \t";
constexpr std::size_t kSamplesPerLine = 10000;
constexpr char16_t kSampleTail[] = u"  \t";  // "%0.1f %s" with the field end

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
constexpr int kBasicDashes[] = {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 15, 18, 20, 22, 29, 16, 17, 16, 16};
constexpr int kExtendedDashes[] = {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 26, 28,
                                   18, 15, 9,  18, 20, 22, 29, 16, 17, 16, 16};

// The optional grade column: its heading and its dashes after the last column.
constexpr char16_t kGradeHeading[] = u"\tGrade             ";
constexpr int kGradeDashes = 18;

template <std::size_t N>
std::u16string DashLine(const int (&widths)[N], bool grade)
{
    std::u16string line = u"    ";
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) line += u'\t';
        line.append(static_cast<std::size_t>(widths[i]), u'-');
    }
    if (grade) line += u'\t' + std::u16string(kGradeDashes, u'-');
    return line + u"\r\n";
}

// The headings line, with the grade column before its line end when asked for.
std::u16string Headings(bool extended, bool grade)
{
    std::u16string line = extended ? kExtendedHeadings : kBasicHeadings;
    if (grade) line.insert(line.size() - 2, kGradeHeading);
    return line;
}

bool HasSamples(const TObject& o)
{
    return !o.waveform.empty();
}

void AppendHeader(std::u16string& out, const CSonarkData& list, int index, bool extended, bool curveData, bool grade)
{
    const TObject& o = list.At(index);
    out += u"SonarkLab Data File Version       \t\t\t'" + o.version.ToString(4) + u"'\r\n\r\n";
    out += u"Instrument Data\r\n";
    out += u"    Name                            \t\t\t" + o.deviceName + u"\r\n";
    out += u"    Serial Number                   \t\t\t" + o.serialNumber + u"\r\n";
    out += u"    Software Version                \t\t\t'" + o.softwareVersion + u"'\r\n";
    out += u"    Hardware Revision               \t\t\t'" + o.hardwareRevision + u"'\r\n";
    out += u"    Signature                       \t\t\t'" + o.signature + u"'\r\n\r\n";
    out += u"Comment\r\n    \"" + o.comment + u"\"\r\n\r\n";
    out += u"Measurement Data\r\n";
    if (curveData && HasSamples(o)) {
        const double interval = o.samplingRate ? 1000.0 / o.samplingRate : 0.0;
        out += Text::Format(u"    Curve Data Sampling Interval (x-axis): \t %0.1f \t µs \t(%dkHz)\r\n",
                            {interval, static_cast<int>(o.samplingRate)});
        out += u"    Curve Data Range (y-axis): \t -100.0%...0%...+100:0%\r\n";
    } else {
        out += u"\r\n";
    }
    out += Headings(extended, grade);
    out += extended ? DashLine(kExtendedDashes, grade) : DashLine(kBasicDashes, grade);
}

std::u16string DateField(std::int64_t seconds)
{
    const DateTime::SFields f = DateTime::ToLocalFields(seconds);
    return Text::Format(u"%d.%d.%d  %d:%d:%d                    %s",
                        {f.day, f.month, f.year, f.hour, f.minute, f.second, kField});
}

void AppendDataLine(std::u16string& out, const CSonarkData& list, int i, bool extended, const TGradingTable* grading)
{
    const TObject& o = list.At(i);
    out += Text::Format(u"%d %s", {static_cast<unsigned>(o.objectId), kField});
    out += o.name + kField;
    out += DateField(o.dateTime);
    using Formatter = std::u16string (*)(const CSonarkData&, int, bool, bool);
    const auto field = [&](Formatter f) { out += f(list, i, true, false) + kField; };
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
    out += EModulusText(list, i, true, false);
    if (grading) out += kField + Grading::GradeName(*grading, o);
}

void AppendSamples(std::u16string& out, const CSonarkData& list, int i, bool multiHeader)
{
    const TObject& o = list.At(i);
    if (multiHeader) out += u"Curve Data\r\n";
    out.reserve(out.size() + o.waveform.size() * 9 + 4);
    const SWaveformLevels levels = AnalyzeWaveform(list, i);
    const double zero = levels.zeroLevel;
    double scale = zero != 0 ? 100.0 / zero : 0.0;
    if (!IsFirstArrivalRising(list, i, FirstArrivalSample(list, i))) scale = -scale;
    for (std::size_t k = 0; k < o.waveform.size(); ++k) {
        if (multiHeader && k == kSamplesPerLine) out += u"\r\n";
        const double value = scale * (o.waveform[k] - zero) + 0.0;  // + 0.0: no "-0.0" on the zero line
        FixedText::AppendFixed1(out, value);
        out += kSampleTail;
    }
    out += u"\r\n";
}

}  // namespace

int FirstArrivalSample(const CSonarkData& list, int index)
{
    const TObject& o = list.At(index);
    if (o.samplingRate == 0) return 0;
    const double dt = 1000.0 / o.samplingRate;
    const double preTrigger = std::abs(o.calibrationOffset / 100.0);
    return static_cast<int>((o.measuredTime1 / 100.0 + preTrigger) / dt);
}

void AppendObject(std::u16string& out, const CSonarkData& list, int index, bool extended, bool multiHeader,
                  bool curveData, bool first, const TGradingTable* grading)
{
    if (multiHeader || first) AppendHeader(out, list, index, extended, curveData, grading != nullptr);
    AppendDataLine(out, list, index, extended, grading);
    const bool samples = curveData && HasSamples(list.At(index));
    out += !multiHeader && samples ? kField : u"\r\n";
    if (samples) AppendSamples(out, list, index, multiHeader);
}

const std::u16string& Separator()
{
    static const std::u16string separator = [] {
        std::u16string s = u"\r\n\r\n\r\n";
        for (int k = 0; k < 3; ++k) s += std::u16string(143, u'-') + u"\r\n";
        return s + u"\r\n\r\n";
    }();
    return separator;
}

std::u16string RawSamplesLine(const CSonarkData& list, int index)
{
    std::u16string line;
    for (std::uint16_t s : list.At(index).waveform) {
        FixedText::AppendInt(line, s);
        line += u'\t';
    }
    return line + u"\r\n";
}

std::u16string SamplesTable(const CSonarkData& list, const std::vector<int>& indexes)
{
    std::u16string out = u"Object ID: ";
    std::size_t longest = 0;
    for (int i : indexes) {
        out += Text::Format(u" %s %d", {kField, static_cast<unsigned>(list.At(i).objectId)});
        longest = std::max(longest, list.At(i).waveform.size());
    }
    out += u"\r\n----------------------\r\n";
    for (std::size_t j = 0; j < longest; ++j) {
        for (int i : indexes) {
            const auto& w = list.At(i).waveform;
            out += j < w.size() ? Text::Format(u" %s %d", {kField, static_cast<int>(w[j])}) : u"  \t ";
        }
        out += u"\r\n";
    }
    return out;
}

}  // namespace CsvText
