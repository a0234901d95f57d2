/*
 * Converts between UTF-8, UTF-16 and Latin-1, formats printf-style pictures into UTF-16, and
 * offers small string helpers. Format scans the picture, and ParseSpec splits each conversion into
 * flags, width, precision and letter. FormatOne then renders one argument: plain decimal and fixed
 * numbers go through std::to_chars, other numbers through snprintf with a rebuilt narrow format,
 * and strings and characters directly. Text is decoded one code point at a time, and invalid input
 * becomes U+FFFD.
 */
#include "base/Text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace Text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t cp)
{
    // A code point above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
    // gives 0xD83D and 0xDE00.
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Encodes in one to four bytes depending on the code point's size: U+00E9 gives 0xC3 0xA9.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at `i`; advances `i`. Overlong forms,
// surrogates and truncated sequences yield the replacement character.
char32_t DecodeUtf8(std::string_view s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead bit patterns 110, 1110 and 11110 start two-, three- and four-byte sequences. A
    // stray continuation byte, or any byte from 0xF8 up, matches none of them and is replaced.
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; min = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; min = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; min = 0x10000; }
    else return kReplacement;
    for (int k = 0; k < extra; ++k) {
        // A missing or wrong continuation byte is not consumed, so the next call decodes it as a
        // lead byte of its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it becomes U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

struct Spec {
    std::string flags;
    std::string width;
    std::string precision;  // with the leading '.'
    char conversion = 0;
};

// Parses the part of a conversion after '%'; returns false when malformed.
bool ParseSpec(std::u16string_view f, std::size_t& i, Spec& spec)
{
    auto at = [&](std::size_t k) -> char16_t { return k < f.size() ? f[k] : u'\0'; };
    while (at(i) == u'-' || at(i) == u'+' || at(i) == u' ' || at(i) == u'#' || at(i) == u'0')
        spec.flags.push_back(static_cast<char>(f[i++]));
    while (at(i) >= u'0' && at(i) <= u'9') spec.width.push_back(static_cast<char>(f[i++]));
    if (at(i) == u'.') {
        spec.precision.push_back('.');
        ++i;
        while (at(i) >= u'0' && at(i) <= u'9') spec.precision.push_back(static_cast<char>(f[i++]));
    }
    // Size modifiers are skipped because FormatOne picks the C type itself and adds ll where
    // needed.
    if (f.substr(i).starts_with(u"I64")) i += 3;
    while (at(i) == u'h' || at(i) == u'l' || at(i) == u'L' || at(i) == u'z') ++i;
    spec.conversion = static_cast<char>(at(i));
    // This is reached only at the end of the format (or on a literal NUL), where a '%' has no
    // conversion letter.
    if (spec.conversion == 0) return false;
    ++i;
    return true;
}

std::string Printf(const std::string& fmt, auto value)
{
    char buf[128];
    // snprintf returns the length it needed. Output of 128 characters or more is formatted again
    // into a string of that size plus the terminator.
    int n = std::snprintf(buf, sizeof buf, fmt.c_str(), value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

std::int64_t AsSigned(const FormatArg::Value& v)
{
    if (auto p = std::get_if<std::int64_t>(&v)) return *p;
    // uint64 values above INT64_MAX wrap to negative here, and the unsigned cast in FormatOne
    // turns them back into the same value.
    if (auto p = std::get_if<std::uint64_t>(&v)) return static_cast<std::int64_t>(*p);
    if (auto p = std::get_if<double>(&v)) return static_cast<std::int64_t>(*p);
    return 0;
}

double AsDouble(const FormatArg::Value& v)
{
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
    if (auto p = std::get_if<std::uint64_t>(&v)) return static_cast<double>(*p);
    return 0.0;
}

std::u16string FormatText(const Spec& spec, const FormatArg::Value& v)
{
    std::u16string_view text;
    // A non-string argument formats as empty text, still padded to the width.
    if (auto p = std::get_if<std::u16string_view>(&v)) text = *p;
    if (spec.precision.size() > 1) {
        const auto max = static_cast<std::size_t>(std::atoi(spec.precision.c_str() + 1));
        text = text.substr(0, max);
    }
    std::u16string out(text);
    // Width and truncation count UTF-16 units; '-' pads on the right, and otherwise padding goes
    // on the left.
    const auto width = static_cast<std::size_t>(std::atoi(spec.width.c_str()));
    if (out.size() < width) {
        const std::u16string pad(width - out.size(), u' ');
        out = spec.flags.find('-') != std::string::npos ? out + pad : pad + out;
    }
    return out;
}

// The common numbers straight through std::to_chars, which gives printf's
// digits in the C locale without building and parsing a format each time:
// the object grid formats every value of every row. Anything a flag, a width
// or an integer's precision changes, and non-finite values, go to printf.
std::optional<std::u16string> FormatPlainNumber(const Spec& spec, const FormatArg::Value& v)
{
    // Without a width, '0' and '-' pad nothing.
    if (!spec.width.empty() || spec.flags.find_first_not_of("0-") != std::string::npos) return std::nullopt;
    char buffer[128];
    std::to_chars_result r{};
    switch (spec.conversion) {
    case 'd': case 'i':
        // An integer precision sets a minimum digit count, which to_chars cannot give.
        if (!spec.precision.empty()) return std::nullopt;
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(AsSigned(v)));
        break;
    case 'f': case 'F': {
        const double d = AsDouble(v);
        // "." alone is a precision of 0.
        const int precision = spec.precision.empty() ? 6 : std::atoi(spec.precision.c_str() + 1);
        if (!std::isfinite(d) || precision > 40) return std::nullopt;
        // With precision 2, 3.14159 becomes "3.14", the same as printf gives.
        r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, precision);
        break;
    }
    default:
        return std::nullopt;
    }
    if (r.ec != std::errc()) return std::nullopt;  // too long for the buffer
    return std::u16string(buffer, r.ptr);          // ASCII
}

std::u16string FormatOne(const Spec& spec, const FormatArg::Value& v)
{
    if (auto plain = FormatPlainNumber(spec, v)) return std::move(*plain);
    const std::string head = "%" + spec.flags + spec.width + spec.precision;
    switch (spec.conversion) {
    case 'd': case 'i':
        return FromUtf8(Printf(head + "lld", static_cast<long long>(AsSigned(v))));
    case 'u': case 'x': case 'X': case 'o':
        // The letter is kept and ll is added, so %x of 255 becomes "%llx" and gives "ff".
        return FromUtf8(Printf(head + "ll" + spec.conversion,
                               static_cast<unsigned long long>(AsSigned(v))));
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        return FromUtf8(Printf(head + spec.conversion, AsDouble(v)));
    case 'c': {
        std::u16string out;
        // The argument is taken as a code point, so values above U+FFFF yield a surrogate pair.
        AppendUtf16(out, static_cast<char32_t>(AsSigned(v)));
        return out;
    }
    case 's': case 'S':
        return FormatText(spec, v);
    default:
        return {};
    }
}

}  // namespace

std::u16string FromUtf8(std::string_view utf8)
{
    std::u16string out;
    // Each UTF-16 unit comes from at least one byte, so the input size is enough.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, i));
    return out;
}

std::string ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // A high surrogate followed by a low one combines into one code point; any other surrogate
        // is unpaired and becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string FromLatin1(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    // Each byte becomes the code point of the same value; the unsigned cast keeps bytes above 0x7F
    // from going negative.
    for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
    return out;
}

