#include "base/Guid.h"

#include <mutex>
#include <random>

namespace {

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `pos`; false when one is not a hex digit.
bool ReadHex(std::u16string_view s, std::size_t pos, std::size_t digits, std::uint64_t& out)
{
    out = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int v = HexValue(s[pos + i]);
        if (v < 0) return false;
        out = (out << 4) | static_cast<std::uint64_t>(v);
    }
    return true;
}

}  // namespace

TGuid TGuid::NewRandom()
{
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
    g.data3 = static_cast<std::uint16_t>((hi & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i) g.data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(lo >> (8 * (7 - i)));
    g.data4[0] = static_cast<std::uint8_t>((g.data4[0] & 0x3F) | 0x80);
    return g;
}

TGuid TGuid::Parse(std::u16string_view text)
{
    if (text.starts_with(u'{')) text.remove_prefix(1);
    if (text.ends_with(u'}')) text.remove_suffix(1);
    if (text.size() != 36 || text[8] != u'-' || text[13] != u'-' || text[18] != u'-' || text[23] != u'-')
        return {};
    TGuid g;
    std::uint64_t v = 0;
    if (!ReadHex(text, 0, 8, v)) return {};
    g.data1 = static_cast<std::uint32_t>(v);
    if (!ReadHex(text, 9, 4, v)) return {};
    g.data2 = static_cast<std::uint16_t>(v);
    if (!ReadHex(text, 14, 4, v)) return {};
    g.data3 = static_cast<std::uint16_t>(v);
    static constexpr std::size_t kBytePos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!ReadHex(text, kBytePos[i], 2, v)) return {};
        g.data4[i] = static_cast<std::uint8_t>(v);
    }
    return g;
}

std::u16string TGuid::ToString() const
{
    // Digit by digit rather than through Format: every object saved, copied
    // or pasted formats two GUIDs.
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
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
