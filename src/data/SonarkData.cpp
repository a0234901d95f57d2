/*
 * Implements CSonarkData's list handling, identity lookups, setters and unit conversions. Each
 * setter passes a write lambda to Edit. Edit stores the field, adds the dependents that
 * RecomputeDerived reports and marks the owner modified when the setter is one that marks. The
 * returned SObjectValues tells the caller what changed. Reads go through At, which falls back to
 * one shared neutral object beyond the end, while Find throws on a negative index. Stored integers
 * are scaled: times in hundredths of a µs, distances in hundred-thousandths of a metre, velocity
 * and correction factor in hundredths, rebound value and strength in tenths.
 */
#include "data/SonarkData.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "data/DerivedValues.h"

namespace {

const TObject& NeutralObject()
{
    // Built once on first use and shared by every list, so At can return a reference beyond the
    // end instead of null.
    static const TObject neutral = [] {
        TObject o;
        o.samplingRate = 2000;
        o.correctionFactor = 0;
        o.time2Off = 0;
        o.densityUnit.clear();
        o.reserved = 0;
        o.position = 0;
        o.curve.type = 0;
        o.curve.vMin = 0;
        o.curve.vMax = 0;
        o.curve.version = CVersion();
        return o;
    }();
    return neutral;
}

}  // namespace

double EffectiveVelocity(const TObject& o)
{
    // Velocity is stored in hundredths of m/s and the factor in hundredths, so velocity 400000
    // with factor 95 gives 4000 × 0.95 = 3800 m/s.
    return o.velocity / 100.0 * o.correctionFactor / 100.0;
}

double LengthFactor(const TObject& o, bool metric)
{
    // Feet only when the caller does not force metric and the object's unit system is 1; every
    // other combination keeps metres.
    return !metric && o.unitSystem == 1 ? kFeetPerMetre : 1.0;
}

TObject* CSonarkData::Find(int index) const
{
    // A negative index is treated as a caller's bug and throws, whereas an index past the end is a
    // normal miss that returns null.
    if (index < 0) throw std::invalid_argument("CSonarkData: negative index");
    return static_cast<std::size_t>(index) < objects_.size() ? objects_[static_cast<std::size_t>(index)].get()
                                                             : nullptr;
}

void CSonarkData::MarkModified()
{
    if (owner_) owner_->MarkModified();
}

TObject* CSonarkData::GetObject(int index) { return Find(index); }
const TObject* CSonarkData::GetObject(int index) const { return Find(index); }

const TObject& CSonarkData::At(int index) const
{
    const TObject* o = Find(index);
    // Readers never need a null check: a missing object reads as zeros and sampling rate 2000.
    return o ? *o : NeutralObject();
}

void CSonarkData::RemoveAll()
{
    // The owner is not told: clearing is part of loading or closing, which set the modified flag
    // themselves.
    objects_.clear();
    sortMode_ = 0;
}

void CSonarkData::RemoveAt(int index)
{
    // Find throws on a negative index, so the erase below only ever sees a valid position; past
    // the end nothing changes and nothing is marked.
    if (!Find(index)) return;
    objects_.erase(objects_.begin() + index);
    MarkModified();
}

void CSonarkData::Append(std::unique_ptr<TObject> object)
{
    // A null pointer is dropped silently.
    if (object) objects_.push_back(std::move(object));
}

void CSonarkData::TakeObjectsFrom(CSonarkData& other)
{
    objects_.reserve(objects_.size() + other.objects_.size());
    // Pointers move, so the objects keep their fields, including position; neither list's owner is
    // marked modified.
    for (auto& o : other.objects_) objects_.push_back(std::move(o));
    other.objects_.clear();
}

int CSonarkData::FindByGuid(const TGuid& guid, bool fromEnd) const
{
    const int n = GetCount();
    for (int k = 0; k < n; ++k) {
        // With fromEnd the scan runs n-1 down to 0, so the last object with the guid wins when
        // several share it.
        const int i = fromEnd ? n - 1 - k : k;
        if (objects_[static_cast<std::size_t>(i)]->guid == guid) return i;
    }
    return -1;
}

CSonarkData::SOverlap CSonarkData::FindOverlap(std::span<const TSonarkObject> downloaded) const
{
    const std::vector<const TObject*> byDate = InOrder(smDateAscending);
    const int n = GetCount();
    const int m = static_cast<int>(downloaded.size());
    const auto same = [](const TObject& a, const TSonarkObject& b) {
        return a.objectId == b.ObjectId() && a.serialNumber == b.texts[itSerialNumber] &&
               a.deviceName == b.texts[itDeviceName] && a.hardwareRevision == b.texts[itHardwareRevision];
    };
    // Each start i is chosen so the tail from i to the end is no longer than the download.
    // Example: n = 5, m = 3 tries only i = 2, comparing date-ordered objects 2, 3, 4 with
    // downloaded 0, 1, 2, and a full match gives {2, 3}.
    for (int i = std::max(0, n - m); i < std::min(n, m); ++i) {
        bool match = true;
        // Stops at the first mismatch; the earliest matching start gives the longest overlap.
        for (int k = 0; i + k < n && match; ++k)
            match = same(*byDate[static_cast<std::size_t>(i + k)], downloaded[static_cast<std::size_t>(k)]);
        if (match) return {i, n - i};
    }
    return {};
}

