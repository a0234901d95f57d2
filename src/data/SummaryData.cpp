/*
 * Keeps the summary's membership and statistics in step with an object list. Add and Remove update
 * both the GUID list and each object's inSummary flag. The first member becomes the reference: its
 * type decides which other objects may join, and its unit system and strength unit are what every
 * value is converted to. Recalculate reads only the inSummary flags, not the GUID list, so the two
 * must be kept aligned through these methods. CycleOrder and CycleQuantity step the display
 * choices, and the quantity cycle depends on the reference type.
 */
#include "data/SummaryData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "curves/ConvCurve.h"
#include "data/SonarkData.h"

// Equal types always match; two different types match only when both are in the direct family.
bool SummaryTypesCompatible(std::uint8_t a, std::uint8_t b)
{
    return a == b || (IsDirectFamily(a) && IsDirectFamily(b));
}

// Clear(false) drops the members, statistics and reference but keeps the comment, bar order and
// chosen quantity; Clear(true) also resets those to -1 and time 1.
void CSummaryData::Clear(bool all)
{
    members_.clear();
    statistics_ = {};
    referenceGuid_ = TGuid{};
    referenceType_ = referenceUnitSystem_ = referenceStrengthUnit_ = 0;
    if (all) {
        comment_.clear();
        order_ = -1;
        quantity_ = sqTime1;
    }
}

bool CSummaryData::IsMember(const TGuid& guid) const
{
    return std::find(members_.begin(), members_.end(), guid) != members_.end();
}

std::uint8_t CSummaryData::ReferenceTypeFor(std::uint8_t objectType) const
{
    // With no members the object's type is compared with itself and so always passes, which lets
    // the first object in.
    return members_.empty() ? objectType : referenceType_;
}

CSummaryData::NAddResult CSummaryData::Add(CSonarkData& list, int index)
{
    const TObject* o = list.GetObject(index);
    if (!o) return NAddResult::AlreadyMember;
    if (IsMember(o->guid)) return NAddResult::AlreadyMember;
    if (!SummaryTypesCompatible(o->measurementType, ReferenceTypeFor(o->measurementType))) {
        // A refused object has its flag cleared, so Recalculate, which counts flagged objects,
        // leaves it out.
        list.SetInSummary(index, false);
        return NAddResult::Incompatible;
    }
    // The first member fixes the reference type and units for every member that follows.
    if (members_.empty()) SetReference(o->guid, o->measurementType, o->unitSystem, o->strengthUnit);
    members_.push_back(o->guid);
    list.SetInSummary(index, true);
    return NAddResult::Added;
}

void CSummaryData::Remove(CSonarkData& list, int index)
{
    const TObject* o = list.GetObject(index);
    if (!o) return;
    const auto it = std::find(members_.begin(), members_.end(), o->guid);
    if (it != members_.end()) {
        // When the reference leaves, the next member's GUID takes over; its type and units are
        // read from the list only at the next Recalculate.
        const bool wasFirst = it == members_.begin();
        members_.erase(it);
        if (wasFirst && !members_.empty()) referenceGuid_ = members_.front();
    }
    // The flag is cleared even for an object that was not a member.
    list.SetInSummary(index, false);
}

bool CSummaryData::AddAll(CSonarkData& list, bool selectedOnly)
{
    bool refused = false;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (selectedOnly && !list.At(i).selected) continue;
        // Objects already in the summary return AlreadyMember and do not count as refused; a
        // single refusal is enough to return true.
        refused |= Add(list, i) == NAddResult::Incompatible;
    }
    return refused;
}

void CSummaryData::RemoveAll(CSonarkData& list, bool selectedOnly)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (!selectedOnly || list.At(i).selected) Remove(list, i);
}

void CSummaryData::SetReference(const TGuid& guid, std::uint8_t type, std::uint8_t unitSystem,
                                std::uint8_t strengthUnit)
{
    referenceGuid_ = guid;
    referenceType_ = type;
    referenceUnitSystem_ = unitSystem;
    referenceStrengthUnit_ = strengthUnit;
}

double CSummaryData::Value(const CSonarkData& list, int index, int quantity) const
{
    const TObject& o = list.At(index);
    // Unit system 1 scales lengths and velocity to feet; times and strength are not scaled by it.
    const double lengthFactor = referenceUnitSystem_ == 1 ? kFeetPerMetre : 1.0;
    switch (quantity) {
    // Times are stored in hundredths of a microsecond: 1234 gives 12.34 µs.
    case sqTime1: return o.time1 / 100.0;
    case sqTime2: return o.time2 / 100.0;
    case sqVelocity: return EffectiveVelocity(o) * lengthFactor;
    // Distance and crack depth are stored in 0.00001 m: 125000 gives 1.25 m before the feet
    // factor.
    case sqDistance: return o.distance / 100000.0 * lengthFactor;
    case sqCrackDepth: return o.crackDepth / 100000.0 * lengthFactor;
    case sqStrength: return list.GetStrength(index, true, referenceStrengthUnit_);
    default: return 0.0;
    }
}

