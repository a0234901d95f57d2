#include "data/ObjectText.h"

#include <iterator>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "data/SettingCodes.h"
#include "data/SonarkData.h"
#include "resources/StringTable.h"

namespace {

constexpr std::u16string_view kNoValue = u"--";
constexpr std::u16string_view kMicroseconds = u"µs";

// The unit after one blank, or nothing when not wanted or when there is no unit.
std::u16string UnitSuffix(bool withUnit, std::u16string_view unit)
{
    std::u16string suffix;
    if (!withUnit || unit.empty()) return suffix;
    suffix.reserve(unit.size() + 1);
    suffix.push_back(u' ');
    suffix.append(unit);
    return suffix;
}

std::u16string ValueText(std::u16string_view format, double value, bool withUnit, std::u16string_view unit)
{
    return Text::Format(format, {value, UnitSuffix(withUnit, unit)});
}

// Metric output is always in metres; otherwise the object's own system.
std::u16string LengthUnit(const TObject& o, bool metric)
{
    return LengthUnitName(metric ? 0 : o.unitSystem);
}

std::u16string VelocityUnit(const TObject& o, bool metric)
{
    return LengthUnit(o, metric) + u"/s";
}

}  // namespace

std::u16string Time1Text(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // The star tells that the user moved Time 1 away from the measured value.
    const std::u16string unit = std::u16string(kMicroseconds) + (o->time1 != o->measuredTime1 ? u"*" : u"");
    return ValueText(u"%0.1f%s", list.GetTime1Us(index), withUnit, unit);
}

std::u16string Time2Text(const CSonarkData& list, int index, bool, bool withUnit)
{
    if (!list.GetObject(index)) return {};
    return ValueText(u"%0.1f%s", list.GetTime2Us(index), withUnit, kMicroseconds);
}

std::u16string VelocityText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.0f%s", list.GetVelocity(index, metric), withUnit, VelocityUnit(*o, metric));
}

std::u16string DistanceText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.3f%s", list.GetDistance(index, metric), withUnit, LengthUnit(*o, metric));
}

std::u16string CrackDepthText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.3f%s", list.GetCrackDepth(index, metric), withUnit, LengthUnit(*o, metric));
}

std::u16string CorrectionFactorText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return Text::Format(u"%0.2f", {o->correctionFactor / 100.0});
}

std::u16string TemperatureText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.1f%s", o->temperature / 10.0, withUnit, u"°C");
}

std::u16string StrengthText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    if (HasNoStrength(o->measurementType) || o->curve.type == ctNone) return std::u16string(kNoValue);
    const int unit = metric ? static_cast<int>(suMPa) : o->strengthUnit;
    return ValueText(u"%0.1f%s", list.GetStrength(index, metric, 4), withUnit, StrengthUnitName(unit));
}

std::u16string CurveText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return o->curve.type == ctNone ? std::u16string(kNoValue) : o->curve.name;
}

std::u16string ReboundText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // The rebound value only means something for a SONREB curve.
    if (HasNoStrength(o->measurementType) || o->curve.type != ctSonReb) return std::u16string(kNoValue);
    return Text::Format(u"%0.1f", {o->reboundValue / 10.0});
}

std::u16string PulseLengthText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return Text::Format(u"%0.1f µs", {o->pulseLength / 10.0});
}

std::u16string CalibrationTimeText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.1f%s", o->calibrationTime / 100.0, withUnit, kMicroseconds);
}

std::u16string CalibrationOffsetText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.1f%s", o->calibrationOffset / 100.0, withUnit, kMicroseconds);
}

std::u16string GainText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    if (IsGainAuto(o->gain)) {
        const std::u16string code = GainCodeText(o->gain, withUnit);
        const int factor = o->actualGain;
        return withUnit ? Text::Format(u"%s (%dx)", {code, factor}) : Text::Format(u"%d", {factor});
    }
    return GainCodeText(o->gain, withUnit);
}

std::u16string AmplitudeText(const CSonarkData& list, int index, bool, bool withUnit, std::u16string_view unchanged)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    const auto code = PulseAmplitudeCodeText(o->pulseAmplitude, withUnit);
    if (!code) return std::u16string(unchanged);
    if (o->pulseAmplitude == kAmplitudeAuto) {
        const int volts = o->actualAmplitude;
        return withUnit ? Text::Format(u"%s (%dV)", {*code, volts}) : Text::Format(u"%d", {volts});
    }
    return *code;
}

std::u16string ProbeFrequencyText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ProbeFrequencyCodeText(o->probeFrequency, withUnit, o->softwareVersion);
}

std::u16string DensityText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return Text::Format(u"%.1f", {o->density});
}

std::u16string Velocity2Text(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.0f%s", o->velocity2 * LengthFactor(*o, metric), withUnit, VelocityUnit(*o, metric));
}

std::u16string PoissonText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return Text::Format(u"%.2f", {o->poissonsRatio});
}

std::u16string EModulusText(const CSonarkData& list, int index, bool metric, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    const double factor = metric ? 1.0 : ConvertStrength(suMPa, o->eModulusUnit);
    return Text::Format(u"%.2f", {o->eModulus * factor});
}

std::u16string MeasurementTypeText(const CSonarkData& list, int index, bool, bool)
{
    static constexpr int kTextIds[] = {40100, 40110, 40102, 40103, 40101, 40111, 40112};
    const TObject* o = list.GetObject(index);
    if (!o || o->measurementType >= std::size(kTextIds)) return {};
    return Strings::Load(kTextIds[o->measurementType]);
}

int ProbeFrequencyHz(const CSonarkData& list, int index)
{
    const TObject* o = list.GetObject(index);
    return o ? ProbeFrequencyHz(o->probeFrequency, o->softwareVersion) : -1;
}
