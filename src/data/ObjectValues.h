#pragma once
// The values of a measurement object that edits set and recomputations
// change, as a small set: an edit reports which of them changed, the
// recompute table names which feed which, and the views are told the set.

#include <cstdint>

enum class NObjectValue : std::uint8_t {
    name,
    comment,
    dateTime,
    measurementType,
    unitSystem,
    strengthUnit,
    correctionFactor,
    time1,
    time2,
    time2Off,
    linkedGuid,
    distance,
    velocity,
    velocity2,
    curve,
    reboundValue,
    compressiveStrength,
    density,
    poissonsRatio,
    eModulus,
    eModulusUnit,
    expanded,
    selected,
    changed,
    inSummary,
};

inline constexpr int kObjectValueCount = static_cast<int>(NObjectValue::inSummary) + 1;

/// A set of object values; plain value, cheap to copy.
class SObjectValues {
public:
    constexpr SObjectValues() = default;
    constexpr SObjectValues(NObjectValue v) : bits_(Bit(v)) {}  // NOLINT: a single value is a set of one

    /// Every value: an object replaced as a whole.
    static constexpr SObjectValues All()
    {
        SObjectValues all;
        all.bits_ = (std::uint32_t{1} << kObjectValueCount) - 1;
        return all;
    }

    constexpr bool Has(NObjectValue v) const { return (bits_ & Bit(v)) != 0; }
    constexpr bool Any() const { return bits_ != 0; }
    constexpr bool Intersects(SObjectValues other) const { return (bits_ & other.bits_) != 0; }
    constexpr std::uint32_t Bits() const { return bits_; }

    constexpr SObjectValues& operator|=(SObjectValues other)
    {
        bits_ |= other.bits_;
        return *this;
    }
    friend constexpr SObjectValues operator|(SObjectValues a, SObjectValues b) { return a |= b; }
    friend constexpr bool operator==(SObjectValues, SObjectValues) = default;

private:
    static constexpr std::uint32_t Bit(NObjectValue v) { return std::uint32_t{1} << static_cast<unsigned>(v); }
    std::uint32_t bits_ = 0;
};

constexpr SObjectValues operator|(NObjectValue a, NObjectValue b)
{
    return SObjectValues(a) | SObjectValues(b);
}