std::u16string CSummaryData::UnitText(int quantity) const
{
    switch (quantity) {
    case sqTime1:
    case sqTime2: return u"µs";
    case sqVelocity: return LengthUnitName(referenceUnitSystem_) + u"/s";
    case sqDistance:
    case sqCrackDepth: return LengthUnitName(referenceUnitSystem_);
    case sqStrength: return StrengthUnitName(referenceStrengthUnit_);
    default: return {};
    }
}

const char16_t* CSummaryData::NumberFormat(int quantity)
{
    // Distance keeps three decimals, every other quantity one.
    return quantity == sqDistance ? u"%0.3f" : u"%0.1f";
}

void CSummaryData::Recalculate(const CSonarkData& list, bool extended)
{
    // The reference object, when still in the list, supplies the units.
    const int ref = list.FindByGuid(referenceGuid_, false);
    if (ref >= 0) {
        const TObject& o = list.At(ref);
        referenceType_ = o.measurementType;
        referenceUnitSystem_ = o.unitSystem;
        referenceStrengthUnit_ = o.strengthUnit;
    }
    // All six quantities are recomputed on each call, whichever one is shown.
    for (int q = 0; q < 6; ++q) {
        SStatistics s;
        s.quantity = q;
        s.minimum = DBL_MAX;
        s.maximum = DBL_MIN;  // the smallest positive number: values at or below zero never become the maximum
        if (q == sqStrength && !extended) {
            // Without an extended data set the strength record is all zeros except its quantity.
            statistics_[static_cast<std::size_t>(q)] = SStatistics{0, 0, 0, 0, q, 0};
            continue;
        }
        std::vector<double> values;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.At(i).inSummary) values.push_back(Value(list, i, q));
        double sum = 0.0;
        for (double v : values) {
            sum += v;
            s.minimum = std::min(s.minimum, v);
            s.maximum = std::max(s.maximum, v);
        }
        s.count = static_cast<int>(values.size());
        // With no flagged objects the count and mean are 0, while minimum and maximum keep their
        // start values.
        s.mean = values.empty() ? 0.0 : sum / s.count;
        if (s.count >= 2) {
            double squares = 0.0;
            for (double v : values) squares += (v - s.mean) * (v - s.mean);
            // Sample deviation divides by count - 1: values 2 and 4 give mean 3, squares 2 and
            // deviation √2 ≈ 1.414.
            s.deviation = std::sqrt(squares / (s.count - 1));
        }
        statistics_[static_cast<std::size_t>(q)] = s;
    }
}

const CSummaryData::SStatistics& CSummaryData::GetStatistics(int quantity) const
{
    static const SStatistics none{};
    // A quantity outside 0 to 5 gets one shared all-zero record instead of an index past the
    // array.
    return quantity >= 0 && quantity < 6 ? statistics_[static_cast<std::size_t>(quantity)] : none;
}

void CSummaryData::CycleOrder()
{
    // Order runs 0, 1, 2, 0 and so on; the start value -1 is read as 0, so its first step gives 1.
    order_ = (std::max(order_, 0) + 1) % 3;
}

void CSummaryData::CycleQuantity(bool extended)
{
    const std::uint8_t t = referenceType_;
    int next = sqTime1;
    // The direct family cycles time 1, velocity, distance and, with an extended set, strength;
    // surface cycles time 1, time 2, velocity; crack cycles time 1, time 2, crack depth. Any other
    // type, or a quantity outside its cycle, goes back to time 1.
    if (IsDirectFamily(t)) {
        switch (quantity_) {
        case sqTime1: next = sqVelocity; break;
        case sqVelocity: next = sqDistance; break;
        case sqDistance: next = extended ? sqStrength : sqTime1; break;
        default: next = sqTime1; break;
        }
    } else if (t == mtSurface) {
        next = quantity_ == sqTime1 ? sqTime2 : quantity_ == sqTime2 ? sqVelocity : sqTime1;
    } else if (t == mtCrack) {
        next = quantity_ == sqTime1 ? sqTime2 : quantity_ == sqTime2 ? sqCrackDepth : sqTime1;
    }
    quantity_ = next;
}
