/*
 * Converts between signed 64-bit seconds and calendar fields through the C library's gmtime_r,
 * localtime_r, timegm and mktime. FromTm and ToTm translate std::tm's offsets (years from 1900,
 * months from 0) to and from SFields. The two wall-clock helpers chain these conversions in
 * opposite directions. FormatPicture walks a picture, copies quoted text, and turns each run of a
 * field letter into a number or an English name through Field.
 */
#include "base/DateTime.h"

#include <climits>
#include <ctime>

#include "base/Text.h"

namespace DateTime {
namespace {

constexpr int kTmYearBase = 1900;

// Times from outside (instrument blocks, project files) may lie some two
// billion years ahead, where the year no longer fits: it saturates.
SFields FromTm(const std::tm& t)
{
    // tm_year counts from 1900, so adding 1900 to a tm_year above INT_MAX - 1900 would overflow
    // int; the year is pinned at INT_MAX instead.
    const int year = t.tm_year > INT_MAX - kTmYearBase ? INT_MAX : t.tm_year + kTmYearBase;
    return SFields{year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday};
}

std::tm ToTm(const SFields& f)
{
    std::tm t{};
    // This mirrors FromTm: taking 1900 off a year below INT_MIN + 1900 would underflow, so tm_year
    // becomes INT_MIN.
    t.tm_year = f.year < INT_MIN + kTmYearBase ? INT_MIN : f.year - kTmYearBase;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    // -1 lets mktime decide from the zone rules whether daylight saving applies; FromUtcFields
    // sets 0 instead.
    t.tm_isdst = -1;
    return t;
}

// Length of the run of `c` starting at `i`.
std::size_t RunLength(std::u16string_view p, std::size_t i)
{
    std::size_t n = 1;
    while (i + n < p.size() && p[i + n] == p[i]) ++n;
    return n;
}

std::u16string Number(int value, std::size_t digits)
{
    // Two or more letters pad to two digits ("MM" gives 03 for March); one letter prints without
    // padding ("M" gives 3).
    return Text::Format(digits >= 2 ? u"%02d" : u"%d", {value});
}

std::u16string Field(const SFields& f, char16_t c, std::size_t n)
{
    static const char16_t* const kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                                            u"Thursday", u"Friday", u"Saturday"};
    static const char16_t* const kMonths[] = {u"January", u"February", u"March", u"April",
                                              u"May", u"June", u"July", u"August",
                                              u"September", u"October", u"November", u"December"};
    // Midnight and noon show as 12 on the 12-hour clock: hour 0 gives 12, and hour 13 gives 1.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    switch (c) {
    case u'd':
        if (n <= 2) return Number(f.day, n);
        // Three letters give the three-letter name, and four or more give the full name.
        return n == 3 ? std::u16string(kDays[f.dayOfWeek % 7]).substr(0, 3) : kDays[f.dayOfWeek % 7];
    case u'M':
        if (n <= 2) return Number(f.month, n);
        // Month 1 maps to index 0 (January), and month 12 maps to 11.
        return n == 3 ? std::u16string(kMonths[(f.month + 11) % 12]).substr(0, 3)
                      : kMonths[(f.month + 11) % 12];
    case u'y':
        // "yy" keeps the last two digits, padded (2024 gives 24); "y" does the same without
        // padding. Three or more letters print at least four digits.
        if (n <= 2) return Text::Format(n == 2 ? u"%02d" : u"%d", {f.year % 100});
        return Text::Format(u"%04d", {f.year});
    case u'h': return Number(hour12, n);
    case u'H': return Number(f.hour, n);
    case u'm': return Number(f.minute, n);
    case u's': return Number(f.second, n);
    // "t" gives A or P; "tt" or longer gives AM or PM.
    case u't': return std::u16string(f.hour < 12 ? u"AM" : u"PM").substr(0, n >= 2 ? 2 : 1);
    default: return std::u16string(n, c);
    }
}

}  // namespace

std::int64_t Now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

SFields ToUtcFields(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return FromTm(out);
}

SFields ToLocalFields(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    localtime_r(&t, &out);
    return FromTm(out);
}

std::int64_t FromUtcFields(const SFields& f)
{
    std::tm t = ToTm(f);
    // timegm reads the fields as UTC, so daylight saving plays no part.
    t.tm_isdst = 0;
    return static_cast<std::int64_t>(timegm(&t));
}

std::int64_t FromLocalFields(const SFields& f)
{
    std::tm t = ToTm(f);
    return static_cast<std::int64_t>(std::mktime(&t));
}

std::int64_t WallClockAsUtcToSeconds(std::int64_t wallClock)
{
    // The stored value is decoded as UTC to recover the wall-clock fields, which are then read as
    // local time to get real seconds.
    return FromLocalFields(ToUtcFields(wallClock));
}

std::int64_t SecondsToWallClockAsUtc(std::int64_t seconds)
{
    // The local fields of the real time are encoded as though they were UTC.
    return FromUtcFields(ToLocalFields(seconds));
}

std::u16string FormatPicture(const SFields& f, std::u16string_view picture)
{
    std::u16string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            const auto end = picture.find(u'\'', i + 1);
            // A quote with no closing partner copies the rest of the picture; two quotes in a row
            // copy nothing.
            out.append(picture.substr(i + 1, (end == std::u16string_view::npos ? picture.size() : end) - i - 1));
            i = end == std::u16string_view::npos ? picture.size() : end + 1;
            continue;
        }
        // A whole run of one letter is one field, so "yyyy" is handled once with n equal to 4. A
        // run of any other character is copied unchanged.
        const std::size_t n = RunLength(picture, i);
        const bool isField = c == u'd' || c == u'M' || c == u'y' || c == u'h' || c == u'H' ||
                             c == u'm' || c == u's' || c == u't';
        out += isField ? Field(f, c, n) : std::u16string(n, c);
        i += n;
    }
    return out;
}

std::u16string FormatLocal(std::int64_t seconds, std::u16string_view picture)
{
    return FormatPicture(ToLocalFields(seconds), picture);
}

}  // namespace DateTime
