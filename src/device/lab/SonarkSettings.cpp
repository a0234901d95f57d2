/*
 * Implements the curve slot and rebound accessors and CompleteReading over the raw record. Five
 * 49-byte slots start at 67 and end at 311, followed by five 2-byte rebound values at 312 to 321,
 * which ends exactly at 322. SlotIndex rejects k outside 0 to 4 with std::out_of_range.
 */
#include "device/lab/SonarkSettings.h"

#include <algorithm>
#include <stdexcept>

#include "base/ByteOrder.h"

namespace {

constexpr std::size_t kCurvesOffset = 67;
constexpr std::size_t kSlotSize = 49;
constexpr std::size_t kReboundOffset = 312;

std::size_t SlotIndex(int k)
{
    if (k < 0 || k >= kCurveSlotCount) throw std::out_of_range("curve slot");
    return static_cast<std::size_t>(k);
}

}  // namespace

std::span<std::uint8_t, 49> TSonarkSettings::CurveSlot(int k)
{
    // Slot 2, for example, starts at 67 + 49 * 2 = 165.
    return std::span<std::uint8_t, 49>(bytes.data() + kCurvesOffset + kSlotSize * SlotIndex(k), kSlotSize);
}

std::span<const std::uint8_t, 49> TSonarkSettings::CurveSlot(int k) const
{
    return std::span<const std::uint8_t, 49>(bytes.data() + kCurvesOffset + kSlotSize * SlotIndex(k), kSlotSize);
}

std::uint16_t TSonarkSettings::ReboundValue(int k) const
{
    return Get16(kReboundOffset + 2 * SlotIndex(k));
}

void TSonarkSettings::SetReboundValue(int k, std::uint16_t v)
{
    Put16(kReboundOffset + 2 * SlotIndex(k), v);
}

std::uint16_t TSonarkSettings::Get16(std::size_t offset) const { return ByteOrder::Get16(bytes.data() + offset); }
std::uint32_t TSonarkSettings::Get32(std::size_t offset) const { return ByteOrder::Get32(bytes.data() + offset); }
void TSonarkSettings::Put16(std::size_t offset, std::uint16_t v) { ByteOrder::Put16(bytes.data() + offset, v); }
void TSonarkSettings::Put32(std::size_t offset, std::uint32_t v) { ByteOrder::Put32(bytes.data() + offset, v); }

void TSonarkSettings::CompleteReading(TSonarkObject& reading, std::size_t size, bool newObject) const
{
    std::uint32_t id = reading.ObjectId();
    // A new object gets the reading's ID plus one; otherwise the ID is unchanged.
    if (newObject) reading.SetObjectId(++id);
    // The counter is set on a copy, so this record stays const and unchanged.
    TSonarkSettings copy = *this;
    copy.SetObjectCounter(id);
    // size is clamped to the 322-byte record.
    std::copy_n(copy.bytes.begin(), std::min(size, copy.bytes.size()), reading.settings.begin());
}
