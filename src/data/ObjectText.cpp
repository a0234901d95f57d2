/*
 * Turns one object's stored values into display text. Each formatter fetches the object by index
 * and returns empty when the list gives none. It then scales a raw stored integer (tenths,
 * hundredths) or asks the list for a computed value, and formats it with a printf-style picture.
 * UnitText picks the unit from the object's unit system, or metres and MPa when metric is set.
 * ValueText appends that unit after one blank only when withUnit is set. Every formatter has the
 * same four-argument shape, so ColumnText can call any of them through FieldOf(field).text.
 */
#include "data/ObjectText.h"

#include <iterator>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "data/SettingCodes.h"
#include "data/SonarkData.h"
#include "data/TestPoint.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The unit after one blank, or nothing when not wanted or when there is no unit.
std::u16string UnitSuffix(bool withUnit, std::u16string_view unit)
{
    // For example, unit "m" with withUnit gives " m". An empty suffix leaves the number bare,
    // because the picture's %s then prints nothing.
    std::u16string suffix;
    if (!withUnit || unit.empty()) return suffix;
    suffix.reserve(unit.size() + 1);
    suffix.push_back(u' ');
    suffix.append(unit);
    return suffix;
}

std::u16string ValueText(std::u16string_view format, double value, bool withUnit, std::u16string_view unit)
{
    // Every picture passed here has exactly one numeric conversion followed by %s, which takes the
    // suffix.
    return Text::Format(format, {value, UnitSuffix(withUnit, unit)});
}

std::u16string ValueText(std::u16string_view format, double value, bool withUnit, NValueUnit unit, const TObject& o,
                         bool metric = false)
{
    // The unit text is only looked up when it will be shown.
    return ValueText(format, value, withUnit, withUnit ? UnitText(unit, o, metric) : std::u16string());
}

}  // namespace

std::u16string UnitText(NValueUnit unit, const TObject& o, bool metric)
{
    switch (unit) {
    case NValueUnit::microseconds: return u"µs";
    // Metric output is always in metres; otherwise the object's own system.
    case NValueUnit::length: return LengthUnitName(metric ? 0 : o.unitSystem);
    // The "/s" is appended even when the length name is empty.
    case NValueUnit::velocity: return LengthUnitName(metric ? 0 : o.unitSystem) + u"/s";
    case NValueUnit::celsius: return u"°C";
    // In metric mode MPa is forced; otherwise the object's own strength unit code is used.
    case NValueUnit::strength: return StrengthUnitName(metric ? static_cast<int>(suMPa) : o.strengthUnit);
    case NValueUnit::none: break;
    }
    // NValueUnit::none, and any value outside the enum, ends here with an empty text.
    return {};
}

std::u16string ObjectIdText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return Text::Format(u"%d", {o->objectId});
}

std::u16string NameText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    return o ? o->name : std::u16string();
}

std::u16string Time1Text(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // The star tells that the user moved Time 1 away from the measured value.
    const std::u16string star = o->time1 != o->measuredTime1 ? u"*" : u"";
    // The star follows the unit, as in "12.3 µs*". With withUnit false the whole suffix is
    // dropped, star included.
    const std::u16string unit = UnitText(NValueUnit::microseconds, *o, false) + star;
    // Time 1 comes from the list's getter, not from the raw time1 field.
    return ValueText(u"%0.1f%s", list.GetTime1Us(index), withUnit, unit);
}

std::u16string Time2Text(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.1f%s", list.GetTime2Us(index), withUnit, NValueUnit::microseconds, *o);
}

std::u16string VelocityText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // Velocity, distance and crack depth all come from list getters that take metric, so the
    // number and the unit text agree.
    return ValueText(u"%0.0f%s", list.GetVelocity(index, metric), withUnit, NValueUnit::velocity, *o, metric);
}

std::u16string DistanceText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.3f%s", list.GetDistance(index, metric), withUnit, NValueUnit::length, *o, metric);
}

std::u16string CrackDepthText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    return ValueText(u"%0.3f%s", list.GetCrackDepth(index, metric), withUnit, NValueUnit::length, *o, metric);
}

std::u16string CorrectionFactorText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // The factor is stored in hundredths: 105 shows as "1.05". No unit is shown, whatever withUnit
    // says.
    return Text::Format(u"%0.2f", {o->correctionFactor / 100.0});
}

std::u16string TemperatureText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // Temperature is stored in tenths of a degree: 215 shows as "21.5 °C".
    return ValueText(u"%0.1f%s", o->temperature / 10.0, withUnit, NValueUnit::celsius, *o);
}

std::u16string StrengthText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // These checks come before any strength is computed. The "--" is returned whatever withUnit
    // says.
    if (HasNoStrength(o->measurementType) || o->curve.type == ctNone) return std::u16string(kNoValueText);
    return ValueText(u"%0.1f%s", list.GetStrength(index, metric, 4), withUnit, NValueUnit::strength, *o, metric);
}

std::u16string CurveText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // Without a curve the text is "--". Otherwise it is the curve's stored name.
    return o->curve.type == ctNone ? std::u16string(kNoValueText) : o->curve.name;
}

std::u16string ReboundText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // The rebound value only means something for a SONREB curve.
    if (HasNoStrength(o->measurementType) || o->curve.type != ctSonReb) return std::u16string(kNoValueText);
    // The rebound value is stored in tenths: 345 shows as "34.5".
    return Text::Format(u"%0.1f", {o->reboundValue / 10.0});
}

