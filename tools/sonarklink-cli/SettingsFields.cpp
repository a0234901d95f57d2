/*
 * Describes the settings that the command line shows and sets, and routes each one by its name to
 * a reader, a formatter or an entry. FindSettingsField matches a folded name, so either the
 * command-line name or the JSON key works, whatever its case or separators. The five list fields
 * go through Choices, Code and SetCode. Distance, velocity, pulse width and correction factor go
 * through the live view's Enter functions, whose result says whether the value was taken. The
 * curve slot is read as 1..kCurveSlotCount and stored zero-based. ApplyField and FieldJson both
 * check the Lab+-only flag before anything else.
 */
#include "SettingsFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "curves/CurveSlot.h"
#include "data/SettingCodes.h"
#include "data/SettingsEntry.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

using L = long long;

// The order here is the display order, and the last member marks Lab+-only fields. The dispatch
// functions below compare `name` as an exact string, so a name changed here must change there too.
const std::vector<SSettingsField> kFields = {
    {"units", "units", StringId::lengthUnitSetting, false},
    {"distance", "distance", StringId::columnDistance, false},
    {"velocity", "velocity", StringId::columnVelocity, false},
    {"amplitude", "amplitude", StringId::pulseAmplitudeLabel, false},
    {"gain", "gain", StringId::probeGainLabel, false},
    {"probe", "probe", StringId::probeFrequencyLabel, false},
    {"pulse-width", "pulseWidth", StringId::pulseLengthLabel, false},
    {"correction-factor", "correctionFactor", StringId::columnCorrection, false},
    {"strength-unit", "strengthUnit", StringId::strengthUnitSetting, true},
    {"curve-slot", "curveSlot", StringId::curveSlotSetting, true},
};