std::uint32_t CSonarkData::GetMaxTime1() const
{
    std::uint32_t best = 0;
    // An empty list yields 0.
    for (const auto& o : objects_) best = std::max(best, o->time1);
    return best;
}

void CSonarkData::ClearSelection()
{
    for (auto& o : objects_) o->selected = 0;
}

// --- setters -----------------------------------------------------------------

namespace {

/// Stores `value`; true when that changed the field.
template <typename T, typename U>
bool Store(T& field, const U& value)
{
    // Equal values are neither written nor reported, so setting a field to its current value
    // changes only what RecomputeDerived reports.
    if (field == value) return false;
    field = value;
    return true;
}

bool Store(double& field, double value)
{
    // By the bits: a NaN stored again is no change.
    if (std::bit_cast<std::uint64_t>(field) == std::bit_cast<std::uint64_t>(value)) return false;
    field = value;
    return true;
}

bool StoreFlag(std::uint8_t& field, bool value)
{
    // Normalises to 0 or 1, so a flag holding 2 set to true is rewritten and reported as changed.
    return Store(field, static_cast<std::uint8_t>(value ? 1 : 0));
}

constexpr bool kMarks = true;  // the setter marks the document modified
constexpr bool kLeaves = false;

using V = NObjectField;
using M = NObjectMark;

}  // namespace

template <typename FWrite>
SObjectValues CSonarkData::Edit(int index, SObjectValues input, bool marksModified, FWrite write)
{
    TObject* o = Find(index);
    // A missing object yields an empty set: nothing is recomputed and the document is not marked.
    if (!o) return {};
    SObjectValues changed = write(*o) ? input : SObjectValues();
    // The dependents follow whether or not the input changed: an edit never
    // leaves a derived value as it was computed before.
    changed |= RecomputeDerived(*o, input, owner_);
    // Marks whenever the setter is a marking one, even if the value was already stored.
    if (marksModified) MarkModified();
    return changed;
}

SObjectValues CSonarkData::SetName(int index, std::u16string_view name)
{
    return Edit(index, V::name, kMarks, [&](TObject& o) { return Store(o.name, name); });
}

SObjectValues CSonarkData::SetComment(int index, std::u16string_view comment)
{
    return Edit(index, V::comment, kMarks, [&](TObject& o) { return Store(o.comment, comment); });
}

SObjectValues CSonarkData::SetMeasurementType(int index, std::uint8_t type)
{
    return Edit(index, V::measurementType, kMarks, [&](TObject& o) { return Store(o.measurementType, type); });
}

SObjectValues CSonarkData::SetCorrectionFactor(int index, std::uint16_t factor)
{
    return Edit(index, V::correctionFactor, kMarks, [&](TObject& o) { return Store(o.correctionFactor, factor); });
}

SObjectValues CSonarkData::SetDensity(int index, double density)
{
    return Edit(index, V::density, kMarks, [&](TObject& o) { return Store(o.density, density); });
}

SObjectValues CSonarkData::SetEModulusUnit(int index, std::uint8_t unit)
{
    return Edit(index, V::eModulusUnit, kMarks, [&](TObject& o) { return Store(o.eModulusUnit, unit); });
}

SObjectValues CSonarkData::SetVelocity2(int index, double velocity2)
{
    return Edit(index, V::velocity2, kMarks, [&](TObject& o) { return Store(o.velocity2, velocity2); });
}

SObjectValues CSonarkData::SetExpanded(int index, bool expanded)
{
    return Edit(index, V::expanded, kMarks, [&](TObject& o) { return StoreFlag(o.expanded, expanded); });
}

SObjectValues CSonarkData::SetUnitSystem(int index, std::uint8_t unitSystem)
{
    return Edit(index, V::unitSystem, kLeaves, [&](TObject& o) { return Store(o.unitSystem, unitSystem); });
}

SObjectValues CSonarkData::SetStrengthUnit(int index, std::uint8_t unit)
{
    return Edit(index, V::strengthUnit, kLeaves, [&](TObject& o) { return Store(o.strengthUnit, unit); });
}

SObjectValues CSonarkData::SetTime1(int index, std::uint32_t time1)
{
    return Edit(index, V::time1, kLeaves, [&](TObject& o) { return Store(o.time1, time1); });
}

SObjectValues CSonarkData::ResetTime1(int index)
{
    const TObject* o = Find(index);
    // Goes through SetTime1 so the values derived from Time 1 are recomputed as for a typed entry.
    return o ? SetTime1(index, o->measuredTime1) : SObjectValues();
}

SObjectValues CSonarkData::SetTime2(int index, std::uint32_t time2)
{
    return Edit(index, V::time2, kLeaves, [&](TObject& o) { return Store(o.time2, time2); });
}

