#pragma once
// Time stamps: signed 64-bit seconds since 1970-01-01 UTC, shown in local
// time. Daylight saving is left to the system's time zone rules (TZ).

#include <cstdint>
#include <string>
#include <string_view>

namespace DateTime {

/// Calendar fields of a local or UTC time.
struct SFields {
    int year = 1970;
    int month = 1;   // 1-12
    int day = 1;     // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

std::int64_t Now();

SFields ToUtcFields(std::int64_t seconds);
SFields ToLocalFields(std::int64_t seconds);
/// Seconds of the given UTC fields.
std::int64_t FromUtcFields(const SFields& f);
/// Seconds of the given local wall-clock fields; the system decides whether
/// daylight saving applies. A time that falls in a skipped hour is moved as
/// the system's mktime moves it.
std::int64_t FromLocalFields(const SFields& f);

/// The instrument stores local wall-clock time counted as if it were UTC:
/// turn such a value into real seconds since 1970 UTC.
std::int64_t WallClockAsUtcToSeconds(std::int64_t wallClock);
/// The reverse, for setting the instrument clock: local wall-clock time of
/// `seconds` counted as if it were UTC.
std::int64_t SecondsToWallClockAsUtc(std::int64_t seconds);

/// Formats `f` with a Windows-style picture ("MM/dd/yyyy", "h:mm tt",
/// "HH:mm", "mm:ss", ...) in the invariant locale: English day and month
/// names and AM/PM. Text in single quotes is copied.
std::u16string FormatPicture(const SFields& f, std::u16string_view picture);

/// Local date and time of `seconds` in a picture.
std::u16string FormatLocal(std::int64_t seconds, std::u16string_view picture);

}  // namespace DateTime
