#pragma once
// UTF-16 text helpers of the core: conversions and printf-style formatting.
// Text the user sees is UTF-16 (std::u16string) throughout the core.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Text {

/// UTF-8 → UTF-16. Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view utf8);
/// UTF-16 → UTF-8. Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
/// Widens each byte to one UTF-16 unit (Latin-1), as the instrument's texts are read.
std::u16string FromLatin1(std::string_view bytes);

/// One argument of Format: integers, floating point or text.
class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned v) : value_(static_cast<std::uint64_t>(v)) {}
    FormatArg(unsigned long v) : value_(static_cast<std::uint64_t>(v)) {}
    FormatArg(unsigned long long v) : value_(static_cast<std::uint64_t>(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(std::u16string_view v) : value_(v) {}
    FormatArg(const std::u16string& v) : value_(std::u16string_view(v)) {}
    FormatArg(const char16_t* v) : value_(std::u16string_view(v)) {}

    using Value = std::variant<std::int64_t, std::uint64_t, double, std::u16string_view>;
    const Value& value() const { return value_; }

private:
    Value value_;
};

/// printf-style formatting of a UTF-16 format text, as the program's string
/// table uses it: %d %i %u %x %X %f %e %g %s %c %% with flags, width,
/// precision and the length prefixes h, l, ll, I64. A missing argument
/// formats as nothing; surplus arguments are ignored. Numbers always use "."
/// as decimal separator.
std::u16string Format(std::u16string_view format, std::initializer_list<FormatArg> args);

/// Reads a number typed by the user: "." is the decimal separator, leading
/// blanks are skipped, text that is no number (also "nan", "inf" or a value
/// beyond the double range) reads as 0.
double ToNumber(std::u16string_view text);

/// Replaces every non-overlapping occurrence of `from` by `to`, left to right.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to);

/// ASCII-only case folding, for the program's case-insensitive name tests.
std::u16string ToLowerAscii(std::u16string_view text);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace Text
