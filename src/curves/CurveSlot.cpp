/*
 * Converts between a curve record and the instrument's 49-byte slot. Byte 0 is a version nibble
 * pair and byte 1 the kind. Four 8-byte coefficient cells start at 2, the 16-bit bounds sit at 34
 * and 36, and a name of up to ten bytes, zero-terminated when shorter, starts at 38. The version
 * byte decides whether the cells are floats or integers scaled by 10^12.
 */
#include "curves/CurveSlot.h"

#include <cmath>

#include "base/ByteOrder.h"

namespace {

constexpr std::size_t kCoefOffset = 2;
constexpr std::size_t kVMinOffset = 34;
constexpr std::size_t kVMaxOffset = 36;
constexpr std::size_t kNameOffset = 38;
constexpr std::size_t kNameMax = 10;
constexpr double kIntScale = 1e12;

bool UsesFloats(std::uint8_t versionByte)
{
    // The high nibble is the major and the low nibble the minor version, so 0x21 is 2.1 and reads
    // floats, while 0x10 is 1.0 and reads integers.
    const int major = versionByte >> 4;
    const int minor = versionByte & 15;
    return major > 2 || (major == 2 && minor >= 1);
}

// Integer coefficient: value × 10^12 + 0.5, truncated. Values beyond the
// 64-bit range saturate instead of overflowing.
std::int64_t ToScaledInteger(double value)
{
    const double scaled = value * kIntScale + 0.5;
    // The negated test also catches NaN, which maps to 0; other values below the range clamp to
    // the minimum.
    if (!(scaled > -9.2e18)) return std::isnan(scaled) ? 0 : INT64_MIN;
    if (scaled >= 9.2e18) return INT64_MAX;
    return static_cast<std::int64_t>(scaled);
}

}  // namespace

TConvCurve SlotToCurve(std::span<const std::uint8_t, kCurveSlotSize> slot)
{
    TConvCurve c;
    c.version = CVersion(2, 1, 0, 0);
    c.type = slot[1];
    const bool floats = UsesFloats(slot[0]);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t* cell = slot.data() + kCoefOffset + 8 * k;
        c.coef[k] = floats ? static_cast<double>(ByteOrder::GetFloat(cell))
                           : static_cast<double>(static_cast<std::int64_t>(ByteOrder::Get64(cell))) / kIntScale;
    }
    c.vMin = ByteOrder::Get16(slot.data() + kVMinOffset);
    c.vMax = ByteOrder::Get16(slot.data() + kVMaxOffset);
    // Each byte widens to one UTF-16 unit; copying stops at a zero byte or after ten bytes.
    for (std::size_t i = 0; i < kNameMax && slot[kNameOffset + i] != 0; ++i) c.name.push_back(slot[kNameOffset + i]);
    return c;
}

void CurveToSlot(const TConvCurve& curve, const CVersion& firmware, std::span<std::uint8_t, kCurveSlotSize> slot)
{
    if (firmware < CVersion(2, 2, 9, 0)) {
        slot[0] = 0x10;
        for (std::size_t k = 0; k < 4; ++k)
            ByteOrder::Put64(slot.data() + kCoefOffset + 8 * k, static_cast<std::uint64_t>(ToScaledInteger(curve.coef[k])));
    } else {
        slot[0] = static_cast<std::uint8_t>((curve.version.GetPart(0) << 4) | curve.version.GetPart(1));
        for (std::size_t k = 0; k < 4; ++k)
            ByteOrder::PutFloat(slot.data() + kCoefOffset + 8 * k, static_cast<float>(curve.coef[k]));
    }
    slot[1] = curve.type;
    ByteOrder::Put16(slot.data() + kVMinOffset, static_cast<std::uint16_t>(curve.vMin));
    ByteOrder::Put16(slot.data() + kVMaxOffset, static_cast<std::uint16_t>(curve.vMax));
    const std::size_t n = std::min(curve.name.size(), kNameMax);
    for (std::size_t i = 0; i < n; ++i) slot[kNameOffset + i] = static_cast<std::uint8_t>(curve.name[i]);
    // With a ten-character name the terminator lands at offset 48, the slot's last byte.
    slot[kNameOffset + n] = 0;
}
