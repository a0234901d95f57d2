#pragma once
// The calculator's arithmetic without a window: what the dialog shows after
// a recalculation, how a pair of objects sets it up, and what "Ok" writes
// into the pair.

#include <optional>
#include <string>
#include <string_view>

#include "calc/Material.h"

class CSonarkDoc;
struct TObject;

/// The calculator's starting values.
struct SCalcSetup {
    double vp = 0.0;  // m/s
    double vs = 0.0;  // m/s
    double lengthFactor = 1.0;  // display unit per metre
    std::u16string velocityUnit;  // empty: metres per second
    double rho = 0.0;  // kg/m³
    bool velocitiesEditable = true;
};

/// The edits' texts a recalculation reads.
struct SCalcTexts {
    std::u16string vp;
    std::u16string vs;
    std::u16string density;
};

/// What a recalculation gives.
struct SCalcResult {
    double vp = 0.0;  // m/s
    double vs = 0.0;  // m/s
    // Not ok: the velocities describe no material, and every text and value
    // below stays empty.
    Material::NWaveCheck waves = Material::NWaveCheck::ok;
    double poisson = 0.0;
    std::u16string poissonText;
    std::optional<double> rho;       // set when the density text is not empty
    std::optional<double> eValue;    // in the chosen unit, with the density
    std::u16string eText;            // "%.2f" of eValue; empty without density
    // Shown, never stored: G with the density and Vs; K with both
    // velocities too, unset when Vp² − 4/3·Vs² is not positive.
    std::optional<double> gValue;    // in the chosen unit
    std::u16string gText;            // "%.2f"; empty without a value
    std::optional<double> kValue;
    std::u16string kText;
};

/// The velocities of a pair (m/s), which the objects keep: the calculator
/// computes with them rather than with the rounded texts it shows, so that
/// it shows what the objects will hold.
struct SFixedVelocities {
    double vp = 0.0;
    double vs = 0.0;
};

/// Reads the texts (in the display unit; text that is no number reads as 0)
/// and computes ν and E: ν shows "0.0" while Vp or Vs is empty. With `fixed`
/// velocities those take the place of the velocity texts' numbers. A
/// velocity typed as 0 or less, or a Vs not below Vp/√2, gives no result at
/// all (`waves` says why), never a ν of 0 or less.
SCalcResult Recalculate(const SCalcTexts& texts, double lengthFactor, double eUnitFactor,
                        std::optional<SFixedVelocities> fixed = std::nullopt);

/// The edits' texts of the P-wave-only mode: ν is typed (the assumed ratio).
struct SPWaveTexts {
    std::u16string vp;
    std::u16string poisson;
    std::u16string density;
};

/// What the P-wave-only mode gives.
struct SPWaveResult {
    double vp = 0.0;                 // m/s
    Material::NWaveCheck waves = Material::NWaveCheck::ok;  // a typed Vp of 0 or less: no E
    std::optional<double> poisson;   // unset when the text is no number or outside 0-0.49
    std::optional<double> rho;       // set when the density text is not empty
    std::optional<double> eValue;    // with a density and a usable ν
    std::u16string eText;            // "%.2f" of eValue; empty without it
};

/// Reads the texts (Vp in the display unit) and computes E from Vp and the
/// assumed ν. Unlike the velocities, ν must be a plain number: text that is
/// no number is refused, not read as 0.
SPWaveResult RecalculatePWaveOnly(const SPWaveTexts& texts, double lengthFactor, double eUnitFactor);

/// Which edit a refusal of the velocities belongs beside.
enum class NWaveField { none, vp, vs };
NWaveField WaveProblemField(Material::NWaveCheck check);

/// Why the velocities were refused, as the calculator shows it beside the
/// field; Vs's limit Vp/√2 in the display unit. Empty for ok.
std::u16string WaveProblemText(Material::NWaveCheck check, double vp, double lengthFactor,
                               std::u16string_view velocityUnit);

/// The assumed ν as the edit shows it ("%.2f").
std::u16string AssumedPoissonText(double poisson);

/// The calculator over objects a (first in grid order) and b: Vp the larger
/// and Vs the smaller of their velocities (with correction factor), a's
/// length factor, unit and density; the velocities are fixed.
SCalcSetup PairSetup(const TObject& a, const TObject& b);

/// What "Ok" confirmed for a pair.
struct SPairResult {
    int eUnitId = 0;
    double rho = 0.0;
};

/// Writes the result into objects a and b of the document's working list:
/// a's Time 2 from its distance over b's velocity, b's from a's Time 1, each
/// one the other's velocity as Velocity 2, Time 2 off, E unit, density and
/// the link to the other; the document computes ν and E from these, as the
/// calculator showed them. The document tells its views and is modified.
void WritePairResult(CSonarkDoc& doc, int a, int b, const SPairResult& result);
