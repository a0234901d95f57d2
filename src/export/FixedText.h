#pragma once
// Numbers as the text export writes them, fast: they are most of an
// export's text. Each gives exactly what printf gives for the same format
// ("%.<decimals>f", "%d", "%u"): the same rounding of the exact binary
// value, "." as the decimal separator, "-0.0" for a negative value that
// rounds to zero, "nan" and "inf" with their signs.
//
// The Write... functions put the text at `p` and return its end; the caller
// provides kMaxChars characters of room. The Append... forms add to a string.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace FixedText {

/// Room every Write... call may need: "-", 309 digits, ".", 3 decimals.
inline constexpr std::size_t kMaxChars = 320;
/// The most decimals the fixed forms take.
inline constexpr int kMaxDecimals = 3;

namespace detail {

// Whole numbers below 1000 as up to three digits (left-aligned in four
// characters, so that one 8-byte copy writes them) and their lengths.
struct SSmallNumbers {
    char16_t digits[1000][4];
    std::uint8_t lengths[1000];
};

constexpr SSmallNumbers MakeSmallNumbers()
{
    SSmallNumbers table{};
    for (int v = 0; v < 1000; ++v) {
        const int length = v >= 100 ? 3 : v >= 10 ? 2 : 1;
        for (int k = length - 1, rest = v; k >= 0; --k, rest /= 10)
            table.digits[v][k] = static_cast<char16_t>(u'0' + rest % 10);
        table.lengths[v] = static_cast<std::uint8_t>(length);
    }
    return table;
}

inline constexpr SSmallNumbers kSmallNumbers = MakeSmallNumbers();

// Tenths below 10000 as "d.d" .. "ddd.d" (left-aligned in eight characters,
// so that one 16-byte copy writes them) and their lengths: the samples.
struct STenths {
    char16_t text[10000][8];
    std::uint8_t lengths[10000];
};

constexpr STenths MakeTenths()
{
    STenths table{};
    for (int v = 0; v < 10000; ++v) {
        const int whole = v / 10;
        const int length = kSmallNumbers.lengths[whole];
        for (int k = 0; k < length; ++k) table.text[v][k] = kSmallNumbers.digits[whole][k];
        table.text[v][length] = u'.';
        table.text[v][length + 1] = static_cast<char16_t>(u'0' + v % 10);
        table.lengths[v] = static_cast<std::uint8_t>(length + 2);
    }
    return table;
}

inline constexpr STenths kTenths = MakeTenths();

// The exact path for values the fast one cannot decide (near a tie, huge,
// not finite), as printf rounds.
char16_t* WriteFixedExact(char16_t* p, double value, int decimals);
// Digits of numbers from 1000 on.
char16_t* WriteLarge(char16_t* p, std::uint64_t value);

// Writes the `count` last digits of `v` before `end`, leading zeros included.
inline void WriteDigitsBackwards(char16_t* end, std::uint64_t v, int count)
{
    for (; count > 0; --count, v /= 10) *--end = static_cast<char16_t>(u'0' + v % 10);
}

inline constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000};

}  // namespace detail

/// Writes "%u" of `value`.
inline char16_t* WriteUnsigned(char16_t* p, std::uint64_t value)
{
    if (value >= 1000) return detail::WriteLarge(p, value);
    std::memcpy(p, detail::kSmallNumbers.digits[value], sizeof detail::kSmallNumbers.digits[value]);
    return p + detail::kSmallNumbers.lengths[value];
}

/// Writes "%d" of `value`.
inline char16_t* WriteInt(char16_t* p, std::int64_t value)
{
    if (value < 0) {
        *p++ = u'-';
        return WriteUnsigned(p, 0 - static_cast<std::uint64_t>(value));
    }
    return WriteUnsigned(p, static_cast<std::uint64_t>(value));
}

/// Writes "%.<Decimals>f" of `value`.
template <int Decimals>
inline char16_t* WriteFixed(char16_t* p, double value)
{
    static_assert(Decimals >= 0 && Decimals <= kMaxDecimals);
    constexpr std::uint64_t divisor = detail::kPowersOfTen[Decimals];
    constexpr double factor = static_cast<double>(divisor);
    // The scaled value rounded to a whole number, unless the product lies so
    // near a tie that the multiplication's own rounding could decide it (or
    // it is large or no number): those take the exact path. Rounding to
    // nearest is monotonic and every tie below 2^52 is representable, so a
    // product clear of the tie rounds as the exact value does.
    const double size = std::fabs(value * factor);
    if (size < 1e15) {
        // Signed conversions: a single instruction each way on common machines.
        const auto whole = static_cast<std::int64_t>(size);  // towards zero
        const double fraction = size - static_cast<double>(whole);
        if (std::fabs(fraction - 0.5) > 1e-6) {
            const std::uint64_t magnitude = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
            *p = u'-';  // printf keeps the sign of a small negative: "-0.0"
            p += std::signbit(value) ? 1 : 0;
            if constexpr (Decimals == 1) {
                if (magnitude < 10000) {
                    std::memcpy(p, detail::kTenths.text[magnitude], sizeof detail::kTenths.text[magnitude]);
                    return p + detail::kTenths.lengths[magnitude];
                }
            }
            const std::uint64_t integral = magnitude / divisor;
            p = WriteUnsigned(p, integral);
            if constexpr (Decimals > 0) {
                *p++ = u'.';
                detail::WriteDigitsBackwards(p + Decimals, magnitude - integral * divisor, Decimals);
                p += Decimals;
            }
            return p;
        }
    }
    return detail::WriteFixedExact(p, value, Decimals);
}

/// Writes "%.<decimals>f" of `value`; 0 <= decimals <= kMaxDecimals.
char16_t* WriteFixed(char16_t* p, double value, int decimals);

/// Appends "%.<decimals>f" of `value`; 0 <= decimals <= kMaxDecimals.
void AppendFixed(std::u16string& out, double value, int decimals);
/// Appends "%0.1f" of `value`.
void AppendFixed1(std::u16string& out, double value);
/// Appends "%d" of `value`.
void AppendInt(std::u16string& out, std::int64_t value);

}  // namespace FixedText
