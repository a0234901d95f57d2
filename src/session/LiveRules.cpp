/*
 * Converts between three forms: values stored as settings, text typed into the live view's fields,
 * and the integer units sent to the instrument. A stored value is read as a whole unsigned number;
 * when it is missing or out of range, a fixed fallback is used instead. Entry checks return
 * whether the text is acceptable and, if not, the range text for the message. Value conversions
 * scale decimals to fixed units, with kEpsilon added before truncating. The remaining rules derive
 * the link rate and averaging from the firmware version, and a reading's new-object flag and merge
 * mode from the reading state.
 */
#include "session/LiveRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/SettingsStore.h"
#include "base/Text.h"

namespace LiveRules {
namespace {

// Guards the truncations against the last bit of a decimal fraction
// (1.001 * 100000 is 100099.99999...).
constexpr double kEpsilon = 1e-7;

// Only spaces and tabs are trimmed; text that is entirely blank gives an empty string.
std::u16string Trimmed(std::u16string_view text)
{
    const auto first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos) return {};
    const auto last = text.find_last_not_of(u" \t");
    return std::u16string(text.substr(first, last - first + 1));
}

/// A stored value as the registry's DWORD would hold it: a whole number 0 .. 2^32-1.
std::optional<std::uint32_t> StoredNumber(const std::vector<SSettingEntry>& group, std::string_view key)
{
    for (const SSettingEntry& e : group) {
        // The first entry with the key decides: if its value is invalid, the result is nothing and
        // later entries are not looked at.
        if (e.key != key) continue;
        const std::string text = Text::ToUtf8(Trimmed(e.value));
        std::uint32_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Trailing characters, a sign, empty text and numbers beyond 2^32-1 all count as no value.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

int Within(std::optional<std::uint32_t> v, std::uint32_t low, std::uint32_t high, int fallback)
{
    // Callers keep high within int, so the cast preserves every accepted value.
    return v && *v >= low && *v <= high ? static_cast<int>(*v) : fallback;
}

std::u16string RangeInt(int low, int high) { return Text::Format(u" %d .. %d", {low, high}); }

}  // namespace

SStoredValues ReadStoredValues(const std::vector<SSettingEntry>& group)
{
    SStoredValues v;
    v.recordingTime = Within(StoredNumber(group, "RecordingTime"), 0, kTimeFrameCount - 1, 1);
    v.hours = Within(StoredNumber(group, "Hours"), 0, 120, 0);
    v.minutes = Within(StoredNumber(group, "Minutes"), 0, 59, 0);
    const auto seconds = StoredNumber(group, "Seconds");
    const bool longer = v.hours != 0 || v.minutes != 0;
    // Seconds of 0 are kept only when hours or minutes are set. Example: 0 h 0 min 0 s gives 1 s,
    // 0 h 5 min 70 s gives 59 s, and 2 h 0 min 70 s gives 1 s.
    if (seconds && *seconds <= 59 && (longer || *seconds >= 1))
        v.seconds = static_cast<int>(*seconds);
    else
        v.seconds = v.minutes != 0 ? 59 : 1;
    const auto max = std::numeric_limits<std::int32_t>::max();
    v.eventCount = Within(StoredNumber(group, "DataLoggingEventCount"), 1, max, 100);
    v.readingsPerEvent = Within(StoredNumber(group, "DataLoggingPulseCount"), 1, max, 1);
    v.beep = StoredNumber(group, "DataLoggingBeepOn").value_or(0) != 0;
    // Only a stored 1 means limited; a missing or invalid value compares unequal to 1.
    v.limited = StoredNumber(group, "LiveMode") == 1u;
    v.limitedCount = Within(StoredNumber(group, "LiveModePulseCount"), 1, max, 1);
    v.autoScale = StoredNumber(group, "AutoScaleOn").value_or(0) != 0;
    v.averaging = StoredNumber(group, "SignalAveragingOn").value_or(0) != 0;
    return v;
}

std::vector<std::pair<std::string, std::u16string>> StoredValueEntries(const SStoredValues& v)
{
    auto n = [](int value) { return Text::Format(u"%d", {value}); };
    // The keys are the ones ReadStoredValues looks up, so values written here read back the same.
    return {
        {"AutoScaleOn", n(v.autoScale ? 1 : 0)},
        {"DataLoggingBeepOn", n(v.beep ? 1 : 0)},
        {"DataLoggingEventCount", n(v.eventCount)},
        {"DataLoggingPulseCount", n(v.readingsPerEvent)},
        {"Hours", n(v.hours)},
        {"LiveMode", n(v.limited ? 1 : 0)},
        {"LiveModePulseCount", n(v.limitedCount)},
        {"Minutes", n(v.minutes)},
        {"RecordingTime", n(v.recordingTime)},
        {"Seconds", n(v.seconds)},
        {"SignalAveragingOn", n(v.averaging ? 1 : 0)},
    };
}

// A comma counts as a decimal point: "1,5" reads as 1.5.
double ReadNumber(std::u16string_view text) { return Text::ToNumber(Text::ReplaceAll(text, u",", u".")); }

// Clamped to the int range before the cast, which then truncates toward zero: "12.9" gives 12.
// Commas are not replaced here.
int EditNumber(std::u16string_view text)
{
    const double v = Text::ToNumber(text);
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

SDistanceEntry CheckDistance(std::u16string_view text, bool imperial)
{
    SDistanceEntry e;
    const double maximum = imperial ? 10.0 * kFeetPerMetre : 10.0;
    // Only whole thousandths count, so 10.0004 m is the 10.000 m it is stored as.
    const double d = std::floor(ReadNumber(text) * 1000.0 + kEpsilon) / 1000.0;
    if (d < 0 || d > maximum + kEpsilon) {
        e.rangeText = Text::Format(u" %s .. %s", {Text::Format(u"%.3f", {0.0}), Text::Format(u"%.3f", {maximum})});
        return e;
    }
    e.ok = true;
    e.shown = Text::Format(u"%0.3f", {d});
    const double metres = imperial ? d / kFeetPerMetre : d;
    // The stored unit is a hundred-thousandth of a metre: 1.5 m gives 150000. The added 0.01 keeps
    // 100099.999… from truncating to 100099.
    e.value = static_cast<std::uint32_t>(metres * 100000.0 + kEpsilon * 100000.0);
    return e;
}

SVelocityEntry CheckVelocity(std::u16string_view text, bool imperial)
{
    SVelocityEntry e;
    const double maximum = imperial ? 10000.0 * kFeetPerMetre : 10000.0;
    const double a = ReadNumber(text);
    if (a < 0 || a > maximum) {
        e.rangeText = RangeInt(0, static_cast<int>(maximum));
        return e;
    }
    e.ok = true;
    // Only whole units count: "1500.7" is shown as 1500 and stored as 150000 hundredths of a metre
    // in metric.
    const double c = std::trunc(a);
    e.shown = Text::Format(u"%0.0f", {c});
    const double metres = imperial ? c / kFeetPerMetre : c;
    e.value = static_cast<std::uint32_t>(std::floor(metres * 100.0 + 0.5));
    return e;
}

SLengthTexts LengthTexts(std::uint32_t distance, std::uint32_t velocity, bool imperial)
{
    const double factor = imperial ? kFeetPerMetre : 1.0;
    // A nonzero distance takes precedence and the velocity text is then "0". Example: distance
    // 150000 in metric shows "1.500".
    if (distance != 0) return {Text::Format(u"%0.3f", {distance / 100000.0 * factor}), u"0"};
    return {u"0.000", Text::Format(u"%0.0f", {velocity / 100.0 * factor})};
}

SEntry CheckCount(std::u16string_view text, int low, int high)
{
    const int v = EditNumber(text);
    // Because EditNumber truncates, "3.9" is checked as 3.
    if (v >= low && v <= high) return {true, {}};
    return {false, RangeInt(low, high)};
}

SIntervalEntry CheckInterval(NIntervalField field, int hours, int minutes, int seconds)
{
    SIntervalEntry e;
    const bool allZero = hours == 0 && minutes == 0 && seconds == 0;
    switch (field) {
    case NIntervalField::hours:
        e.ok = hours >= 0 && hours <= 120;
        if (!e.ok) e.rangeText = Text::Format(u" 0 .. %d", {120});
        break;
    case NIntervalField::minutes:
        e.ok = minutes >= 0 && ((hours == 0 && minutes == 0) || minutes <= 59);
        if (!e.ok) e.rangeText = Text::Format(u" 0 .. %d", {59});
        break;
    case NIntervalField::seconds:
        // An all-zero interval is rejected here; this case returns before secondsToOne is set.
        e.ok = !allZero && seconds >= 0 && seconds <= 59;
        if (!e.ok) e.rangeText = RangeInt(1, 59);
        return e;
    }
    // Set when the hours or minutes field is valid but all three parts are zero. Example: hours 0,
    // minutes 0, seconds 0 with the minutes field checked.
    e.secondsToOne = e.ok && allZero;
    return e;
}

int SampleCount(std::u16string_view frameText, int samplingKHz)
{
    std::u16string text(frameText);
    const auto ms = text.find(u"ms");
    // "ms" and everything after it are dropped. Example: "2.5 ms" at 1000 kHz gives 2500 samples,
    // and a result under 100 becomes 200.
    if (ms != std::u16string::npos) text.erase(ms);
    const double samples = ReadNumber(Trimmed(text)) * samplingKHz;
    const int count = static_cast<int>(samples + kEpsilon);
    return count < 100 ? 200 : count;
}

int LinkRate(const CVersion& firmware, bool forceDefault)
{
    if (forceDefault) return 115200;
    if (firmware == CVersion(1, 0, 9, 0)) return 160000;
    if (firmware >= CVersion(1, 1, 0, 0)) return 200000;
    return 115200;
}

bool AveragingOffered(const CVersion& firmware) { return firmware >= CVersion(2, 2, 0, 0); }

int PulsesAveraged(const CVersion& firmware, bool averagingChecked)
{
    return AveragingOffered(firmware) && averagingChecked ? 8 : 1;
}

bool NewObjectFlag(const SReadingState& s)
{
    // Example: 3 objects, last count 3, next pressed and no refresh pending gives true; a change
    // in object count alone also gives true unless the count is 0.
    return (s.objectCount > 0 && s.nextPressed && !s.refreshPending) || (s.logging && !s.refreshPending) ||
           s.forceNew || (s.objectCount != s.lastObjectCount && s.objectCount != 0);
}

int MergeMode(const SReadingState& s)
{
    // 1 for a fresh start, for instance after next is pressed or the object count changes; 2
    // otherwise.
    const bool fresh = s.nextPressed || s.objectCount != s.lastObjectCount || s.objectCount == 0 || s.logging ||
                       s.forceNew;
    return fresh ? 1 : 2;
}

std::u16string ProposedPulseWidth(int frequencyHz)
{
    // A frequency of zero or below gives "--" instead of dividing by zero.
    if (frequencyHz <= 0) return u"--";
    // Half the period in microseconds: 5000 Hz gives "100.0".
    return Text::Format(u"%0.1f", {1e6 / (2.0 * frequencyHz)});
}

namespace {
SEntry CheckTenths(std::u16string_view text, double low, double high)
{
    const double v = ReadNumber(text);
    // The bounds are widened by kEpsilon so that a value read as 0.7 just below its decimal still
    // passes.
    if (v >= low - kEpsilon && v <= high + kEpsilon) return {true, {}};
    return {false, Text::Format(u" %0.1f .. %0.1f", {low, high})};
}
std::uint16_t Rounded(double v, double low, double high)
{
    // Rounds half up, then clamps to the field's range. Example: pulse width "12.34" gives 123,
    // correction factor "0.85" gives 85 and rebound "12.3" gives 123.
    return static_cast<std::uint16_t>(std::clamp(std::floor(v + 0.5), low, high));
}
}  // namespace

SEntry CheckPulseWidth(std::u16string_view text) { return CheckTenths(text, 1.0, 100.0); }
SEntry CheckCorrectionFactor(std::u16string_view text) { return CheckTenths(text, 0.7, 1.3); }
std::uint16_t PulseWidthValue(std::u16string_view text) { return Rounded(ReadNumber(text) * 10, 10, 1000); }
std::uint16_t CorrectionFactorValue(std::u16string_view text) { return Rounded(ReadNumber(text) * 100, 70, 130); }
std::uint16_t ReboundValue(std::u16string_view text) { return Rounded(ReadNumber(text) * 10, 0, 1000); }

}  // namespace LiveRules
