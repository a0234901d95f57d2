/*
 * Writes the export text of one object at a time into a CTextBuffer: an optional header block, the
 * column headings and rule, one data line and, when asked for, the scaled waveform samples. The
 * constructor fixes the columns and builds the headings text once; Append then chooses between
 * header and no header, writes the data line and adds the samples. Texts of setting codes are
 * cached in short CCodeTexts lists, filled at first use. Numbers are written straight into room
 * the buffer reserves (Reserve, write, SetEnd), with no temporary strings.
 */
#include "export/CsvObjectText.h"

#include <algorithm>

#include "base/DateTime.h"
#include "curves/ConvCurve.h"
#include "data/Grading.h"
#include "data/ObjectFields.h"
#include "data/ObjectText.h"
#include "data/SettingCodes.h"
#include "data/SonarkData.h"
#include "data/WaveformAnalysis.h"
#include "export/CsvText.h"
#include "export/FixedText.h"

namespace {

// The field end is a blank then a tab, used between values and after the data line when samples
// continue on it.
constexpr std::u16string_view kField = u" \t";
// With a header per object the line is broken once, before sample 10000, so the first 10000
// samples share one line and every later sample shares the next.
constexpr std::size_t kSamplesPerLine = 10000;
// Samples written per reservation of room.
constexpr std::size_t kSampleBlock = 64;
// The most a sample takes: its number and "  \t" ("%0.1f %s" with the field end).
constexpr std::size_t kSampleRoom = FixedText::kMaxChars + 3;

// The optional grade column: its heading and its dashes after the last column.
constexpr char16_t kGradeHeading[] = u"\tGrade             ";
// The rule under the grade heading is as wide as the heading's 18 characters after its tab.
constexpr int kGradeDashes = 18;

// The extended heading is used only where the field has one with text; otherwise the plain CSV
// heading stands.
const SCsvHeading& CsvHeading(NObjectField field, bool extended)
{
    const SObjectField& f = FieldOf(field);
    return extended && !f.csvExtended.text.empty() ? f.csvExtended : f.csv;
}

// The headings line, with the grade column before its line end when asked
// for, and the rule of dashes under it.
std::u16string Headings(const std::vector<NObjectField>& columns, bool extended, bool grade)
{
    // Both lines start with four blanks; columns are tab-joined with none before the first, and
    // the grade heading brings its own leading tab.
    std::u16string names = u"    ";
    std::u16string rule = u"    ";
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const SCsvHeading& heading = CsvHeading(columns[c], extended);
        if (c > 0) {
            names += u'\t';
            rule += u'\t';
        }
        names += heading.text;
        rule.append(static_cast<std::size_t>(heading.dashes), u'-');
    }
    if (grade) {
        names += kGradeHeading;
        rule += u'\t' + std::u16string(kGradeDashes, u'-');
    }
    return names + u"\r\n" + rule + u"\r\n";
}

// Room for the widest number is reserved, the digits are written into it and SetEnd moves the end
// just past them; nothing may be appended between Reserve and SetEnd.
template <int Decimals>
void AppendNumber(CTextBuffer& out, double value)
{
    out.SetEnd(FixedText::WriteFixed<Decimals>(out.Reserve(FixedText::kMaxChars), value));
}

void AppendInt(CTextBuffer& out, std::int64_t value)
{
    out.SetEnd(FixedText::WriteInt(out.Reserve(FixedText::kMaxChars), value));
}

// "d.m.yyyy  h:m:s" of the local time, then blanks.
void AppendDate(CTextBuffer& out, std::int64_t seconds)
{
    const DateTime::SFields f = DateTime::ToLocalFields(seconds);
    // One reservation covers all six numbers and their separators, so the pointer is advanced by
    // hand and closed with a single SetEnd.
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
}

}  // namespace

// The columns and the headings text are fixed here for the object's lifetime; a non-null grading
// adds the grade heading and its rule.
CCsvObjectText::CCsvObjectText(const CSonarkData& list, bool extended, bool multiHeader, bool curveData,
                               const TGradingTable* grading)
    : list_(list),
      multiHeader_(multiHeader),
      curveData_(curveData),
      grading_(grading),
      columns_(ViewColumns(NFieldView::csv, extended)),
      headings_(Headings(columns_, extended, grading != nullptr))
{
}

