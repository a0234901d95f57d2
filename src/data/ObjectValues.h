#pragma once
// What changed on a measurement object, as a small set: an edit reports
// which of the object's fields (ObjectFields.h) changed, the edited one and
// those recomputed from it (DerivedValues.h), and the views are told the set.
//
// Beside the fields, the set holds the marks the views keep on an object.
// They are no fields: never saved, exported, listed or shown in a column,
// and nothing is computed from them, so the field description and the
// walks over it stay what an object's record holds.
//
// correctedVelocity, the record's form of the velocity and the correction
// factor, is never in a change: it is made from those two when written.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/ObjectFields.h"

/// The marks the views keep on an object.
enum class NObjectMark : std::uint8_t {
    selected,
    changed,  // new since the object page last placed its rows
};

inline constexpr std::size_t kObjectMarkCount = static_cast<std::size_t>(NObjectMark::changed) + 1;

constexpr std::string_view ObjectMarkName(NObjectMark mark)
{
    switch (mark) {
    case NObjectMark::selected: return "selected";
    case NObjectMark::changed: return "changed";
    }
    return "?";
}

/// A set of an object's fields and marks; plain value, cheap to copy.
class SObjectValues {
public:
    constexpr SObjectValues() = default;
    constexpr SObjectValues(NObjectField f) : bits_(Bit(f)) {}  // NOLINT: a single field is a set of one
    constexpr SObjectValues(NObjectMark m) : bits_(Bit(m)) {}   // NOLINT: a single mark is a set of one

    /// Every field and mark: an object replaced as a whole.
    static constexpr SObjectValues All()
    {
        SObjectValues all;
        all.bits_ = (std::uint64_t{1} << (kObjectFieldCount + kObjectMarkCount)) - 1;
        return all;
    }

    constexpr bool Has(NObjectField f) const { return (bits_ & Bit(f)) != 0; }
    constexpr bool Has(NObjectMark m) const { return (bits_ & Bit(m)) != 0; }
    constexpr bool Any() const { return bits_ != 0; }
    constexpr bool Intersects(SObjectValues other) const { return (bits_ & other.bits_) != 0; }

    constexpr SObjectValues& operator|=(SObjectValues other)
    {
        bits_ |= other.bits_;
        return *this;
    }
    friend constexpr SObjectValues operator|(SObjectValues a, SObjectValues b) { return a |= b; }
    friend constexpr bool operator==(SObjectValues, SObjectValues) = default;

private:
    // The fields take the low bits in their order, the marks the ones after them.
    static_assert(kObjectFieldCount + kObjectMarkCount < 64, "the set holds 63 fields and marks");
    static constexpr std::uint64_t Bit(NObjectField f) { return std::uint64_t{1} << static_cast<unsigned>(f); }
    static constexpr std::uint64_t Bit(NObjectMark m)
    {
        return std::uint64_t{1} << (kObjectFieldCount + static_cast<unsigned>(m));
    }
    std::uint64_t bits_ = 0;
};

constexpr SObjectValues operator|(NObjectField a, NObjectField b)
{
    return SObjectValues(a) | SObjectValues(b);
}