std::u16string PulseLengthText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // The µs is part of the picture itself, so it appears even when withUnit is false.
    return Text::Format(u"%0.1f µs", {o->pulseLength / 10.0});
}

std::u16string CalibrationTimeText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // The time is stored in hundredths: 1234 shows as "12.3 µs" with one decimal.
    return ValueText(u"%0.1f%s", o->calibrationTime / 100.0, withUnit, NValueUnit::microseconds, *o);
}

std::u16string CalibrationOffsetText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // Stored in hundredths like the calibration time.
    return ValueText(u"%0.1f%s", o->calibrationOffset / 100.0, withUnit, NValueUnit::microseconds, *o);
}

std::u16string GainText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // Automatic gain shows both the code's text and the factor that was actually used.
    if (IsGainAuto(o->gain)) {
        const std::u16string code = GainCodeText(o->gain, withUnit);
        const int factor = o->actualGain;
        // With the unit, the code text is followed by the factor, as in "… (4x)". Without the
        // unit, only the factor's number is shown.
        return withUnit ? Text::Format(u"%s (%dx)", {code, factor}) : Text::Format(u"%d", {factor});
    }
    // A fixed gain is shown by its code's text alone.
    return GainCodeText(o->gain, withUnit);
}

std::u16string AmplitudeText(const CSonarkData& list, int index, bool, bool withUnit, std::u16string_view unchanged)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    const auto code = PulseAmplitudeCodeText(o->pulseAmplitude, withUnit);
    // When the code has no text, the caller's text is returned unchanged instead.
    if (!code) return std::u16string(unchanged);
    if (o->pulseAmplitude == kAmplitudeAuto) {
        const int volts = o->actualAmplitude;
        // Same pattern as automatic gain, with the volts that were actually used, as in "…
        // (200V)".
        return withUnit ? Text::Format(u"%s (%dV)", {*code, volts}) : Text::Format(u"%d", {volts});
    }
    return *code;
}

std::u16string AmplitudeText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    // An empty `unchanged` makes a code without a text give an empty result.
    return AmplitudeText(list, index, metric, withUnit, {});
}

std::u16string ProbeFrequencyText(const CSonarkData& list, int index, bool, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // The code is interpreted together with the object's software version.
    return ProbeFrequencyCodeText(o->probeFrequency, withUnit, o->softwareVersion);
}

std::u16string DensityText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // Density has one decimal and never a unit.
    return Text::Format(u"%.1f", {o->density});
}

std::u16string Velocity2Text(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // Unlike VelocityText, this uses the object's stored velocity2 scaled by LengthFactor, not a
    // list getter.
    return ValueText(u"%0.0f%s", o->velocity2 * LengthFactor(*o, metric), withUnit, NValueUnit::velocity, *o, metric);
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
    // The stored value is treated as MPa: metric shows it as it is, otherwise it is converted to
    // the object's E-modulus unit. No unit text is appended.
    const double factor = metric ? 1.0 : ConvertStrength(suMPa, o->eModulusUnit);
    return Text::Format(u"%.2f", {o->eModulus * factor});
}

std::u16string MeasurementTypeName(std::uint8_t type)
{
    // The table is indexed by the type code 0..6, so its order must follow the codes.
    static constexpr int kTextIds[] = {StringId::typeUnknown, StringId::typeDirectDefault, StringId::typeSurface,
                                       StringId::typeCrack,   StringId::typeDirect,        StringId::typeSemiDirect,
                                       StringId::typeIndirect};
    // A code past the table's end gives an empty text rather than reading beyond it.
    if (type >= std::size(kTextIds)) return {};
    return Strings::Load(kTextIds[type]);
}

std::u16string MeasurementTypeText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    return o ? MeasurementTypeName(o->measurementType) : std::u16string();
}

std::u16string UnitSystemText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    return o ? UnitText(NValueUnit::length, *o, false) : std::u16string();
}

std::u16string StrengthUnitText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    return o ? UnitText(NValueUnit::strength, *o, false) : std::u16string();
}

std::u16string InSummaryText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    // Only objects in the summary get a text; the others show nothing rather than a "no".
    return o && o->inSummary ? Strings::Load(StringId::inSummaryYes) : std::u16string();
}

int ProbeFrequencyHz(const CSonarkData& list, int index)
{
    const TObject* o = list.GetObject(index);
    // -1 when there is no object; the overload with the code and version does the conversion.
    return o ? ProbeFrequencyHz(o->probeFrequency, o->softwareVersion) : -1;
}

std::u16string ElementText(const CSonarkData& list, int index, bool, bool)
{
    const TObject* o = list.GetObject(index);
    // The element is shown only when the object has a test point.
    return o && o->hasPoint ? o->element : std::u16string();
}

namespace {

// The member pointer picks pointX or pointY, so both coordinates share one formatter.
std::u16string CoordinateText(const CSonarkData& list, int index, bool metric, bool withUnit,
                              std::int32_t TObject::*member)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    // Unlike ElementText, a missing test point gives "--", not an empty text.
    if (!o->hasPoint) return std::u16string(kNoValueText);
    // The coordinate is stored as an integer and converted to the length of the unit system.
    // Metric passes system 0, the same one UnitText uses for metres.
    const double value = PointLength(o->*member, metric ? 0 : o->unitSystem);
    return ValueText(u"%0.3f%s", value, withUnit, NValueUnit::length, *o, metric);
}

}  // namespace

std::u16string PointXText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    return CoordinateText(list, index, metric, withUnit, &TObject::pointX);
}

std::u16string PointYText(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    return CoordinateText(list, index, metric, withUnit, &TObject::pointY);
}