void CCsvObjectText::Append(CTextBuffer& out, int index, bool first)
{
    const TObject& o = list_.At(index);
    // Samples are written only when curve data is asked for and the object has a waveform; an
    // empty waveform gets neither samples nor curve header lines.
    const bool samples = curveData_ && !o.waveform.empty();
    if (multiHeader_ || first) AppendHeader(out, o);
    AppendDataLine(out, index, o);
    // With one header for the whole text the samples go on the data line itself after a field end;
    // otherwise the data line ends here.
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
        // The rate is in kHz and the interval in µs: 250 kHz gives 1000.0 / 250 = 4.0; a rate of
        // zero writes 0.0 instead of dividing by it.
        const double interval = o.samplingRate ? 1000.0 / o.samplingRate : 0.0;
        out.Append(u"    Curve Data Sampling Interval (x-axis): \t ");
        AppendNumber<1>(out, interval);
        out.Append(u" \t µs \t(");
        out.SetEnd(FixedText::WriteInt(out.Reserve(FixedText::kMaxChars), o.samplingRate));
        out.Append(u"kHz)\r\n    Curve Data Range (y-axis): \t -100.0%...0%...+100:0%\r\n");
    } else {
        // Without samples a blank line takes the place of the two curve lines before the headings.
        out.Append(u"\r\n");
    }
    out.Append(headings_);
}

// The values as the grid's texts give them in metric units without units
// (data/ObjectText), separated by the field end.
void CCsvObjectText::AppendDataLine(CTextBuffer& out, int index, const TObject& o)
{
    // Values are joined by the field end, with none before the first and none after the last.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) out.Append(kField);
        AppendValue(out, columns_[c], index, o);
    }
    if (grading_) {
        out.Append(kField);
        out.Append(Grading::GradeName(*grading_, o));
    }
}

// The fields an export writes for every object are written in place; any
// other takes its value text.
void CCsvObjectText::AppendValue(CTextBuffer& out, NObjectField field, int index, const TObject& o)
{
    using F = NObjectField;
    switch (field) {
    // The object ID is followed by a blank, hence one more character reserved than for a plain
    // number.
    case F::objectId: {
        char16_t* p = FixedText::WriteUnsigned(out.Reserve(FixedText::kMaxChars + 1), o.objectId);
        *p++ = u' ';
        out.SetEnd(p);
        return;
    }
    case F::name: out.Append(o.name); return;
    case F::dateTime: AppendDate(out, o.dateTime); return;
    case F::measurementType: out.Append(MeasurementType(index, o)); return;
    case F::velocity: AppendNumber<0>(out, list_.GetVelocity(index, true)); return;
    case F::time1: AppendNumber<1>(out, list_.GetTime1Us(index)); return;
    case F::time2: AppendNumber<1>(out, list_.GetTime2Us(index)); return;
    case F::distance: AppendNumber<3>(out, list_.GetDistance(index, true)); return;
    case F::crackDepth: AppendNumber<3>(out, list_.GetCrackDepth(index, true)); return;
    // The stored value is in hundredths: 250 is written as 2.50.
    case F::correctionFactor: AppendNumber<2>(out, o.correctionFactor / 100.0); return;
    // The stored value is in tenths: 215 is written as 21.5.
    case F::temperature: AppendNumber<1>(out, o.temperature / 10.0); return;
    case F::compressiveStrength:
        // No strength is written when the measurement type has none or no curve is set; the
        // no-value text stands instead.
        if (HasNoStrength(o.measurementType) || o.curve.type == ctNone) out.Append(kNoValueText);
        else AppendNumber<1>(out, list_.GetStrength(index, true, 4));
        return;
    case F::curve: out.Append(o.curve.type == ctNone ? kNoValueText : std::u16string_view(o.curve.name)); return;
    case F::reboundValue:
        // The rebound value only means something for a SONREB curve.
        if (HasNoStrength(o.measurementType) || o.curve.type != ctSonReb) out.Append(kNoValueText);
        else AppendNumber<1>(out, o.reboundValue / 10.0);
        return;
    case F::gain:
        // An automatic gain writes the gain actually used; a fixed one writes its code's cached
        // text.
        if (IsGainAuto(o.gain)) AppendInt(out, o.actualGain);
        else out.Append(GainCode(o));
        return;
    case F::pulseAmplitude:
        if (o.pulseAmplitude == kAmplitudeAuto) AppendInt(out, o.actualAmplitude);
        else out.Append(AmplitudeCode(o));
        return;
    case F::probeFrequency: out.Append(ProbeFrequency(o)); return;
    case F::calibrationTime: AppendNumber<1>(out, o.calibrationTime / 100.0); return;
    case F::calibrationOffset: AppendNumber<1>(out, o.calibrationOffset / 100.0); return;
    case F::density: AppendNumber<1>(out, o.density); return;
    case F::velocity2: AppendNumber<0>(out, o.velocity2 * LengthFactor(o, true)); return;
    case F::poissonsRatio: AppendNumber<2>(out, o.poissonsRatio); return;
    case F::eModulus: AppendNumber<2>(out, o.eModulus); return;
    default: break;
    }
    // A field not handled above takes its field's text function; a field without one leaves its
    // place empty between the field ends.
    if (const SObjectField::FText text = FieldOf(field).text) out.Append(text(list_, index, true, false));
}

