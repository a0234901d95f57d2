#pragma once
// Texts of the instrument's setting codes (pulse amplitude, receiver gain,
// probe frequency) as the object views show them. "With unit" gives "125V",
// "10x", "54 kHz"; without unit only the number. Plain functions; any thread.

#include <optional>
#include <string>
#include <string_view>

/// The codes whose value the instrument chose itself: the object carries
/// the chosen voltage (`actualAmplitude`) or factor (`actualGain`).
inline constexpr int kAmplitudeAuto = 4;
inline constexpr int kGainAutoBasic = 3;
inline constexpr int kGainAutoLabPlus = 15;
inline bool IsGainAuto(int code) { return code == kGainAutoBasic || code == kGainAutoLabPlus; }

/// Pulse amplitude code 0-3 as "125V" .. "500V" ("125" .. "500" without
/// unit), 4 as "auto", 255 as an empty text. Any other code gives nullopt:
/// the caller keeps whatever text it showed before.
std::optional<std::u16string> PulseAmplitudeCodeText(int code, bool withUnit);

/// Receiver gain code as "1x" .. "1000x" (basic codes 0-3, Lab+ codes 5-15);
/// 3 and 15 are "auto"; unknown codes give an empty text.
std::u16string GainCodeText(int code, bool withUnit);

/// Probe frequency code as "24 kHz" .. "500 kHz". Codes 7 and 8 changed
/// meaning after instrument software 1.2.4, hence `softwareVersion`.
/// Unknown codes (and 8 on old software) give an empty text.
std::u16string ProbeFrequencyCodeText(int code, bool withUnit, std::u16string_view softwareVersion);

/// Probe frequency in Hz for the same codes; -1 where the text is empty.
int ProbeFrequencyHz(int code, std::u16string_view softwareVersion);