// Names compare without case, blanks, dashes and underscores.
std::string Folded(const std::string& text)
{
    std::string folded;
    // Only ASCII capitals are lowered and other bytes pass unchanged; for example "PULSE_WIDTH"
    // folds to "pulsewidth".
    for (char c : text) {
        if (c == '-' || c == '_' || c == ' ') continue;
        folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return folded;
}

std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

std::u16string LengthUnit(const TSonarkSettings& s)
{
    return LengthUnitName(s.UnitSystem());
}

// The choices of a list field for this instrument.
std::vector<SSettingChoice> Choices(const std::string& name, const SInstrumentKind& kind)
{
    if (name == "units") return LengthUnitChoices();
    if (name == "amplitude") return AmplitudeChoices();
    if (name == "gain") return GainChoices(kind.labPlus);
    if (name == "probe") return ProbeChoices(kind.softwareVersion);
    if (name == "strength-unit") return StrengthUnitChoices();
    // An unknown name gets no choices, so ApplyChoice then rejects every value and lists none.
    return {};
}

int Code(const std::string& name, const TSonarkSettings& s)
{
    if (name == "units") return s.UnitSystem();
    if (name == "amplitude") return s.PulseAmplitude();
    if (name == "gain") return s.Gain();
    if (name == "probe") return s.ProbeFrequency();
    // Any name not matched above reads the strength unit; only choice names are passed in.
    return s.StrengthUnit();
}

void SetCode(const std::string& name, int code, TSonarkSettings& s, const SInstrumentKind& kind)
{
    // The setters take a byte, so only the low eight bits of `code` are kept.
    const auto byte = static_cast<std::uint8_t>(code);
    if (name == "units") s.SetUnitSystem(byte);
    else if (name == "amplitude") s.SetPulseAmplitude(byte);
    else if (name == "gain") s.SetGain(byte);
    else if (name == "strength-unit") s.SetStrengthUnit(byte);
    else if (name == "probe") {
        // The frequency is set first. If nothing is proposed for this code and software version,
        // the pulse length stays as it was.
        s.SetProbeFrequency(byte);
        // The advanced settings propose the probe's pulse width.
        if (const auto pulse = ProposedPulseLength(code, kind.softwareVersion)) s.SetPulseLength(*pulse);
    }
}

// The code's text as the program shows it, whichever list the code is from
// (an instrument may report a code the live view would not offer).
std::string ChoiceText(const std::string& name, const TSonarkSettings& s, const SInstrumentKind& kind)
{
    const int code = Code(name, s);
    std::u16string text;
    if (name == "units") text = LengthUnitName(code);
    else if (name == "amplitude") text = PulseAmplitudeCodeText(code, true).value_or(u"");
    else if (name == "gain") text = GainCodeText(code, true);
    else if (name == "probe") text = ProbeFrequencyCodeText(code, true, kind.softwareVersion);
    else text = StrengthUnitName(code);
    // An empty text falls back to the decimal code; for example, an amplitude code with no text
    // shows as "7".
    return text.empty() ? std::to_string(code) : Utf8(text);
}

std::optional<double> Number(std::string text)
{
    // A comma counts as the decimal point, so "0,15" reads as 0.15 and "1,000" reads as 1.
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects parse errors, trailing characters ("0.15m"), empty text and infinities or NaN.
    // from_chars also takes no leading blanks or plus sign.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string NotAValue(const SSettingsField& field, const std::string& value, const std::vector<std::string>& values)
{
    std::string list;
    for (const std::string& v : values) list += (list.empty() ? "" : ", ") + v;
    // The string-table message is filled with the value as typed, the field's name, and the
    // allowed values joined with ", ".
    return Utf8(Text::Format(Strings::Load(StringId::notAValueOf),
                             {Text::FromUtf8(value), Text::FromUtf8(field.name), Text::FromUtf8(list)}));
}

std::optional<std::string> ApplyChoice(const SSettingsField& field, const std::string& value, TSonarkSettings& s,
                                       const SInstrumentKind& kind)
{
    std::string wanted = Folded(value);
    // The words metric and imperial are mapped to the unit symbols before matching.
    if (field.name == "units" && wanted == "metric") wanted = "m";
    if (field.name == "units" && wanted == "imperial") wanted = "ft";
    std::vector<std::string> values;
    for (const SSettingChoice& c : Choices(field.name, kind)) {
        values.push_back(Utf8(c.text));
        // A value matches a choice's text or its bare form, both folded, and the first match wins;
        // on failure `values` holds every choice's text.
        if (wanted == Folded(Utf8(c.text)) || wanted == Folded(Utf8(c.bare))) {
            SetCode(field.name, c.code, s, kind);
            return std::nullopt;
        }
    }
    return NotAValue(field, value, values);
}

std::optional<std::string> ApplyNumber(const SSettingsField& field, const std::string& value, TSonarkSettings& s)
{
    const auto number = Number(value);
    if (!number) return NotAValue(field, value, {"a number"});
    SEntryResult entry;
    // Any name other than these three goes to the correction factor entry.
    if (field.name == "distance") entry = EnterDistance(s, *number);
    else if (field.name == "velocity") entry = EnterVelocity(s, *number);
    else if (field.name == "pulse-width") entry = EnterPulseWidth(s, *number);
    else entry = EnterCorrectionFactor(s, *number);
    if (entry.accepted) return std::nullopt;
    // A rejected entry returns the live view's own message, such as its range.
    return Utf8(entry.message);
}

std::optional<std::string> ApplySlot(const SSettingsField& field, const std::string& value, TSonarkSettings& s)
{
    long slot = 0;
    // Integer from_chars takes no blanks or sign, and any trailing text fails; "2" stores index 1.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), slot);
    if (error != std::errc() || end != value.data() + value.size() || slot < 1 || slot > kCurveSlotCount)
        return NotAValue(field, value, {"1", "2", "3", "4", "5"});
    s.SetCurveIndex(static_cast<std::uint8_t>(slot - 1));
    return std::nullopt;
}

std::optional<std::u16string> SlotCurveName(const TSonarkSettings& s)
{
    // An index beyond the slots, or a slot with no curve, gives no name.
    if (s.CurveIndex() >= kCurveSlotCount) return std::nullopt;
    const TConvCurve curve = SlotToCurve(s.CurveSlot(s.CurveIndex()));
    if (curve.type == ctNone) return std::nullopt;
    return curve.name;
}

bool IsChoice(const std::string& name)
{
    return name == "units" || name == "amplitude" || name == "gain" || name == "probe" || name == "strength-unit";
}

}  // namespace

const std::vector<SSettingsField>& SettingsFields()
{
    return kFields;
}

const SSettingsField* FindSettingsField(const std::string& name)
{
    const std::string folded = Folded(name);
    for (const SSettingsField& f : kFields)
        if (Folded(f.name) == folded || Folded(f.key) == folded) return &f;
    return nullptr;
}

std::string FieldValueText(const SSettingsField& field, const TSonarkSettings& s, const SInstrumentKind& kind)
{
    if (IsChoice(field.name)) return ChoiceText(field.name, s, kind);
    // The entry text, a blank, then the unit of the current unit system.
    if (field.name == "distance") return Utf8(DistanceEntryText(s) + u" " + LengthUnit(s));
    if (field.name == "velocity") return Utf8(VelocityEntryText(s) + u" " + LengthUnit(s) + u"/s");
    if (field.name == "pulse-width") return Utf8(PulseWidthEntryText(s) + u" µs");
    if (field.name == "correction-factor") return Utf8(CorrectionFactorEntryText(s));
    // The curve slot is the only field left here: a one-based slot, followed by its curve's name
    // in parentheses when the slot holds one.
    const auto curve = SlotCurveName(s);
    const std::string slot = std::to_string(s.CurveIndex() + 1);
    return curve ? slot + " (" + Utf8(*curve) + ")" : slot;
}

ordered_json FieldJson(const SSettingsField& field, const TSonarkSettings& s, const SInstrumentKind& kind)
{
    // Returning null keeps the key present for instruments without the field.
    if (field.labPlusOnly && !kind.labPlus) return nullptr;
    if (IsChoice(field.name)) return {{"stored", Code(field.name, s)}, {"value", ChoiceText(field.name, s, kind)}};
    if (field.name == "distance")
        return {{"stored", L{s.Distance()}}, {"value", DistanceInUnit(s)}, {"unit", Utf8(LengthUnit(s))},
                {"text", Utf8(DistanceEntryText(s))}};
    if (field.name == "velocity")
        return {{"stored", L{s.Velocity()}}, {"value", VelocityInUnit(s)}, {"unit", Utf8(LengthUnit(s) + u"/s")},
                {"text", Utf8(VelocityEntryText(s))}};
    if (field.name == "pulse-width")
        return {{"stored", L{s.PulseLength()}}, {"value", s.PulseLength() / 10.0}, {"unit", "µs"},
                {"text", Utf8(PulseWidthEntryText(s))}};
    if (field.name == "correction-factor")
        return {{"stored", L{s.CorrectionFactor()}}, {"value", s.CorrectionFactor() / 100.0},
                {"text", Utf8(CorrectionFactorEntryText(s))}};
    const auto curve = SlotCurveName(s);
    // "stored" is the zero-based index and "value" the one-based slot that ApplySlot accepts.
    return {{"stored", L{s.CurveIndex()}}, {"value", s.CurveIndex() + 1},
            {"curve", curve ? ordered_json(Utf8(*curve)) : ordered_json(nullptr)}};
}

std::optional<std::string> ApplyField(const SSettingsField& field, const std::string& value, TSonarkSettings& s,
                                      const SInstrumentKind& kind)
{
    // This check runs before any parsing, so on an instrument that is not a Lab+ even a malformed
    // value gets the Lab+ message.
    if (field.labPlusOnly && !kind.labPlus) return Utf8(Strings::Load(StringId::labPlusOnly));
    if (IsChoice(field.name)) return ApplyChoice(field, value, s, kind);
    if (field.name == "curve-slot") return ApplySlot(field, value, s);
    // Every field that is neither a list nor the curve slot is read as a number.
    return ApplyNumber(field, value, s);
}

}  // namespace cli
