#pragma once
// The 49-byte conversion-curve slot as the instrument keeps it in its
// settings record and copies into each measurement block, and the strength
// the instrument computes from it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "Bytes.h"

namespace sim {

struct CurveDef {
    std::uint8_t type = 255;               // 0 polynomial, 1 exponential, 2 SONREB, 255 none
    std::array<double, 4> coeff{};         // a, b, c, d
    std::uint16_t vMin = 0;
    std::uint16_t vMax = 0;
    std::string name;                      // up to 10 characters
};

/// Writes c into the 49 bytes at slot. floatCells: version 2.1 with float
/// coefficients (firmware 2.2.9 or later), else version 1.0 with integers x 1e12.
void EncodeCurveSlot(const CurveDef& c, bool floatCells, std::span<std::uint8_t, 49> slot);

/// Reads type and coefficients back from a slot (either encoding).
CurveDef DecodeCurveSlot(std::span<const std::uint8_t, 49> slot);

/// Compressive strength in N/mm2 for velocity v (m/s), correction factor f
/// (1.00 = 1) and rebound value r; 0 for no curve or an out-of-range result.
double CurveStrength(const CurveDef& c, double v, double f, double r);

/// True when the firmware text "a.b.c" is at least major.minor.patch.
bool FirmwareAtLeast(const std::string& firmware, int major, int minor, int patch);

}  // namespace sim
