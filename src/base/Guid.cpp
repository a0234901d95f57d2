/*
 * Creates, parses and prints GUIDs. NewRandom draws 128 bits from one mutex-guarded engine and
 * sets the version and variant bits. Parse checks the hyphen positions, then reads the 32 hex
 * digits as two 64-bit halves through a lookup table. ToString writes the braced upper-case form
 * digit by digit.
 */
#include "base/Guid.h"

#include <array>
#include <mutex>
#include <random>

namespace {

// Every object read parses two GUIDs: the digits go through a table and
// are checked once at the end.
constexpr std::array<std::int8_t, 128> kHexValues = [] {
    std::array<std::int8_t, 128> values{};
    // Each entry not set below stays -1, which marks a non-hex character.
    values.fill(-1);
    for (int i = 0; i < 10; ++i) values[static_cast<std::size_t>('0' + i)] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values[static_cast<std::size_t>('a' + i)] = static_cast<std::int8_t>(10 + i);
        values[static_cast<std::size_t>('A' + i)] = static_cast<std::int8_t>(10 + i);
    }
    return values;
}();

// The 32 digit positions of "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".
constexpr std::array<std::uint8_t, 32> kDigitPos = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 14, 15, 16, 17,
                                                     19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

// The 16 digits from `first` as one number; false when one is not a hex digit.
bool ReadDigits(std::u16string_view s, std::size_t first, std::uint64_t& out)
{
    std::uint64_t value = 0;
    int bad = 0;
    for (std::size_t i = first; i < first + 16; ++i) {
        const auto c = static_cast<std::size_t>(s[kDigitPos[i]]);
        // Characters outside ASCII have no table entry and count as bad.
        const int v = c < kHexValues.size() ? kHexValues[c] : -1;
        // -1 has all bits set, so a single bad digit leaves bad negative; valid values 0 to 15
        // never make it negative.
        bad |= v;
        value = (value << 4) | static_cast<std::uint64_t>(v & 0xF);
    }
    out = value;
    return bad >= 0;
}

}  // namespace

TGuid TGuid::NewRandom()
{
    // The engine is shared by all callers, so the lock keeps two threads from drawing from it at
    // once.
    static std::mutex lock;
    static std::mt19937_64 engine{std::random_device{}()};
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    {
        std::lock_guard guard(lock);
        hi = engine();
        lo = engine();
    }
    TGuid g;
    g.data1 = static_cast<std::uint32_t>(hi >> 32);
    g.data2 = static_cast<std::uint16_t>(hi >> 16);
    // Keeps the low 12 bits and sets the top nibble to 4, the version 4 mark.
    g.data3 = static_cast<std::uint16_t>((hi & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i) g.data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(lo >> (8 * (7 - i)));
    // Sets the top two bits of the byte to binary 10, the RFC 4122 variant.
    g.data4[0] = static_cast<std::uint8_t>((g.data4[0] & 0x3F) | 0x80);
    return g;
}

TGuid TGuid::Parse(std::u16string_view text)
{
    if (text.starts_with(u'{')) text.remove_prefix(1);
    if (text.ends_with(u'}')) text.remove_suffix(1);
    if (text.size() != 36 || text[8] != u'-' || text[13] != u'-' || text[18] != u'-' || text[23] != u'-')
        return {};
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    // high holds the first 16 digits, with data1, data2 and data3 in order from the top bits. low
    // holds the 8 bytes of data4, with the first byte in the top bits.
    if (!ReadDigits(text, 0, high) || !ReadDigits(text, 16, low)) return {};
    TGuid g;
    g.data1 = static_cast<std::uint32_t>(high >> 32);
    g.data2 = static_cast<std::uint16_t>(high >> 16);
    g.data3 = static_cast<std::uint16_t>(high);
    for (std::size_t i = 0; i < 8; ++i) g.data4[i] = static_cast<std::uint8_t>(low >> (8 * (7 - i)));
    return g;
}

std::u16string TGuid::ToString() const
{
    // Digit by digit rather than through Format: every object saved, copied
    // or pasted formats two GUIDs.
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // The string is prefilled with hyphens, so the separators only need skipping: '{' sits at 0,
    // separators at 9, 14, 19 and 24, and '}' at 37.
    std::u16string text(38, u'-');
    std::size_t at = 0;
    const auto put = [&](std::uint32_t value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text[at++] = kDigits[(value >> shift) & 0xF];
    };
    text[at++] = u'{';
    put(data1, 8);
    ++at;
    put(data2, 4);
    ++at;
    put(data3, 4);
    ++at;
    put(data4[0], 2);
    put(data4[1], 2);
    ++at;
    for (std::size_t i = 2; i < data4.size(); ++i) put(data4[i], 2);
    text[at] = u'}';
    return text;
}
