#include "base/Version.h"

#include <array>
#include <charconv>
#include <string>

#include "base/Text.h"

namespace {

// Mirrors scanning "%I64d.%I64d.%I64d.%I64d": signed decimal numbers
// separated by single dots, stopping at the first thing that does not fit.
// Returns false on an overflow, which the scanner reports as a failure.
// Fixed storage: every object read from a project parses a version or two.
struct SNumbers {
    std::array<std::int64_t, 4> values{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    void push_back(std::int64_t v) { values[count++] = v; }
    std::int64_t operator[](std::size_t i) const { return values[i]; }
};

bool ScanNumbers(const std::string& s, SNumbers& out)
{
    std::size_t pos = 0;
    while (out.size() < 4) {
        // The scanner skips white space before each number.
        while (pos < s.size() && (s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r' || s[pos] == '\v' || s[pos] == '\f')) ++pos;
        std::size_t start = pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
        std::size_t digits = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        if (pos == digits) break;
        std::int64_t v = 0;
        const char* first = s.data() + start + (s[start] == '+' ? 1 : 0);
        auto [ptr, ec] = std::from_chars(first, s.data() + pos, v);
        if (ec != std::errc() || ptr != s.data() + pos) return false;
        out.push_back(v);
        if (pos >= s.size() || s[pos] != '.') break;
        ++pos;
    }
    return true;
}

std::uint64_t Parse(std::u16string_view text)
{
    std::string s;
    for (char16_t c : text) {
        if (c == u' ') continue;
        if (c == u',') c = u'.';
        // Any non-ASCII unit stops the scan like any other non-digit.
        s.push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
    }
    SNumbers n;
    if (!ScanNumbers(s, n) || n.empty()) return 0;
    switch (n.size()) {
    case 1:
        // A negative number would wrap to the largest version of all.
        return s.size() <= 19 && n[0] >= 0 ? static_cast<std::uint64_t>(n[0]) : 0;
    case 2:
        if (n[0] < 0 || n[0] > 0xFFFFFFFFLL || n[1] < 0 || n[1] > 0xFFFFFFFFLL) return 0;
        return (static_cast<std::uint64_t>(n[0]) << 32) | static_cast<std::uint64_t>(n[1]);
    default:
        // Missing parts are 0.
        for (auto v : n.values)
            if (v < 0 || v > 0xFFFF) return 0;
        return CVersion(static_cast<std::uint64_t>(n[0]), static_cast<std::uint64_t>(n[1]),
                        static_cast<std::uint64_t>(n[2]), static_cast<std::uint64_t>(n[3])).Raw();
    }
}

}  // namespace

CVersion::CVersion(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d)
    : value_(((a & 0xFFFF) << 48) | ((b & 0xFFFF) << 32) | ((c & 0xFFFF) << 16) | (d & 0xFFFF))
{
}

CVersion::CVersion(std::u16string_view text) : value_(Parse(text)) {}

CVersion CVersion::FromRaw(std::uint64_t raw)
{
    CVersion v;
    v.value_ = raw;
    return v;
}

std::uint16_t CVersion::GetPart(int i) const
{
    if (i < 0 || i > 3) return 0;
    return static_cast<std::uint16_t>(value_ >> (16 * (3 - i)));
}

std::u16string CVersion::ToString(int kind) const
{
    const auto p = [this](int i) { return static_cast<unsigned long long>(GetPart(i)); };
    switch (kind) {
    case 2:
        return Text::Format(u"%I64u.%I64u", {static_cast<unsigned long long>(value_ >> 32),
                                              static_cast<unsigned long long>(value_ & 0xFFFFFFFFULL)});
    case 3:
        return Text::Format(u"%I64d.%I64d.%I64d", {p(0), p(1), p(2)});
    case 4:
        return Text::Format(u"%I64d.%I64d.%I64d.%I64d", {p(0), p(1), p(2), p(3)});
    default:
        return Text::Format(u"%I64u", {static_cast<unsigned long long>(value_)});
    }
}
