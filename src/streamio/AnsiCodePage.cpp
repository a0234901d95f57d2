/*
 * Widens each byte to one UTF-16 unit. Bytes 0x80 to 0x9F are looked up in kHigh; all others keep
 * their value.
 */
#include "streamio/AnsiCodePage.h"

namespace StreamIO {
namespace {

// Windows-1252 for 0x80..0x9F; the five unassigned bytes map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::u16string FromAnsi(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The table index is b - 0x80, so byte 0x85 reads kHigh[5], while byte 0xA0 stays 0x00A0.
        text.push_back(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b));
    }
    return text;
}

}  // namespace StreamIO
