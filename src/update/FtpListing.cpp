/*
 * Turns raw listing text into SFtpEntry records. ForEachLine cuts the text into lines. MLSD lines
 * go to ParseMlsdLine; LIST lines go first to ParseUnixLine and, when it does not recognise them,
 * to ParseDosLine. Each parser works on string_view slices of its one line and hands a name to
 * AddNamed, which drops empty, "." and ".." names and converts from UTF-8.
 */
#include "update/FtpListing.h"

#include <array>
#include <charconv>

#include "base/Text.h"

namespace Update {
namespace {

// ParseSize refuses sizes above 2^53 bytes as not sane.
constexpr std::int64_t kMaxSize = (std::int64_t{1} << 53);

// Calls f for every line, without its CR/LF.
template <class F>
void ForEachLine(std::string_view text, F&& f)
{
    while (!text.empty()) {
        // Example: "a\r\n\r\nb" yields "a" and "b"; the blank middle line is skipped, and a last
        // line without LF is still passed.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) f(line);
    }
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// A decimal size; -1 unless the whole text is digits and the value is sane.
std::int64_t ParseSize(std::string_view s)
{
    // More than 18 digits is refused before parsing, so from_chars can never overflow int64; a
    // leading minus parses but then fails the v < 0 test.
    if (s.empty() || s.size() > 18) return -1;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > kMaxSize) return -1;
    return v;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits off the next blank-separated token; `rest` starts after its blanks.
std::string_view NextToken(std::string_view& rest)
{
    std::size_t i = 0;
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !IsBlank(rest[j])) ++j;
    const std::string_view token = rest.substr(i, j - i);
    // rest keeps the blanks after the token, and ParseUnixLine depends on that to find the single
    // blank before the name. At the end of the text the token comes back empty.
    rest.remove_prefix(j);
    return token;
}

bool AddNamed(std::vector<SFtpEntry>& out, std::string_view name, bool isDirectory, std::int64_t size)
{
    if (name.empty() || name == "." || name == "..") return false;
    out.push_back(SFtpEntry{Text::FromUtf8(name), isDirectory, size});
    return true;
}

void ParseMlsdLine(std::string_view line, std::vector<SFtpEntry>& out)
{
    // "fact=value;fact=value; name": the facts end at the first blank.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return;
    std::string_view facts = line.substr(0, blank);
    // The name is everything after the first blank, so names containing blanks survive.
    const std::string_view name = line.substr(blank + 1);
    std::string_view type;
    std::int64_t size = -1;
    while (!facts.empty()) {
        const std::size_t semi = facts.find(';');
        const std::string_view fact = facts.substr(0, semi);
        facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
        const std::size_t eq = fact.find('=');
        // A fact without '=' is ignored; when a key repeats, the last value wins.
        if (eq == std::string_view::npos) continue;
        const std::string_view key = fact.substr(0, eq);
        const std::string_view value = fact.substr(eq + 1);
        if (EqualsNoCase(key, "type")) type = value;
        else if (EqualsNoCase(key, "size")) size = ParseSize(value);
    }
    // The folder itself and its parent are not entries. A line with no type fact leaves type
    // empty, fails every test and is skipped at the next check.
    if (EqualsNoCase(type, "cdir") || EqualsNoCase(type, "pdir")) return;
    const bool isDirectory = EqualsNoCase(type, "dir");
    if (!isDirectory && !EqualsNoCase(type, "file")) return;  // links, devices, unknown kinds
    AddNamed(out, name, isDirectory, isDirectory ? -1 : size);
}

bool IsMonth(std::string_view s)
{
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    for (const auto m : kMonths)
        if (EqualsNoCase(s, m)) return true;
    return false;
}

bool IsUnixMode(std::string_view s)
{
    // At least ten characters are needed: the type letter and nine permission letters. Characters
    // after the tenth are not examined.
    if (s.size() < 10) return false;
    for (std::size_t i = 1; i < 10; ++i)
        if (std::string_view("rwxsStTl-").find(s[i]) == std::string_view::npos) return false;
    return std::string_view("-dlbcps").find(s[0]) != std::string_view::npos;
}

// "-rw-r--r--  1 owner group  12345 Jan 01 12:00 name": the size is the
// token before the month; the owner and group may be missing or hold blanks
// in odd servers, so the month is searched for rather than counted to.
bool ParseUnixLine(std::string_view line, std::vector<SFtpEntry>& out)
{
    std::string_view rest = line;
    const std::string_view mode = NextToken(rest);
    if (!IsUnixMode(mode)) return false;
    std::string_view previous;
    for (;;) {
        const std::string_view token = NextToken(rest);
        // Running out of tokens without finding a date means the line is not Unix style, and false
        // lets the DOS parser try it.
        if (token.empty()) return false;
        // Example: "-rw-r--r-- 1 u g 12345 Jan 01 12:00 my file" gives size 12345 and name "my
        // file".
        if (IsMonth(token) && ParseSize(previous) >= 0) {
            const std::string_view day = NextToken(rest);
            const std::string_view timeOrYear = NextToken(rest);
            if (day.empty() || day.size() > 2 || timeOrYear.empty() || rest.empty()) return false;
            std::string_view name = rest.substr(1);  // exactly one blank before the name
            if (mode[0] == 'l') name = name.substr(0, name.find(" -> "));
            // Devices and pipes return true without an entry, so the DOS parser does not get the
            // line either.
            if (mode[0] != '-' && mode[0] != 'd' && mode[0] != 'l') return true;  // devices, pipes
            const bool isDirectory = mode[0] == 'd';
            // Only plain files keep the size; folders and links get -1.
            AddNamed(out, name, isDirectory, mode[0] == '-' ? ParseSize(previous) : -1);
            return true;
        }
        previous = token;
    }
}

// "01-31-24  12:00PM       <DIR>          name" or "... 12345 name".
bool ParseDosLine(std::string_view line, std::vector<SFtpEntry>& out)
{
    std::string_view rest = line;
    const std::string_view date = NextToken(rest);
    const std::string_view time = NextToken(rest);
    const std::string_view sizeOrDir = NextToken(rest);
    // The length test runs first, so date[2] is never read past the end of a short token.
    if (date.size() < 8 || date.size() > 10 || (date[2] != '-' && date[2] != '/')) return false;
    if (time.size() < 4 || time.find(':') == std::string_view::npos || sizeOrDir.empty()) return false;
    std::size_t i = 0;
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    const std::string_view name = rest.substr(i);
    // "<DIR>" is matched case-sensitively; any other third token must be a valid size, or the line
    // is refused.
    const bool isDirectory = sizeOrDir == "<DIR>";
    const std::int64_t size = isDirectory ? -1 : ParseSize(sizeOrDir);
    if (!isDirectory && size < 0) return false;
    AddNamed(out, name, isDirectory, size);
    return true;
}

}  // namespace

std::vector<SFtpEntry> ParseMlsdListing(std::string_view listing)
{
    std::vector<SFtpEntry> out;
    ForEachLine(listing, [&](std::string_view line) { ParseMlsdLine(line, out); });
    return out;
}

std::vector<SFtpEntry> ParseListListing(std::string_view listing)
{
    std::vector<SFtpEntry> out;
    ForEachLine(listing, [&](std::string_view line) {
        // Each line is tried on its own, so a listing that mixes both styles still yields entries
        // for both.
        if (!ParseUnixLine(line, out)) ParseDosLine(line, out);
    });
    return out;
}

}  // namespace Update
