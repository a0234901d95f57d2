#pragma once
// The live view's entries of the instrument settings (TSonarkSettings):
// distance or velocity, pulse amplitude, receiver gain, probe, pulse width,
// correction factor, length unit, and on a Lab+ the strength unit. Each
// numeric entry checks its range as the live view's edits do and changes
// the record as the live view does; a refused entry leaves the record alone
// and carries the live view's range message. The list fields offer their
// codes with the texts the live view lists. Plain functions; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/lab/SonarkSettings.h"

/// The largest distance entry: 10 m, or its value in feet.
inline constexpr double kMaxDistanceMetres = 10.0;
inline constexpr double kMaxDistanceFeet = 32.80839895;
/// The largest velocity entry: 10000 m/s, or its value in feet per second.
inline constexpr double kMaxVelocityMetres = 10000.0;
inline constexpr double kMaxVelocityFeet = 32808.39895;
/// The live view's factor between metres and feet.
inline constexpr double kEntryFeetPerMetre = 3.280839895;

/// How an entry went: refused entries carry the range message.
struct SEntryResult {
    bool accepted = true;
    std::u16string message;  // "Value out of range! Valid range: 0.000 .. 10.000"
};

/// Distance in the record's length unit (m; ft when imperial), 0 up to the
/// largest distance, cut to whole thousandths. A distance that differs from
/// the record's sets the velocity to 0: the instrument then measures the
/// velocity.
SEntryResult EnterDistance(TSonarkSettings& settings, double value);
/// Velocity in m/s (ft/s when imperial), 0 up to the largest velocity; its
/// whole part counts. A velocity that differs sets the distance to 0.
SEntryResult EnterVelocity(TSonarkSettings& settings, double value);
/// Pulse width in µs, 1 to 100.
SEntryResult EnterPulseWidth(TSonarkSettings& settings, double microseconds);
/// Velocity correction factor, 0.7 to 1.3.
SEntryResult EnterCorrectionFactor(TSonarkSettings& settings, double factor);

/// The texts the live view's edits show for the record: the distance
/// ("%0.3f", "0.000" when the velocity is given), the velocity ("%0.0f",
/// "0" when the distance is given), the pulse width ("%0.1f") and the
/// correction factor ("%0.2f"); lengths in the record's length unit.
std::u16string DistanceEntryText(const TSonarkSettings& settings);
std::u16string VelocityEntryText(const TSonarkSettings& settings);
std::u16string PulseWidthEntryText(const TSonarkSettings& settings);
std::u16string CorrectionFactorEntryText(const TSonarkSettings& settings);

/// The distance and velocity of the record in its length unit.
double DistanceInUnit(const TSonarkSettings& settings);
double VelocityInUnit(const TSonarkSettings& settings);

/// One entry of a list field: the code stored in the record and the texts
/// the live view lists, with and without the unit ("10x" and "10").
struct SSettingChoice {
    int code = 0;
    std::u16string text;
    std::u16string bare;
};

/// Pulse amplitude codes 0-4: "125V" .. "500V", "auto".
std::vector<SSettingChoice> AmplitudeChoices();
/// Receiver gain: a Lab+ codes 5-15 ("1x" .. "1000x", "auto"), a Lab 0-3.
std::vector<SSettingChoice> GainChoices(bool labPlus);
/// Probe codes 0-8 that have a frequency on this firmware ("24 kHz" ..).
std::vector<SSettingChoice> ProbeChoices(std::u16string_view softwareVersion);
/// Length units: 0 "m", 1 "ft".
std::vector<SSettingChoice> LengthUnitChoices();
/// Strength units 0-3: "MPa", "N/mm2", "Kg/cm2", "psi".
std::vector<SSettingChoice> StrengthUnitChoices();

/// The pulse length (0.1 µs) the advanced settings propose for a probe:
/// half the period, as the dialog shows it with one decimal; nothing for a
/// code without a frequency.
std::optional<std::uint16_t> ProposedPulseLength(int probeCode, std::u16string_view softwareVersion);
