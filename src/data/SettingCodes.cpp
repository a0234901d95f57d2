/*
 * Turns setting codes into display texts and probe frequencies. GainFactor and ProbeKilohertz map
 * a code to its number or to kNoValue. The public functions turn that number into text or Hz, or
 * into an empty text for an unknown code.
 */
#include "data/SettingCodes.h"

#include <iterator>

#include "base/Text.h"
#include "base/Version.h"

namespace {

constexpr int kNoValue = -1;

// Instrument software after 1.2.4 renumbered the two highest probe codes.
bool HasNewProbeCodes(std::u16string_view softwareVersion)
{
    return CVersion(softwareVersion) > CVersion(std::u16string_view(u"1.2.4"));
}

std::u16string NumberText(int number, std::u16string_view unit, bool withUnit)
{
    return Text::Format(u"%d%s", {number, withUnit ? unit : std::u16string_view()});
}

// Basic codes 0-2 and Lab+ codes 5-14 name the same factors on two scales; basic 1 and Lab+ 8 are
// both 10x. The auto codes 3 and 15 reach kNoValue here and are handled by GainCodeText first.
int GainFactor(int code)
{
    switch (code) {
    case 0: case 5: return 1;
    case 6: return 2;
    case 7: return 5;
    case 1: case 8: return 10;
    case 9: return 20;
    case 10: return 50;
    case 2: case 11: return 100;
    case 12: return 200;
    case 13: return 500;
    case 14: return 1000;
    default: return kNoValue;
    }
}

int ProbeKilohertz(int code, std::u16string_view softwareVersion)
{
    // Codes 0-6 mean the same on all software. Code 7 gives 250 kHz after 1.2.4 and 500 kHz up to
    // it, and code 8 exists only after it.
    static constexpr int kFixed[] = {24, 37, 54, 82, 150, 200, 220};
    if (code >= 0 && code < static_cast<int>(std::size(kFixed))) return kFixed[code];
    if (code == 7) return HasNewProbeCodes(softwareVersion) ? 250 : 500;
    if (code == 8) return HasNewProbeCodes(softwareVersion) ? 500 : kNoValue;
    return kNoValue;
}

}  // namespace

std::optional<std::u16string> PulseAmplitudeCodeText(int code, bool withUnit)
{
    static constexpr int kVolts[] = {125, 250, 350, 500};
    if (code >= 0 && code < static_cast<int>(std::size(kVolts))) return NumberText(kVolts[code], u"V", withUnit);
    if (code == kAmplitudeAuto) return u"auto";
    // 255 is a known code with nothing to show, unlike codes outside the table, which give
    // nullopt.
    if (code == 255) return std::u16string();
    return std::nullopt;
}

std::u16string GainCodeText(int code, bool withUnit)
{
    if (IsGainAuto(code)) return u"auto";
    const int factor = GainFactor(code);
    return factor == kNoValue ? std::u16string() : NumberText(factor, u"x", withUnit);
}

std::u16string ProbeFrequencyCodeText(int code, bool withUnit, std::u16string_view softwareVersion)
{
    const int kHz = ProbeKilohertz(code, softwareVersion);
    return kHz == kNoValue ? std::u16string() : NumberText(kHz, u" kHz", withUnit);
}

int ProbeFrequencyHz(int code, std::u16string_view softwareVersion)
{
    const int kHz = ProbeKilohertz(code, softwareVersion);
    // Code 2, for example, gives 54 kHz and so 54000 Hz.
    return kHz == kNoValue ? kNoValue : kHz * 1000;
}
