#include "export/CsvObjectText.h"

#include <algorithm>

#include "base/DateTime.h"
#include "curves/ConvCurve.h"
#include "data/Grading.h"
#include "data/ObjectText.h"
#include "data/SettingCodes.h"
#include "data/SonarkData.h"
#include "data/WaveformAnalysis.h"
#include "export/CsvText.h"
#include "export/FixedText.h"

namespace {

constexpr std::u16string_view kField = u" \t";
constexpr std::u16string_view kNoValue = u"--";
constexpr std::size_t kSamplesPerLine = 10000;
// Samples written per reservation of room.
constexpr std::size_t kSampleBlock = 64;
// The most a sample takes: its number and "  \t" ("%0.1f %s" with the field end).
constexpr std::size_t kSampleRoom = FixedText::kMaxChars + 3;
// A number field: the number and the field end.
constexpr std::size_t kNumberRoom = FixedText::kMaxChars + kField.size();

constexpr char16_t kBasicHeadings[] =
    u"    ID                \tName              \tDate & Time       \tMeasurement Type  \tVelocity [m/s]    "
    u"\tTime 1 [µs]       \tTime 2 [µs]       \t Distance [m]     \tCrack Depth [m]   \tCorrection Factor "
    u"\tGain           \tAmplitude [V]     \tFrequency [kHz]     \tCalibration Time [µs] "
    u"\tCalibration Time Offset [µs] \tDensity [kg/m3] \tVelocity 2 [m/s] \tPoisson's Ratio \tE-Modulus [MPa] \r\n";
constexpr char16_t kExtendedHeadings[] =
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

// The headings line, with the grade column before its line end when asked
// for, and the rule of dashes under it.
std::u16string Headings(bool extended, bool grade)
{
    std::u16string line = extended ? kExtendedHeadings : kBasicHeadings;
    if (grade) line.insert(line.size() - 2, kGradeHeading);
    return line + (extended ? DashLine(kExtendedDashes, grade) : DashLine(kBasicDashes, grade));
}

template <int Decimals>
void AppendNumber(CTextBuffer& out, double value)
{
    out.SetEnd(FixedText::WriteFixed<Decimals>(out.Reserve(FixedText::kMaxChars), value));
}

// A number and the field end.
template <int Decimals>
void AppendField(CTextBuffer& out, double value)
{
    char16_t* p = FixedText::WriteFixed<Decimals>(out.Reserve(kNumberRoom), value);
    *p++ = kField[0];
    *p++ = kField[1];
    out.SetEnd(p);
}

void AppendIntField(CTextBuffer& out, std::int64_t value)
{
    char16_t* p = FixedText::WriteInt(out.Reserve(kNumberRoom), value);
    *p++ = kField[0];
    *p++ = kField[1];
    out.SetEnd(p);
}

void AppendTextField(CTextBuffer& out, std::u16string_view text)
{
    out.Append(text);
    out.Append(kField);
}

// "d.m.yyyy  h:m:s" of the local time, then blanks and the field end.
void AppendDateField(CTextBuffer& out, std::int64_t seconds)
{
    const DateTime::SFields f = DateTime::ToLocalFields(seconds);
    char16_t* p = out.Reserve(6 * 21 + 32);
    p = FixedText::WriteInt(p, f.day);
    *p++ = u'.';
    p = FixedText::WriteInt(p, f.month);
    *p++ = u'.';
    p = FixedText::WriteInt(p, f.year);
    *p++ = u' ';
    *p++ = u' ';
    p = FixedText::WriteInt(p, f.hour);
    *p++ = u':';
    p = FixedText::WriteInt(p, f.minute);
    *p++ = u':';
    p = FixedText::WriteInt(p, f.second);
    out.SetEnd(p);
    out.Append(u"                    ");
    out.Append(kField);
}

}  // namespace

CCsvObjectText::CCsvObjectText(const CSonarkData& list, bool extended, bool multiHeader, bool curveData,
                               const TGradingTable* grading)
    : list_(list),
      extended_(extended),
      multiHeader_(multiHeader),
      curveData_(curveData),
      grading_(grading),
      headings_(Headings(extended, grading != nullptr))
{
}

void CCsvObjectText::Append(CTextBuffer& out, int index, bool first)
{
    const TObject& o = list_.At(index);
    const bool samples = curveData_ && !o.waveform.empty();
    if (multiHeader_ || first) AppendHeader(out, o);
    AppendDataLine(out, index, o);
    out.Append(!multiHeader_ && samples ? kField : u"\r\n");
    if (samples) AppendSamples(out, index, o);
}

void CCsvObjectText::AppendHeader(CTextBuffer& out, const TObject& o) const
{
    out.Append(u"SonarkLab Data File Version       \t\t\t'");
    out.Append(o.version.ToString(4));
    out.Append(u"'\r\n\r\nInstrument Data\r\n    Name                            \t\t\t");
    out.Append(o.deviceName);
    out.Append(u"\r\n    Serial Number                   \t\t\t");
    out.Append(o.serialNumber);
    out.Append(u"\r\n    Software Version                \t\t\t'");
    out.Append(o.softwareVersion);
    out.Append(u"'\r\n    Hardware Revision               \t\t\t'");
    out.Append(o.hardwareRevision);
    out.Append(u"'\r\n    Signature                       \t\t\t'");
    out.Append(o.signature);
    out.Append(u"'\r\n\r\nComment\r\n    \"");
    out.Append(o.comment);
    out.Append(u"\"\r\n\r\nMeasurement Data\r\n");
    if (curveData_ && !o.waveform.empty()) {
        const double interval = o.samplingRate ? 1000.0 / o.samplingRate : 0.0;
        out.Append(u"    Curve Data Sampling Interval (x-axis): \t ");
        AppendNumber<1>(out, interval);
        out.Append(u" \t µs \t(");
        out.SetEnd(FixedText::WriteInt(out.Reserve(FixedText::kMaxChars), o.samplingRate));
        out.Append(u"kHz)\r\n    Curve Data Range (y-axis): \t -100.0%...0%...+100:0%\r\n");
    } else {
        out.Append(u"\r\n");
    }
    out.Append(headings_);
}

