#pragma once
// The user's date and time formats: the code "DTFormat" holds the date
// format's index in bits 8-15 and the time format's in bits 0-7; the
// formats themselves are Windows-style pictures of the string table
// (1022-1025 date, 1030-1033 time), so a language pack may change them.
// "tt" is AM/PM, "t" its first letter, "h" the 12-hour clock.

#include <QString>
#include <QtGlobal>

inline constexpr int kDateFormatCount = 4;
inline constexpr int kTimeFormatCount = 4;

/// The date format's index of `code`: bits 8-15, values above 3 give 0.
int DateFormatIndex(int code);
/// The time format's index of `code`: bits 0-7, values above 3 give 0.
int TimeFormatIndex(int code);
/// The code of a choice: date index x 256 + time index.
int DateTimeFormatCode(int dateIndex, int timeIndex);

/// The picture of date format `index` (StringId::datePictureFirst + index; 0 for other indexes).
QString DatePicture(int index);
/// The picture of time format `index` (StringId::timePictureFirst + index; 0 for other indexes).
QString TimePicture(int index);

/// A picture in Qt's date/time format syntax (QDateTime::toString,
/// QDateTimeEdit). Equal in display except where Qt has no form: "t" (one
/// letter of AM/PM) becomes "AP", "y" (the year without a leading zero)
/// "yy", and "h" without AM/PM is Qt's 24-hour "h".
/// Text in quotes, and letters that are no field, stay literal.
QString QtFormatOfPicture(const QString& picture);

/// `seconds` since 1970 UTC as local date and time text: the date with
/// `datePicture`, a blank, the time with `timePicture`, exactly as the
/// pictures say (English AM/PM, whatever the locale).
QString FormatWithPictures(qint64 seconds, const QString& datePicture, const QString& timePicture);
