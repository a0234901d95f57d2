/*
 * Holds the out-of-line number writers: a digit loop for values of 1000 and up, the exact
 * fixed-point path through std::to_chars, the dispatch from a runtime decimals count to the
 * templated writers, and append forms that write into a stack buffer and then append the used
 * part.
 */
#include "export/FixedText.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace FixedText {
namespace detail {

char16_t* WriteLarge(char16_t* p, std::uint64_t value)
{
    // Twenty digits hold the largest std::uint64_t, 18446744073709551615.
    char16_t digits[20];
    char16_t* const end = digits + std::size(digits);
    char16_t* first = end;
    // Digits are produced from the right, so 1234 fills the tail as '4', '3', '2', '1' and `first`
    // ends at '1'.
    do {
        *--first = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return std::copy(first, end, p);
}

char16_t* WriteFixedExact(char16_t* p, double value, int decimals)
{
    // std::to_chars rounds the exact binary value as printf does and writes
    // "nan", "-nan", "inf" and "-inf" as printf does.
    char digits[kMaxChars];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    // std::to_chars writes only ASCII here, so widening each char to char16_t keeps the text
    // unchanged.
    return std::transform(digits, end, p, [](char c) { return static_cast<char16_t>(c); });
}

}  // namespace detail

char16_t* WriteFixed(char16_t* p, double value, int decimals)
{
    switch (decimals) {
    case 0: return WriteFixed<0>(p, value);
    case 1: return WriteFixed<1>(p, value);
    case 2: return WriteFixed<2>(p, value);
    // Any other count, negative or above 3, gets three decimals.
    default: return WriteFixed<3>(p, value);
    }
}

void AppendFixed(std::u16string& out, double value, int decimals)
{
    char16_t text[kMaxChars];
    out.append(text, static_cast<std::size_t>(WriteFixed(text, value, decimals) - text));
}

void AppendFixed1(std::u16string& out, double value)
{
    AppendFixed(out, value, 1);
}

void AppendInt(std::u16string& out, std::int64_t value)
{
    // A sign and up to 20 digits fit, and so does the four-character copy used for values below
    // 1000.
    char16_t text[24];
    out.append(text, static_cast<std::size_t>(WriteInt(text, value) - text));
}

}  // namespace FixedText