// The values as the grid's texts give them in metric units without units
// (data/ObjectText), written in place.
void CCsvObjectText::AppendDataLine(CTextBuffer& out, int index, const TObject& o)
{
    char16_t* p = FixedText::WriteUnsigned(out.Reserve(kNumberRoom + 1), o.objectId);
    *p++ = u' ';
    out.SetEnd(p);
    out.Append(kField);
    AppendTextField(out, o.name);
    AppendDateField(out, o.dateTime);
    AppendTextField(out, MeasurementType(index, o));
    AppendField<0>(out, list_.GetVelocity(index, true));
    AppendField<1>(out, list_.GetTime1Us(index));
    AppendField<1>(out, list_.GetTime2Us(index));
    AppendField<3>(out, list_.GetDistance(index, true));
    AppendField<3>(out, list_.GetCrackDepth(index, true));
    AppendField<2>(out, o.correctionFactor / 100.0);
    if (extended_) {
        const bool noStrength = HasNoStrength(o.measurementType);
        AppendField<1>(out, o.temperature / 10.0);
        if (noStrength || o.curve.type == ctNone) AppendTextField(out, kNoValue);
        else AppendField<1>(out, list_.GetStrength(index, true, 4));
        AppendTextField(out, o.curve.type == ctNone ? std::u16string_view(kNoValue) : o.curve.name);
        // The rebound value only means something for a SONREB curve.
        if (noStrength || o.curve.type != ctSonReb) AppendTextField(out, kNoValue);
        else AppendField<1>(out, o.reboundValue / 10.0);
    }
    if (IsGainAuto(o.gain)) AppendIntField(out, o.actualGain);
    else AppendTextField(out, GainCode(o));
    if (o.pulseAmplitude == kAmplitudeAuto) AppendIntField(out, o.actualAmplitude);
    else AppendTextField(out, AmplitudeCode(o));
    AppendTextField(out, ProbeFrequency(o));
    AppendField<1>(out, o.calibrationTime / 100.0);
    AppendField<1>(out, o.calibrationOffset / 100.0);
    AppendField<1>(out, o.density);
    AppendField<0>(out, o.velocity2 * LengthFactor(o, true));
    AppendField<2>(out, o.poissonsRatio);
    AppendNumber<2>(out, o.eModulus);
    if (grading_) {
        out.Append(kField);
        out.Append(Grading::GradeName(*grading_, o));
    }
}

void CCsvObjectText::AppendSamples(CTextBuffer& out, int index, const TObject& o) const
{
    if (multiHeader_) out.Append(u"Curve Data\r\n");
    const double zero = ZeroLevel(list_, index);
    double scale = zero != 0 ? 100.0 / zero : 0.0;
    if (!IsFirstArrivalRising(list_, index, CsvText::FirstArrivalSample(list_, index))) scale = -scale;
    // A local iterator: the writes through `p` could otherwise alias the
    // waveform's own pointer and reload it for every sample.
    auto sample = std::begin(o.waveform);
    const std::size_t count = o.waveform.size();
    for (std::size_t k = 0; k < count;) {
        if (multiHeader_ && k == kSamplesPerLine) out.Append(u"\r\n");
        std::size_t end = std::min(count, k + kSampleBlock);
        if (multiHeader_ && k < kSamplesPerLine) end = std::min(end, kSamplesPerLine);
        char16_t* p = out.Reserve((end - k) * kSampleRoom);
        for (; k < end; ++k, ++sample) {
            const double value = scale * (*sample - zero) + 0.0;  // + 0.0: no "-0.0" on the zero line
            p = FixedText::WriteFixed<1>(p, value);
            p[0] = u' ';
            p[1] = u' ';
            p[2] = u'\t';
            p += 3;
        }
        out.SetEnd(p);
    }
    out.Append(u"\r\n");
}

const std::u16string& CCsvObjectText::MeasurementType(int index, const TObject& o)
{
    return types_.Get(o.measurementType, [&] { return MeasurementTypeText(list_, index, true, false); });
}

const std::u16string& CCsvObjectText::GainCode(const TObject& o)
{
    return gains_.Get(o.gain, [&] { return GainCodeText(o.gain, false); });
}

// A code without a text leaves the field empty.
const std::u16string& CCsvObjectText::AmplitudeCode(const TObject& o)
{
    return amplitudes_.Get(o.pulseAmplitude,
                           [&] { return PulseAmplitudeCodeText(o.pulseAmplitude, false).value_or(std::u16string()); });
}

// The codes' meaning changed with the instrument's software version.
const std::u16string& CCsvObjectText::ProbeFrequency(const TObject& o)
{
    if (o.softwareVersion != frequencyVersion_) {
        frequencies_.Clear();
        frequencyVersion_ = o.softwareVersion;
    }
    return frequencies_.Get(o.probeFrequency,
                            [&] { return ProbeFrequencyCodeText(o.probeFrequency, false, o.softwareVersion); });
}
