/*
 * Table-driven reflected CRCs over a span of bytes. One template builds the three lookup tables at
 * compile time, and each CRC function folds the data through its table one byte at a time.
 * ChecksumOfKind and ChecksumWidth read the same kind code, which is the checksum's byte count (1,
 * 2 or 4), so a kind they don't know gives 0 for both the value and the width.
 */
#include "Crc.h"

#include <array>

namespace sim {
namespace {

// Table of a reflected CRC: entry i is the register after shifting byte i
// through eight times with the reflected polynomial.
template <typename T>
constexpr std::array<T, 256> ReflectedTable(T poly)
{
    std::array<T, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        T r = static_cast<T>(i);
        for (int bit = 0; bit < 8; ++bit) r = static_cast<T>((r & 1) ? (r >> 1) ^ poly : r >> 1);
        table[i] = r;
    }
    return table;
}

constexpr auto kTable8 = ReflectedTable<std::uint8_t>(0x8C);       // 0x31 reflected
constexpr auto kTable16 = ReflectedTable<std::uint16_t>(0xA001);   // 0x8005 reflected
constexpr auto kTable32 = ReflectedTable<std::uint32_t>(0xEDB88320u);

}  // namespace

std::uint8_t Crc8Maxim(std::span<const std::uint8_t> data)
{
    std::uint8_t crc = 0;
    // The register is as wide as a byte, so each step replaces it wholly with the table entry for
    // register XOR byte.
    for (std::uint8_t b : data) crc = kTable8[crc ^ b];
    return crc;
}

std::uint16_t Crc16Arc(std::span<const std::uint8_t> data)
{
    std::uint16_t crc = 0;
    for (std::uint8_t b : data) crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable16[(crc ^ b) & 0xFF]);
    return crc;
}

std::uint32_t Crc32(std::span<const std::uint8_t> data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : data) crc = (crc >> 8) ^ kTable32[(crc ^ b) & 0xFF];
    return ~crc;
}

std::uint32_t ChecksumOfKind(int kind, std::span<const std::uint8_t> data)
{
    switch (kind) {
    case 1: return Crc8Maxim(data);
    case 2: return Crc16Arc(data);
    case 4: return Crc32(data);
    default: return 0;
    }
}

int ChecksumWidth(int kind) { return kind == 1 || kind == 2 || kind == 4 ? kind : 0; }

}  // namespace sim
