/*
 * Packs a curve definition into the fixed 49-byte slot and reads it back, evaluates a curve's
 * strength formula, and compares dotted firmware texts. Byte 0 of the slot is a version whose
 * nibbles choose float coefficients or signed integers scaled by 1e12. After it come the type,
 * four 8-byte coefficient cells, vMin and vMax at 34 and 36, and a name at 38 zero-padded to 10
 * bytes.
 */
#include "CurveSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace sim {
namespace {

constexpr double kScale = 1e12;
constexpr double kLimit = 1e12;
constexpr std::size_t kNameOffset = 38;
constexpr std::size_t kNameMax = 10;

}  // namespace

void EncodeCurveSlot(const CurveDef& c, bool floatCells, std::span<std::uint8_t, 49> slot)
{
    // Zeroing first pads a name shorter than 10 characters with zeros, as well as the unused upper
    // half of each float cell; a longer name is cut to 10.
    std::fill(slot.begin(), slot.end(), std::uint8_t{0});
    slot[0] = floatCells ? 0x21 : 0x10;
    slot[1] = c.type;
    for (std::size_t k = 0; k < 4; ++k) {
        std::uint8_t* cell = slot.data() + 2 + 8 * k;
        if (floatCells) {
            const float f = static_cast<float>(c.coeff[k]);
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            Put32(cell, bits);
        } else {
            Put64(cell, static_cast<std::uint64_t>(std::llround(c.coeff[k] * kScale)));
        }
    }
    Put16(slot.data() + 34, c.vMin);
    Put16(slot.data() + 36, c.vMax);
    const std::size_t n = std::min(c.name.size(), kNameMax);
    std::memcpy(slot.data() + kNameOffset, c.name.data(), n);
}

CurveDef DecodeCurveSlot(std::span<const std::uint8_t, 49> slot)
{
    CurveDef c;
    const int major = slot[0] >> 4;
    const int minor = slot[0] & 15;
    // Version 2.1 and anything newer read as floats, while the encoder's 0x10 gives major 1 and so
    // integer cells.
    const bool floatCells = major > 2 || (major == 2 && minor >= 1);
    c.type = slot[1];
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t* cell = slot.data() + 2 + 8 * k;
        if (floatCells) {
            const std::uint32_t bits = Get32(cell);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            c.coeff[k] = f;
        } else {
            c.coeff[k] = static_cast<double>(static_cast<std::int64_t>(Get64(cell))) / kScale;
        }
    }
    c.vMin = Get16(slot.data() + 34);
    c.vMax = Get16(slot.data() + 36);
    for (std::size_t i = 0; i < kNameMax && slot[kNameOffset + i] != 0; ++i)
        c.name.push_back(static_cast<char>(slot[kNameOffset + i]));
    return c;
}

double CurveStrength(const CurveDef& c, double v, double f, double r)
{
    const auto& [a, b, cc, d] = c.coeff;
    double s = 0;
    switch (c.type) {
    // Example: the Linear default curve {0, 0, 0.01, -20} at v 4000 and f 1 gives 0.01 x 4000 - 20
    // = 20.
    case 0: s = f * (a * v * v * v + b * v * v + cc * v + d); break;
    case 1: {
        const double t = std::exp(b * v);
        s = t >= kLimit ? 0 : f * a * t;
        break;
    }
    case 2: s = a * std::pow(v, b) * std::pow(r, cc); break;
    default: return 0;
    }
    return std::isfinite(s) && s <= kLimit ? s : 0;
}

bool FirmwareAtLeast(const std::string& firmware, int major, int minor, int patch)
{
    int parts[3] = {0, 0, 0};
    std::istringstream in(firmware);
    std::string item;
    for (int i = 0; i < 3 && std::getline(in, item, '.'); ++i) parts[i] = std::atoi(item.c_str());
    const int want[3] = {major, minor, patch};
    for (int i = 0; i < 3; ++i)
        if (parts[i] != want[i]) return parts[i] > want[i];
    return true;
}

}  // namespace sim
