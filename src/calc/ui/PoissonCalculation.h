#pragma once
// The calculator's arithmetic without a window: what the dialog shows after
// a recalculation, how a pair of objects sets it up, and what "Ok" writes
// into the pair.

#include <optional>
#include <string>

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
    double poisson = 0.0;
    std::u16string poissonText;
    std::optional<double> rho;       // set when the density text is not empty
    std::optional<double> eValue;    // in the chosen unit, with the density
    std::u16string eText;            // "%.2f" of eValue; empty without density
};

/// Reads the texts (in the display unit; text that is no number reads as 0)
/// and computes ν and E: ν shows "0.0" while Vp or Vs is empty.
SCalcResult Recalculate(const SCalcTexts& texts, double lengthFactor, double eUnitFactor);

/// The calculator over objects a (first in grid order) and b: Vp the larger
/// and Vs the smaller of their velocities (with correction factor), a's
/// length factor, unit and density; the velocities are fixed.
SCalcSetup PairSetup(const TObject& a, const TObject& b);

/// What "Ok" confirmed for a pair.
struct SPairResult {
    double poisson = 0.0;
    double eModulusMPa = 0.0;
    int eUnitId = 0;
    double rho = 0.0;
};

/// Writes the result into objects a and b of the document's working list:
/// a's Time 2 from its distance over b's velocity, b's from a's Time 1, each
/// one the other's velocity as Velocity 2, Time 2 off, ν, E, unit, density
/// and the link to the other. The document tells its views and is modified.
void WritePairResult(CSonarkDoc& doc, int a, int b, const SPairResult& result);
