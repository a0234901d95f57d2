/*
 * Checks and stores the values typed into the settings dialog and gives back the texts that fill
 * it. Each Enter function refuses a value out of range with a message naming the range. Otherwise
 * it converts the value from the dialog's unit to the record's integer units. The EntryText
 * functions do the reverse, and the Choices functions build the lists of coded settings from
 * SettingCodes.
 */
#include "data/SettingsEntry.h"

#include <algorithm>
#include <cmath>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "data/SettingCodes.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kProbeCodeCount = 9;
constexpr int kStrengthUnitCount = 4;
constexpr double kUnitsPerMetre = 100000.0;  // the record's distance unit is 1e-5 m
constexpr double kMinPulseWidth = 1.0;
constexpr double kMaxPulseWidth = 100.0;
constexpr double kMinCorrection = 0.7;
constexpr double kMaxCorrection = 1.3;
// Cutting to whole units must not lose one to the binary form of a decimal
// text (0.29 * 100 is 28.999...).
constexpr double kCutTolerance = 1e-9;

bool Imperial(const TSonarkSettings& s)
{
    return s.UnitSystem() == 1;
}

// The message is the loaded out-of-range text followed by the range, which every caller formats
// starting with a space.
SEntryResult Refused(const std::u16string& range)
{
    return {false, Strings::Load(StringId::valueOutOfRange) + range};
}

std::u16string DecimalRange(double low, double high, std::u16string_view number)
{
    return Text::Format(u" %s .. %s", {Text::Format(number, {low}), Text::Format(number, {high})});
}

std::uint32_t Cut(double value)
{
    return static_cast<std::uint32_t>(std::floor(value + kCutTolerance));
}

// Rounds halves upward for the non-negative values the callers pass; 23.5 becomes 24.
std::uint32_t RoundHalfUp(double value)
{
    return static_cast<std::uint32_t>(std::floor(value + 0.5));
}

SSettingChoice Choice(int code, std::u16string text, std::u16string bare)
{
    return {code, std::move(text), std::move(bare)};
}

}  // namespace

SEntryResult EnterDistance(TSonarkSettings& s, double value)
{
    const double max = Imperial(s) ? kMaxDistanceFeet : kMaxDistanceMetres;
    // The entry counts in whole thousandths, so 10.0004 m is 10.000 m.
    const double thousandths = std::trunc(value * 1000.0 + (value < 0 ? -kCutTolerance : kCutTolerance)) / 1000.0;
    // The negated test also refuses NaN. A value of -0.0004 truncates toward zero to -0.0, which
    // passes the test and is stored as 0.
    if (!(thousandths >= 0.0 && thousandths <= max)) return Refused(DecimalRange(0.0, max, u"%.3f"));
    const double metres = Imperial(s) ? thousandths / kEntryFeetPerMetre : thousandths;
    // For example, 10.0004 m keeps 10.000 and is stored as 1000000 units of 1e-5 m. In feet, the
    // thousandths are first divided by kEntryFeetPerMetre.
    const std::uint32_t distance = Cut(metres * kUnitsPerMetre);
    // Distance and velocity exclude each other: a new distance clears velocity, and EnterVelocity
    // clears distance. An unchanged value clears nothing.
    if (distance != s.Distance()) {
        s.SetDistance(distance);
        s.SetVelocity(0);
    }
    return {};
}

SEntryResult EnterVelocity(TSonarkSettings& s, double value)
{
    const double max = Imperial(s) ? kMaxVelocityFeet : kMaxVelocityMetres;
    if (!(value >= 0.0 && value <= max)) {
        const int top = static_cast<int>(max);
        return Refused(Text::Format(u" %s .. %s", {Text::Format(u"%d", {0}), Text::Format(u"%d", {top})}));
    }
    // Only whole units count: 343.9 becomes 343 and, in metres, is stored as 34300 hundredths.
    const double whole = std::floor(value);
    const double metres = Imperial(s) ? whole / kEntryFeetPerMetre : whole;
    const std::uint32_t velocity = RoundHalfUp(metres * 100.0);
    if (velocity != s.Velocity()) {
        s.SetVelocity(velocity);
        s.SetDistance(0);
    }
    return {};
}

SEntryResult EnterPulseWidth(TSonarkSettings& s, double microseconds)
{
    if (!(microseconds >= kMinPulseWidth && microseconds <= kMaxPulseWidth))
        return Refused(Text::Format(u" %0.1f .. %0.1f", {kMinPulseWidth, kMaxPulseWidth}));
    // Stored in tenths of a microsecond: 2.35 µs gives 23.5, rounded to 24. The clamp keeps the
    // accepted range, 10..1000 tenths.
    s.SetPulseLength(static_cast<std::uint16_t>(std::clamp<std::uint32_t>(RoundHalfUp(microseconds * 10.0), 10, 1000)));
    return {};
}

