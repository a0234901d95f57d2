/*
 * Computes table-driven reflected CRCs. Each table is built at compile time: every byte value is
 * shifted right eight times, and the polynomial is XORed in whenever the low bit was set. Update
 * folds each data byte into the register through its table.
 */
#include "device/protocol/Crc.h"

#include <array>

namespace Device {
namespace {

// One table per reflected polynomial, built at compile time.
template <typename T>
constexpr std::array<T, 256> MakeTable(T reflectedPolynomial)
{
    std::array<T, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        T value = static_cast<T>(i);
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? static_cast<T>((value >> 1) ^ reflectedPolynomial) : static_cast<T>(value >> 1);
        }
        table[i] = value;
    }
    return table;
}

constexpr auto kCrc8Table = MakeTable<std::uint8_t>(0x8C);       // 0x31 reflected
constexpr auto kCrc16Table = MakeTable<std::uint16_t>(0xA001);   // 0x8005 reflected
constexpr auto kCrc32Table = MakeTable<std::uint32_t>(0xEDB88320u);

template <typename T>
T Update(const std::array<T, 256>& table, T crc, std::span<const std::uint8_t> data)
{
    for (const std::uint8_t byte : data) {
        // For an 8-bit register, crc >> 8 would always be zero, so only the table lookup remains.
        if constexpr (sizeof(T) == 1) {
            crc = table[static_cast<std::uint8_t>(crc ^ byte)];
        } else {
            crc = static_cast<T>(table[static_cast<std::uint8_t>(crc ^ byte)] ^ (crc >> 8));
        }
    }
    return crc;
}

}  // namespace

std::uint8_t Crc8Maxim(std::span<const std::uint8_t> data)
{
    return Update<std::uint8_t>(kCrc8Table, 0, data);
}

std::uint16_t Crc16Arc(std::span<const std::uint8_t> data)
{
    return Update<std::uint16_t>(kCrc16Table, 0, data);
}

std::uint32_t Crc32(std::span<const std::uint8_t> data)
{
    // CRC-32 starts with all ones and complements the result; the other two start at 0 with no
    // final step.
    return ~Update<std::uint32_t>(kCrc32Table, 0xFFFFFFFFu, data);
}

}  // namespace Device
