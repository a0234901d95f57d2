/*
 * Reads and writes the calculator's remembered choices in one settings group: the E unit, the
 * density, the assumed Poisson ratio and the P-wave-only flag. Each read looks its key up by
 * scanning the whole group, and a missing or out-of-range value falls back to a default. The
 * dialog reads these when it opens and writes them on Ok.
 */
#include "gui/dialogs/calc/CalculatorSettings.h"

#include <cmath>
#include <optional>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "calc/Material.h"
#include "gui/dialogs/calc/PoissonCalculation.h"

namespace {

constexpr std::string_view kGroup = "Settings/Calculator";
constexpr std::string_view kUnitKey = "EModulusUnitId";
constexpr std::string_view kDensityKey = "MaterialDensity";
constexpr std::string_view kAssumedPoissonKey = "AssumedPoisson";
constexpr std::string_view kPWaveOnlyKey = "PWaveOnly";
constexpr std::size_t kDensityChars = 100;

std::optional<std::u16string> ReadValue(const ISettingsStore& store, std::string_view key)
{
    // Scans the whole group for each key; the first matching entry wins, and no match gives
    // nullopt.
    for (const SSettingEntry& e : store.ReadGroup(kGroup))
        if (e.key == key) return e.value;
    return std::nullopt;
}

}  // namespace

namespace CalculatorSettings {

int ReadEModulusUnit(const ISettingsStore& store)
{
    const std::optional<std::u16string> text = ReadValue(store, kUnitKey);
    if (!text) return 0;
    const std::optional<int> unit = ParseDecimalSetting(*text);
    // A value that is not a number, or lies outside 0-3, gives unit 0.
    return unit && *unit >= 0 && *unit <= 3 ? *unit : 0;
}

double ReadMaterialDensity(const ISettingsStore& store)
{
    const std::optional<std::u16string> text = ReadValue(store, kDensityKey);
    if (!text) return 0.0;
    // Only the first 100 characters are parsed, and the fraction is dropped: "2400.75" reads as
    // 2400. A missing value gives 0, which the dialog takes as no density.
    return std::trunc(Text::ToNumber(std::u16string_view(*text).substr(0, kDensityChars)));
}

void Write(ISettingsStore& store, int eUnitId, std::u16string_view densityText)
{
    store.WriteGroupValue(kGroup, kUnitKey, Text::Format(u"%d", {eUnitId}));
    // The density is stored as typed, without checking.
    store.WriteGroupValue(kGroup, kDensityKey, densityText);
}

void WriteMaterialDensity(ISettingsStore& store, double density)
{
    // Stored with two decimals, but reading truncates again: 2400.5 is stored as "2400.50" and
    // reads as 2400.
    store.WriteGroupValue(kGroup, kDensityKey, Text::Format(u"%.2f", {density}));
}

double ReadAssumedPoisson(const ISettingsStore& store)
{
    const std::optional<std::u16string> text = ReadValue(store, kAssumedPoissonKey);
    if (!text) return Material::kAssumedPoissonDefault;
    // Reuses the P-wave parser, so a stored ratio must pass the same checks as a typed one; with
    // velocity and density blank, only the ratio's verdict is used.
    const SPWaveResult r = RecalculatePWaveOnly({u"", *text, u""}, 1.0, 1.0);
    return r.poisson ? *r.poisson : Material::kAssumedPoissonDefault;
}

bool ReadPWaveOnly(const ISettingsStore& store)
{
    // Only the exact text "1" turns the mode on; a missing value or any other text means off.
    return ReadValue(store, kPWaveOnlyKey) == std::u16string(u"1");
}

void WritePWaveMode(ISettingsStore& store, bool pWaveOnly, double assumedPoisson)
{
    store.WriteGroupValue(kGroup, kPWaveOnlyKey, pWaveOnly ? u"1" : u"0");
    // An invalid ratio is not written, so the stored one stays; "%.4g" writes 0.25 as "0.25".
    if (Material::IsAssumedPoissonValid(assumedPoisson))
        store.WriteGroupValue(kGroup, kAssumedPoissonKey, Text::Format(u"%.4g", {assumedPoisson}));
}

}  // namespace CalculatorSettings