SEntryResult EnterCorrectionFactor(TSonarkSettings& s, double factor)
{
    if (!(factor >= kMinCorrection && factor <= kMaxCorrection))
        return Refused(Text::Format(u" %0.1f .. %0.1f", {kMinCorrection, kMaxCorrection}));
    // Stored in hundredths: 0.85 gives 85.
    s.SetCorrectionFactor(static_cast<std::uint16_t>(std::clamp<std::uint32_t>(RoundHalfUp(factor * 100.0), 70, 130)));
    return {};
}

double DistanceInUnit(const TSonarkSettings& s)
{
    const double metres = s.Distance() / kUnitsPerMetre;
    return Imperial(s) ? metres * kEntryFeetPerMetre : metres;
}

double VelocityInUnit(const TSonarkSettings& s)
{
    const double metres = s.Velocity() / 100.0;
    return Imperial(s) ? metres * kEntryFeetPerMetre : metres;
}

std::u16string DistanceEntryText(const TSonarkSettings& s)
{
    return s.Distance() != 0 ? Text::Format(u"%0.3f", {DistanceInUnit(s)}) : u"0.000";
}

std::u16string VelocityEntryText(const TSonarkSettings& s)
{
    // This mirrors the exclusion: with a distance set, the velocity field shows 0 whatever is
    // stored.
    return s.Distance() != 0 ? u"0" : Text::Format(u"%0.0f", {VelocityInUnit(s)});
}

std::u16string PulseWidthEntryText(const TSonarkSettings& s)
{
    return Text::Format(u"%0.1f", {s.PulseLength() / 10.0});
}

std::u16string CorrectionFactorEntryText(const TSonarkSettings& s)
{
    return Text::Format(u"%0.2f", {s.CorrectionFactor() / 100.0});
}

std::vector<SSettingChoice> AmplitudeChoices()
{
    std::vector<SSettingChoice> choices;
    // Every code from 0 through kAmplitudeAuto has a text, so each optional dereferenced here
    // holds a value.
    for (int code = 0; code <= kAmplitudeAuto; ++code)
        choices.push_back(Choice(code, *PulseAmplitudeCodeText(code, true), *PulseAmplitudeCodeText(code, false)));
    return choices;
}

std::vector<SSettingChoice> GainChoices(bool labPlus)
{
    std::vector<SSettingChoice> choices;
    // Each range ends with its auto code: basic 0-3, Lab+ 5-15.
    const int first = labPlus ? 5 : 0;
    const int last = labPlus ? kGainAutoLabPlus : kGainAutoBasic;
    for (int code = first; code <= last; ++code)
        choices.push_back(Choice(code, GainCodeText(code, true), GainCodeText(code, false)));
    return choices;
}

std::vector<SSettingChoice> ProbeChoices(std::u16string_view softwareVersion)
{
    std::vector<SSettingChoice> choices;
    for (int code = 0; code < kProbeCodeCount; ++code) {
        std::u16string text = ProbeFrequencyCodeText(code, true, softwareVersion);
        // Codes without a frequency, such as 8 on software up to 1.2.4, are left out of the list.
        if (!text.empty())
            choices.push_back(Choice(code, std::move(text), ProbeFrequencyCodeText(code, false, softwareVersion)));
    }
    return choices;
}

std::vector<SSettingChoice> LengthUnitChoices()
{
    return {Choice(0, Strings::Load(StringId::metre), Strings::Load(StringId::metre)),
            Choice(1, Strings::Load(StringId::foot), Strings::Load(StringId::foot))};
}

std::vector<SSettingChoice> StrengthUnitChoices()
{
    std::vector<SSettingChoice> choices;
    for (int unit = 0; unit < kStrengthUnitCount; ++unit)
        choices.push_back(Choice(unit, StrengthUnitName(unit), StrengthUnitName(unit)));
    return choices;
}

std::optional<std::uint16_t> ProposedPulseLength(int probeCode, std::u16string_view softwareVersion)
{
    const int hz = ProbeFrequencyHz(probeCode, softwareVersion);
    // This also catches the -1 that an unknown code gives.
    if (hz <= 0) return std::nullopt;
    // The dialog shows "%0.1f" µs and takes that text back on OK.
    const double shown = Text::ToNumber(Text::Format(u"%0.1f", {1e6 / (2.0 * hz)}));
    return static_cast<std::uint16_t>(std::clamp<std::uint32_t>(RoundHalfUp(shown * 10.0), 10, 1000));
}
