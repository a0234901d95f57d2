#pragma once
// The instrument's 49-byte conversion-curve form, as kept in the Lab+ curve
// slots and in every Lab+ measurement block.

#include <cstdint>
#include <span>

#include "curves/ConvCurve.h"

inline constexpr std::size_t kCurveSlotSize = 49;

/// Decodes a slot. Coefficients are floats from slot version 2.1 on, else
/// 64-bit integers scaled by 10^12. The result's version is always 2.1.
TConvCurve SlotToCurve(std::span<const std::uint8_t, kCurveSlotSize> slot);

/// Encodes `curve` into `slot`, which holds what the instrument sent: bytes
/// the encoding does not use are left as they were. Firmware below 2.2.9
/// gets version 1.0 with integer coefficients, later firmware floats.
void CurveToSlot(const TConvCurve& curve, const CVersion& firmware, std::span<std::uint8_t, kCurveSlotSize> slot);
