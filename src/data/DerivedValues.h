#pragma once
// The values of a measurement object that are computed from others, in one
// table (DerivedValues.cpp), and the one function every edit of an object
// runs through.
//
// Stored with the object (and the project file), so never left stale:
//
//   value                      computed from                                  when
//   distance                   Time 1, correction factor (and the velocity)   distance is derived from velocity
//   velocity                   Time 1, distance                               otherwise
//   velocity 2                 Time 2, distance                               always (0 without Time 2)
//   curve, strength            velocity, correction factor, curve, rebound    extended documents, for an object
//                              value, measurement type, unit system,          whose strength is shown (not
//                              strength unit                                  Surface or Crack, with a curve)
//   Poisson's ratio            velocity, correction factor, velocity 2,       always (0 without both velocities)
//                              E-modulus unit
//   E-modulus (MPa)            velocity, correction factor, velocity 2,       always (0 without both velocities)
//                              density, Poisson's ratio, E-modulus unit
//
// The strength's curve is the library's curve of the object's curve name;
// without it the stored strength stays. The units trigger a recomputation
// (their edits recalculate the object) without entering the formulas: the
// stored values are metric, in MPa.
//
// The crack depth is the instrument's; nothing here computes it.
//
// Computed when shown, never stored: the displayed velocity, distance and
// crack depth in the object's unit, the strength in its unit, the grade
// (from the displayed velocity) and the summary's statistics (kept by the
// document, recomputed when a member's kSummaryInputs change).

#include <string>

#include "data/Object.h"
#include "data/ObjectValues.h"

class ISonarkDataOwner;

/// Recomputes, in dependency order, every stored value that depends on
/// `edited` (directly or through another recomputed value) and returns the
/// values that changed. `owner` supplies the curve library and the extended
/// mode; without one no strength is computed.
SObjectValues RecomputeDerived(TObject& object, SObjectValues edited, const ISonarkDataOwner* owner);

/// The stored values the table computes (the compiler checks that it names
/// exactly the table's outputs): fields of the description, each with its
/// stored value and its text.
inline constexpr SObjectValues kDerivedFields = NObjectField::distance | NObjectField::velocity |
                                                NObjectField::velocity2 | NObjectField::compressiveStrength |
                                                NObjectField::curve | NObjectField::poissonsRatio |
                                                NObjectField::eModulus;

/// The stored values the summary's statistics read (of its members, and
/// the reference member's units and type).
inline constexpr SObjectValues kSummaryInputs =
    NObjectField::time1 | NObjectField::time2 | NObjectField::velocity | NObjectField::correctionFactor |
    NObjectField::distance | NObjectField::crackDepth | NObjectField::compressiveStrength | NObjectField::curve |
    NObjectField::measurementType | NObjectField::unitSystem | NObjectField::strengthUnit;

/// Every field equal (the coefficients by their bits).
bool IdenticalCurves(const TConvCurve& a, const TConvCurve& b);

/// The names of the fields and marks of a set, in their order, joined by
/// '|' ("time1|velocity"); empty for none. For messages and tests.
std::string ObjectValueNames(SObjectValues values);