void CCsvObjectText::AppendSamples(CTextBuffer& out, int index, const TObject& o) const
{
    if (multiHeader_) out.Append(u"Curve Data\r\n");
    // Samples are mapped so the zero level reads 0 and a sample one zero level above it reads 100:
    // zero 2048 and sample 3072 give 100/2048 × 1024 = 50.0. A zero level of 0 makes every sample
    // 0.0.
    const double zero = ZeroLevel(list_, index);
    double scale = zero != 0 ? 100.0 / zero : 0.0;
    // The sign is flipped when IsFirstArrivalRising reports false for the sample at the measured
    // first arrival.
    if (!IsFirstArrivalRising(list_, index, CsvText::FirstArrivalSample(list_, index))) scale = -scale;
    // A local iterator: the writes through `p` could otherwise alias the
    // waveform's own pointer and reload it for every sample.
    auto sample = std::begin(o.waveform);
    const std::size_t count = o.waveform.size();
    // Samples go out in blocks of 64, each with one reservation; a block never crosses sample
    // 10000, so the single line break falls exactly there.
    for (std::size_t k = 0; k < count;) {
        if (multiHeader_ && k == kSamplesPerLine) out.Append(u"\r\n");
        std::size_t end = std::min(count, k + kSampleBlock);
        if (multiHeader_ && k < kSamplesPerLine) end = std::min(end, kSamplesPerLine);
        char16_t* p = out.Reserve((end - k) * kSampleRoom);
        for (; k < end; ++k, ++sample) {
            const double value = scale * (*sample - zero) + 0.0;  // + 0.0: no "-0.0" on the zero line
            p = FixedText::WriteFixed<1>(p, value);
            // Each sample ends with two blanks and a tab, the three characters kSampleRoom adds to
            // a number's width.
            p[0] = u' ';
            p[1] = u' ';
            p[2] = u'\t';
            p += 3;
        }
        out.SetEnd(p);
    }
    out.Append(u"\r\n");
}

// The text is made from the first object met with this measurement type and reused for every later
// object with the same code.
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
    // The frequency texts are dropped whenever the software version differs from the previous
    // object's, so objects alternating between versions rebuild them each time.
    if (o.softwareVersion != frequencyVersion_) {
        frequencies_.Clear();
        frequencyVersion_ = o.softwareVersion;
    }
    return frequencies_.Get(o.probeFrequency,
                            [&] { return ProbeFrequencyCodeText(o.probeFrequency, false, o.softwareVersion); });
}
