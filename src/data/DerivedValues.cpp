#include "data/DerivedValues.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string_view>

#include "calc/Material.h"
#include "data/SonarkData.h"
#include "data/SonarkDataOwner.h"

namespace {

using V = NObjectField;

// Truncates a non-negative computed value into a 32-bit field; values out of
// range (or not a number) saturate rather than wrap.
std::uint32_t ToField32(double v)
{
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

/// Stores `value` into `field`; the set of `which` when that changed it.
SObjectValues Assign(std::uint32_t& field, std::uint32_t value, NObjectField which)
{
    if (field == value) return {};
    field = value;
    return which;
}

/// Doubles compare by their bits, so that a NaN stored stays "unchanged".
SObjectValues Assign(double& field, double value, NObjectField which)
{
    if (std::bit_cast<std::uint64_t>(field) == std::bit_cast<std::uint64_t>(value)) return {};
    field = value;
    return which;
}

// --- when a value is computed ---------------------------------------------------

bool DistanceFromVelocity(const TObject& o, const ISonarkDataOwner*)
{
    return o.distanceFromVelocity == 1;
}

bool VelocityFromDistance(const TObject& o, const ISonarkDataOwner*)
{
    return o.distanceFromVelocity != 1;
}

bool Always(const TObject&, const ISonarkDataOwner*)
{
    return true;
}

// Only where a strength is shown: extended documents, objects with a curve
// whose type has a strength. Others keep the instrument's value.
bool StrengthShown(const TObject& o, const ISonarkDataOwner* owner)
{
    return owner && owner->IsExtended() && !HasNoStrength(o.measurementType) && o.curve.type != ctNone;
}

// --- the formulas ------------------------------------------------------------------

SObjectValues ComputeDistance(TObject& o, const ISonarkDataOwner*)
{
    // corrected m/s × 0.01 µs / 1000 = 0.00001 m
    return Assign(o.distance, ToField32(EffectiveVelocity(o) * o.time1 / 1000.0), V::distance);
}

SObjectValues ComputeVelocity(TObject& o, const ISonarkDataOwner*)
{
    // A zero transit time has no finite velocity; 0 shows "no value" instead of overflowing.
    const std::uint32_t v =
        o.time1 == 0 ? 0 : ToField32((o.distance / 100000.0) / (o.time1 / 1e8) * 100.0 + 0.5);
    return Assign(o.velocity, v, V::velocity);
}

SObjectValues ComputeVelocity2(TObject& o, const ISonarkDataOwner*)
{
    // 0.00001 m over 0.01 µs, in m/s
    return Assign(o.velocity2, o.time2 == 0 ? 0.0 : o.distance * 1000.0 / o.time2, V::velocity2);
}

SObjectValues ComputeStrength(TObject& o, const ISonarkDataOwner* owner)
{
    SObjectValues changed;
    const TConvCurve curve = owner->FindCurve(o.curve.name);
    if (!IdenticalCurves(o.curve, curve)) {
        o.curve = curve;
        changed |= V::curve;
    }
    if (o.curve.type == ctNone) return changed;  // the last strength stays
    const double r = HasNoStrength(o.measurementType) ? 0.0 : o.reboundValue / 10.0;
    const double s = EvaluateCurve(o.curve, EffectiveVelocity(o), r, 1.0);
    return changed | Assign(o.compressiveStrength, ToField32(s * 10.0 + 0.5), V::compressiveStrength);
}

/// The P- and S-wave velocities of an object: the larger and the smaller of
/// its own (corrected) velocity and velocity 2; none without both.
struct SWaves {
    double vp = 0.0;
    double vs = 0.0;
    bool both = false;
};

SWaves Waves(const TObject& o)
{
    const double v = EffectiveVelocity(o);
    const double v2 = o.velocity2;
    if (!(v > 0.0) || !(v2 > 0.0)) return {};
    return {std::max(v, v2), std::min(v, v2), true};
}

SObjectValues ComputePoisson(TObject& o, const ISonarkDataOwner*)
{
    const SWaves w = Waves(o);
    return Assign(o.poissonsRatio, w.both ? Material::PoissonsRatio(w.vp, w.vs) : 0.0, V::poissonsRatio);
}

SObjectValues ComputeEModulus(TObject& o, const ISonarkDataOwner*)
{
    const SWaves w = Waves(o);
    const double e = w.both ? Material::EModulus(o.density, w.vs, o.poissonsRatio, 1.0) : 0.0;
    return Assign(o.eModulus, e, V::eModulus);
}

// --- the table ---------------------------------------------------------------------

/// One row of the table: stored values and what they are computed from.
struct SDerivedRule {
    SObjectValues outputs;  // what the rule computes (the strength also refreshes its curve)
    SObjectValues inputs;
    /// Whether the rule computes anything for this object.
    bool (*applies)(const TObject& object, const ISonarkDataOwner* owner);
    /// Computes the outputs; returns those that changed.
    SObjectValues (*compute)(TObject& object, const ISonarkDataOwner* owner);
};

constexpr SObjectValues kVelocityInputs = V::velocity | V::correctionFactor;

// An object derives either its distance (from its velocity) or its velocity
// (from its distance), never both: the velocity an object's distance is
// derived from is its instrument's, which no edit changes.
constexpr SDerivedRule kRules[] = {
    {V::distance, V::time1 | V::correctionFactor, DistanceFromVelocity, ComputeDistance},
    {V::velocity, V::time1 | V::distance, VelocityFromDistance, ComputeVelocity},
    {V::velocity2, V::time2 | V::distance, Always, ComputeVelocity2},
    {V::compressiveStrength | V::curve,
     kVelocityInputs | V::curve | V::reboundValue | V::measurementType | V::unitSystem | V::strengthUnit,
     StrengthShown, ComputeStrength},
    {V::poissonsRatio, kVelocityInputs | V::velocity2 | V::eModulusUnit, Always, ComputePoisson},
    {V::eModulus, kVelocityInputs | V::velocity2 | V::density | V::poissonsRatio | V::eModulusUnit, Always,
     ComputeEModulus},
};

// No rule reads what a later rule computes: one pass in table order is enough.
constexpr bool InDependencyOrder()
{
    SObjectValues later;
    for (std::size_t i = std::size(kRules); i-- > 0;) {
        if (kRules[i].inputs.Intersects(later)) return false;
        later |= kRules[i].outputs;
    }
    return true;
}
static_assert(InDependencyOrder(), "a derived value is read before it is computed");

// What the table computes is what kDerivedFields names (the tests check
// that the description keeps and shows each of them).
constexpr bool OutputsAreTheDerivedFields()
{
    SObjectValues outputs;
    for (const SDerivedRule& rule : kRules) outputs |= rule.outputs;
    return outputs == kDerivedFields;
}
static_assert(OutputsAreTheDerivedFields(), "kDerivedFields names exactly what the table computes");

}  // namespace

bool IdenticalCurves(const TConvCurve& a, const TConvCurve& b)
{
    const auto bits = [](const TConvCurve& c) {
        std::array<std::uint64_t, 4> r{};
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = std::bit_cast<std::uint64_t>(c.coef[i]);
        return r;
    };
    return a.version == b.version && a.type == b.type && bits(a) == bits(b) && a.vMin == b.vMin &&
           a.vMax == b.vMax && a.name == b.name;
}

SObjectValues RecomputeDerived(TObject& object, SObjectValues edited, const ISonarkDataOwner* owner)
{
    SObjectValues dirty = edited;
    SObjectValues changed;
    for (const SDerivedRule& rule : kRules) {
        if (!rule.inputs.Intersects(dirty) || !rule.applies(object, owner)) continue;
        const SObjectValues now = rule.compute(object, owner);
        dirty |= now;
        changed |= now;
    }
    return changed;
}

std::string ObjectValueNames(SObjectValues values)
{
    std::string names;
    const auto add = [&names](std::string_view name) {
        if (!names.empty()) names += '|';
        names += name;
    };
    for (const SObjectField& f : ObjectFieldTable())
        if (values.Has(f.field)) add(f.name);
    for (std::size_t m = 0; m < kObjectMarkCount; ++m)
        if (values.Has(static_cast<NObjectMark>(m))) add(ObjectMarkName(static_cast<NObjectMark>(m)));
    return names;
}
