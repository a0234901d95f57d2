/*
 * Converts between seconds since 1970 UTC and ISO 8601 text. IsoLocal formats the local time and
 * finds its offset by reading the local fields as if they were UTC. ParseDateTime walks the text
 * with one position `at` shared with small readers (Digits, Take, Offset), each moving `at` past
 * what it accepts. It then rejects a date that does not exist by converting it back and comparing
 * the day.
 */
#include "CliDates.h"

#include <cstdio>

#include "base/DateTime.h"

namespace cli {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

// Reads exactly `digits` digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t digits)
{
    if (at + digits > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return value;
}

bool Take(std::string_view text, std::size_t& at, char c)
{
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

// "Z", "+01:00", "+0100", "-05": the offset in seconds east of UTC.
std::optional<int> Offset(std::string_view text, std::size_t& at)
{
    // Hours must be 0-23; once hours are read, any text left must be a colon (optional) and
    // minutes 0-59. "+05:30" and "+0530" give 19800, "-05" gives -18000.
    if (Take(text, at, 'Z')) return 0;
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    const int sign = text[at++] == '-' ? -1 : 1;
    const auto hours = Digits(text, at, 2);
    if (!hours || *hours > 23) return std::nullopt;
    int minutes = 0;
    if (at < text.size()) {
        Take(text, at, ':');
        const auto m = Digits(text, at, 2);
        if (!m || *m > 59) return std::nullopt;
        minutes = *m;
    }
    return sign * (*hours * kSecondsPerHour + minutes * kSecondsPerMinute);
}

bool SameDay(const DateTime::SFields& a, const DateTime::SFields& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

std::string IsoLocal(std::int64_t seconds)
{
    const DateTime::SFields local = DateTime::ToLocalFields(seconds);
    // Reading the local fields as UTC and subtracting the real instant gives the offset: 13:07 UTC
    // shown locally as 14:07 gives 3600.
    const std::int64_t offset = DateTime::FromUtcFields(local) - seconds;
    // The sign is printed on its own, so the size is taken first: -18000 gives 300 minutes,
    // printed "-05:00".
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / kSecondsPerMinute;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02lld:%02lld", local.year, local.month,
                  local.day, local.hour, local.minute, local.second, offset < 0 ? '-' : '+',
                  static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
    return text;
}

std::optional<std::int64_t> ParseDateTime(std::string_view text, bool endOfDay)
{
    std::size_t at = 0;
    DateTime::SFields f;
    const auto year = Digits(text, at, 4);
    if (!year || !Take(text, at, '-')) return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || !Take(text, at, '-')) return std::nullopt;
    const auto day = Digits(text, at, 2);
    // The day is only checked against 1-31 here; a day the month lacks is caught after conversion.
    if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    f.year = *year;
    f.month = *month;
    f.day = *day;
    // Either "T" or a space separates the date from the time; without one the date stands for a
    // whole day.
    const bool timeGiven = Take(text, at, 'T') || Take(text, at, ' ');
    if (timeGiven) {
        const auto hour = Digits(text, at, 2);
        if (!hour || !Take(text, at, ':')) return std::nullopt;
        const auto minute = Digits(text, at, 2);
        if (!minute || *hour > 23 || *minute > 59) return std::nullopt;
        f.hour = *hour;
        f.minute = *minute;
        if (Take(text, at, ':')) {
            const auto second = Digits(text, at, 2);
            if (!second || *second > 59) return std::nullopt;
            f.second = *second;
        } else if (endOfDay) {
            // The table shows minutes: "up to 9:11" takes what it shows as 9:11.
            f.second = 59;
        }
    } else if (endOfDay) {
        f.hour = 23;
        f.minute = 59;
        f.second = 59;
    }
    std::optional<int> offset;
    // Any text left must be a complete offset with nothing after it, so "2024-03-05T14:07x" is
    // rejected.
    if (at < text.size()) {
        offset = Offset(text, at);
        if (!offset || at != text.size()) return std::nullopt;
    }
    if (offset) {
        // The fields are the wall clock at that offset: "14:07+01:00" gives 13:07 UTC. The round
        // trip through UTC fields catches a day the month lacks, such as 2024-02-30.
        const std::int64_t seconds = DateTime::FromUtcFields(f) - *offset;
        if (!SameDay(DateTime::ToUtcFields(DateTime::FromUtcFields(f)), f)) return std::nullopt;
        return seconds;
    }
    const std::int64_t seconds = DateTime::FromLocalFields(f);
    // 2024-02-30 rolls over into March: not a date.
    DateTime::SFields check = f;
    // Only the date is tested here, so the check uses noon rather than the time that was given.
    check.hour = 12;
    if (!SameDay(DateTime::ToLocalFields(DateTime::FromLocalFields(check)), f)) return std::nullopt;
    return seconds;
}

}  // namespace cli