SObjectValues CSonarkData::SetTime2Off(int index, bool off)
{
    return Edit(index, V::time2Off, kLeaves, [&](TObject& o) { return StoreFlag(o.time2Off, off); });
}

SObjectValues CSonarkData::SetLinkedGuid(int index, const TGuid& guid)
{
    return Edit(index, V::linkedGuid, kLeaves, [&](TObject& o) { return Store(o.linkedGuid, guid); });
}

SObjectValues CSonarkData::SetCurve(int index, const TConvCurve& curve)
{
    return Edit(index, V::curve, kLeaves, [&](TObject& o) {
        // IdenticalCurves decides equality, so a curve that compares identical is not reported as
        // changed.
        if (IdenticalCurves(o.curve, curve)) return false;
        o.curve = curve;
        return true;
    });
}

SObjectValues CSonarkData::SetReboundValue(int index, double value)
{
    // Adding 0.5 before the truncating cast rounds to the nearest tenth: 35.27 gives 353.2, stored
    // as 353 (35.3). Values at or below zero store 0, and large ones are clamped to 65535.
    const double tenths = value * 10.0 + 0.5;
    const std::uint16_t stored = tenths <= 0 ? 0 : tenths >= 65535.0 ? 65535 : static_cast<std::uint16_t>(tenths);
    return Edit(index, V::reboundValue, kLeaves, [&](TObject& o) { return Store(o.reboundValue, stored); });
}

SObjectValues CSonarkData::SetSelected(int index, bool selected)
{
    return Edit(index, M::selected, kLeaves, [&](TObject& o) { return StoreFlag(o.selected, selected); });
}

SObjectValues CSonarkData::SetChanged(int index, bool changed)
{
    return Edit(index, M::changed, kLeaves, [&](TObject& o) { return StoreFlag(o.changed, changed); });
}

SObjectValues CSonarkData::SetInSummary(int index, bool inSummary)
{
    return Edit(index, V::inSummary, kLeaves, [&](TObject& o) { return StoreFlag(o.inSummary, inSummary); });
}

SObjectValues CSonarkData::SetDateTime(int index, std::int64_t dateTime)
{
    return Edit(index, V::dateTime, kLeaves, [&](TObject& o) { return Store(o.dateTime, dateTime); });
}

SObjectValues CSonarkData::SetTestPoint(int index, const std::optional<STestPoint>& point)
{
    const TObject* o = Find(index);
    if (!o) return {};
    const std::optional<STestPoint> before = TestPointOf(*o);
    SObjectValues input = V::element | V::pointX | V::pointY;
    // Only when a point exists both before and after are the unchanged coordinates left out. A
    // point newly set or cleared reports all three.
    if (before && point) {
        input = {};
        if (before->element != point->element) input |= V::element;
        if (before->x != point->x) input |= V::pointX;
        if (before->y != point->y) input |= V::pointY;
    }
    return Edit(index, input, kLeaves, [&](TObject& t) { return StoreTestPoint(t, point); });
}

SObjectValues CSonarkData::RecalcStrength(int index)
{
    // Nothing is stored: the curve's name stays, the library decides the rest.
    return Edit(index, V::curve, kLeaves, [](TObject&) { return false; });
}

// --- values ------------------------------------------------------------------

double CSonarkData::GetTime1Us(int index) const { return At(index).time1 / 100.0; }
// Time 2 is stored in hundredths of a µs: 12345 reads as 123.45 µs.
double CSonarkData::GetTime2Us(int index) const { return At(index).time2 / 100.0; }

double CSonarkData::GetDistance(int index, bool metric) const
{
    const TObject& o = At(index);
    // 150000 reads as 1.5 m, or about 4.92 ft for an imperial object when metric is false.
    return o.distance / 100000.0 * LengthFactor(o, metric);
}

double CSonarkData::GetCrackDepth(int index, bool metric) const
{
    const TObject& o = At(index);
    return o.crackDepth / 100000.0 * LengthFactor(o, metric);
}

double CSonarkData::GetVelocity(int index, bool metric) const
{
    const TObject& o = At(index);
    return EffectiveVelocity(o) * LengthFactor(o, metric);
}

double CSonarkData::GetReboundValue(int index) const
{
    const TObject& o = At(index);
    // Surface and Crack objects carry no rebound value, whatever the field holds.
    return HasNoStrength(o.measurementType) ? 0.0 : o.reboundValue / 10.0;
}

double CSonarkData::GetStrength(int index, bool metric, int targetUnit) const
{
    const TObject& o = At(index);
    if (HasNoStrength(o.measurementType) || o.curve.type == ctNone) return 0.0;
    // Stored in tenths of MPa: 355 reads as 35.5. The two conversions below apply one after the
    // other.
    double value = o.compressiveStrength / 10.0;
    if (!metric) value *= ConvertStrength(suMPa, o.strengthUnit);
    if (targetUnit >= 0 && targetUnit <= 3) value *= ConvertStrength(suMPa, targetUnit);
    return value;
}
