#pragma once
// The live view's rules as plain functions, so that tests check them
// without a window: the stored "LiveView" values with their fallbacks, the
// entry checks of the strip and of the advanced settings, the sample
// count, the link speed, and the new-object and merge rules of a reading.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Version.h"

struct SSettingEntry;

namespace LiveRules {

inline constexpr double kFeetPerMetre = 3.280839895;
inline constexpr int kTimeFrameCount = 8;

/// The values of the settings group "LiveView", after the fallbacks.
struct SStoredValues {
    int recordingTime = 1;  // time frame index 0-7
    int hours = 0;
    int minutes = 0;
    int seconds = 1;
    int eventCount = 100;
    int readingsPerEvent = 1;
    bool beep = false;
    bool limited = false;
    int limitedCount = 1;
    bool autoScale = false;
    bool averaging = false;
    friend bool operator==(const SStoredValues&, const SStoredValues&) = default;
};

/// Reads the group's entries (keys as stored, values as text); a value that
/// is missing, no whole non-negative number or out of range takes its fallback.
SStoredValues ReadStoredValues(const std::vector<SSettingEntry>& group);
/// The entries to write, in key order: every value a whole number.
std::vector<std::pair<std::string, std::u16string>> StoredValueEntries(const SStoredValues& values);

/// An edit's text as a whole number for storing; text that is no number gives 0.
int EditNumber(std::u16string_view text);

/// What an entry check found.
struct SEntry {
    bool ok = false;
    std::u16string rangeText;  // appended to message 21 when refused
};

/// Distance entry: `text` in metres, or feet when `imperial`.
struct SDistanceEntry : SEntry {
    std::u16string shown;     // the text the edit shows afterwards ("%0.3f")
    std::uint32_t value = 0;  // units of 1e-5 m
};
SDistanceEntry CheckDistance(std::u16string_view text, bool imperial);

/// Velocity entry: `text` in m/s, or ft/s when `imperial`.
struct SVelocityEntry : SEntry {
    std::u16string shown;     // "%0.0f" of the whole part
    std::uint32_t value = 0;  // units of 0.01 m/s
};
SVelocityEntry CheckVelocity(std::u16string_view text, bool imperial);

/// The distance and velocity edits' texts for a settings record's values.
struct SLengthTexts {
    std::u16string distance;
    std::u16string velocity;
};
SLengthTexts LengthTexts(std::uint32_t distance, std::uint32_t velocity, bool imperial);

/// Whole-number entry within [low, high]; range text " low .. high".
SEntry CheckCount(std::u16string_view text, int low, int high);

/// The three interval edits after one of them was left.
enum class NIntervalField { hours, minutes, seconds };
struct SIntervalEntry : SEntry {
    bool secondsToOne = false;  // all three are 0: the seconds edit becomes "1"
};
SIntervalEntry CheckInterval(NIntervalField field, int hours, int minutes, int seconds);

/// Waveform samples for time frame `frameText` ("0.2 ms") at `samplingKHz`:
/// below 100 gives 200.
int SampleCount(std::u16string_view frameText, int samplingKHz);

/// The link speed while the strip is shown.
int LinkRate(const CVersion& firmware, bool forceDefault);

/// Pulses averaged per reading.
int PulsesAveraged(const CVersion& firmware, bool averagingChecked);
/// "Do signal averaging" is offered from this firmware on.
bool AveragingOffered(const CVersion& firmware);

/// What decides a reading's new-object flag and merge mode.
struct SReadingState {
    int objectCount = 0;       // the document's objects now
    int lastObjectCount = 0;   // after the previous reading
    bool nextPressed = false;
    bool logging = false;
    bool forceNew = false;     // the document's first one-shot flag (counter reset)
    bool refreshPending = false;  // the document's second one-shot flag
};
bool NewObjectFlag(const SReadingState& s);
/// 1 = start a new object, 2 = add to the current one.
int MergeMode(const SReadingState& s);

// --- advanced settings ---------------------------------------------------

/// Half the period of `frequencyHz` in µs as "%0.1f"; "--" without a frequency.
std::u16string ProposedPulseWidth(int frequencyHz);
/// Pulse width 1-100 µs, correction factor 0.7-1.3; range text " %0.1f .. %0.1f".
SEntry CheckPulseWidth(std::u16string_view text);
SEntry CheckCorrectionFactor(std::u16string_view text);
/// The stored forms: rounded and clamped.
std::uint16_t PulseWidthValue(std::u16string_view text);        // tenths of µs, 10-1000
std::uint16_t CorrectionFactorValue(std::u16string_view text);  // hundredths, 70-130
std::uint16_t ReboundValue(std::u16string_view text);           // tenths, at most 1000

/// The text as a number with "," read as "."; text that is no number gives 0.
double ReadNumber(std::u16string_view text);

}  // namespace LiveRules