std::u16string Format(std::u16string_view format, std::initializer_list<FormatArg> args)
{
    std::u16string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != u'%') {
            out.push_back(format[i++]);
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        Spec spec;
        // A trailing '%' ends the output.
        if (!ParseSpec(format, i, spec)) break;
        // With no argument left, the conversion prints nothing and the rest of the format still
        // runs.
        if (next == args.end()) continue;
        out += FormatOne(spec, next->value());
        ++next;
    }
    return out;
}

double ToNumber(std::u16string_view text)
{
    std::string narrow;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    // Copying stops at the first non-ASCII unit, and strtod parses the longest numeric prefix, so
    // "12.5 kg" gives 12.5 and "kg" gives 0.
    for (; i < text.size() && text[i] < 0x80; ++i) narrow.push_back(static_cast<char>(text[i]));
    // strtod honours the C locale, whose separator is "."; the program never changes it.
    char* end = nullptr;
    const double v = std::strtod(narrow.c_str(), &end);
    // "nan", "inf" and overflowing exponents are no numbers a user means.
    return end == narrow.c_str() || !std::isfinite(v) ? 0.0 : v;
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to)
{
    // An empty pattern would match at every position, so the text is returned unchanged.
    if (from.empty()) return std::u16string(text);
    std::u16string out;
    std::size_t pos = 0;
    for (;;) {
        const auto hit = text.find(from, pos);
        if (hit == std::u16string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // The search resumes after each match, so hits never overlap: replacing "aa" in "aaa"
        // changes only the first two characters.
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::u16string ToLowerAscii(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    // ASCII lower-casing keeps the length, so texts of different lengths cannot match and skip
    // both copies.
    return a.size() == b.size() && ToLowerAscii(a) == ToLowerAscii(b);
}

}  // namespace Text
