#pragma once
// The calculator's remembered values in the settings group
// "Settings/Calculator": the unit of E ("EModulusUnitId", a number 0-3) and
// the density last typed ("MaterialDensity", text), the assumed Poisson's
// ratio of the P-wave-only mode ("AssumedPoisson", text) and whether that
// mode was last used ("PWaveOnly", 0 or 1).

#include <string>
#include <string_view>

class ISettingsStore;

namespace CalculatorSettings {

/// "EModulusUnitId"; 0 when missing, not a number or outside 0-3.
int ReadEModulusUnit(const ISettingsStore& store);
/// The integer part of "MaterialDensity" (its first 100 characters read as a
/// number); 0 when missing or no number.
double ReadMaterialDensity(const ISettingsStore& store);
/// Stores both values; the density as the text typed.
void Write(ISettingsStore& store, int eUnitId, std::u16string_view densityText);
/// Stores the density alone, formatted "%.2f".
void WriteMaterialDensity(ISettingsStore& store, double density);

/// "AssumedPoisson"; 0.2 when missing, no number or outside 0-0.49.
double ReadAssumedPoisson(const ISettingsStore& store);
/// "PWaveOnly"; false unless it is "1".
bool ReadPWaveOnly(const ISettingsStore& store);
/// Stores the mode and, when it is within 0-0.49, the assumed ratio.
void WritePWaveMode(ISettingsStore& store, bool pWaveOnly, double assumedPoisson);

}  // namespace CalculatorSettings
