#include "export/FixedText.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace FixedText {
namespace {

void AppendChars(std::u16string& out, const char* begin, const char* end)
{
    for (const char* c = begin; c != end; ++c) out.push_back(static_cast<char16_t>(*c));
}

}  // namespace

void AppendFixed1(std::u16string& out, double value)
{
    // Tenths by one multiplication and a rounding, unless the result lies so
    // near a tie that the multiplication's own rounding could decide it (or
    // the number is large): those go through std::to_chars, which rounds
    // the exact value as printf does.
    const double tenths = value * 10.0;
    if (std::isfinite(tenths) && std::fabs(tenths) < 1e15 &&
        std::fabs(tenths - std::floor(tenths) - 0.5) > 1e-6) {
        const long long rounded = std::llround(tenths);
        unsigned long long magnitude = static_cast<unsigned long long>(rounded < 0 ? -rounded : rounded);
        char16_t digits[24];
        char16_t* const end = digits + std::size(digits);
        char16_t* p = end;
        *--p = static_cast<char16_t>(u'0' + magnitude % 10);
        *--p = u'.';
        magnitude /= 10;
        do {
            *--p = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (std::signbit(value)) *--p = u'-';  // printf keeps the sign of a small negative: "-0.0"
        out.append(p, static_cast<std::size_t>(end - p));
        return;
    }
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1).ptr;
    AppendChars(out, digits, end);
}

void AppendInt(std::u16string& out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    AppendChars(out, digits, end);
}

}  // namespace FixedText
