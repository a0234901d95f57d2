// The user's date and time formats: the code's two bytes, the pictures of
// the string table, their Qt form (showing the same text wherever Qt has
// the field), and time stamps shown exactly as the pictures say.
#include <gtest/gtest.h>

#include <QDateTime>

#include "base/DateTime.h"
#include "base/Text.h"
#include "gui/kit/DateTimeFormats.h"
#include "gui/paint/QtText.h"

namespace {

// The high byte picks the date picture and the low byte the time picture. 0x0302 is date 3,
// dd.MM.yyyy, with time 2, H:mm. An index above 3, as in 0x0407, selects picture 0. -1 has both
// bytes at 0xFF, so it too gives the first pictures.
TEST(DateTimeFormats, TheCodeSelectsADateAndATimePicture)
{
    struct SCase {
        int code;
        const char* date;
        const char* time;
    };
    const SCase cases[] = {
        {0, "MM/dd/yyyy", "h:mm tt"},
        {0x0302, "dd.MM.yyyy", "H:mm"},
        {0x0202, "dd/MM/yyyy", "H:mm"},
        {0x0407, "MM/dd/yyyy", "h:mm tt"},  // indexes above 3 select the first
        {771, "dd.MM.yyyy", "HH:mm"},
        {0x0101, "dd-MM-yyyy", "h:mmt"},
        {0x10202, "dd/MM/yyyy", "H:mm"},  // bits above 15 are no part of it
        {-1, "MM/dd/yyyy", "h:mm tt"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(DatePicture(DateFormatIndex(c.code)), QString::fromLatin1(c.date)) << c.code;
        EXPECT_EQ(TimePicture(TimeFormatIndex(c.code)), QString::fromLatin1(c.time)) << c.code;
    }
    // DateTimeFormatCode takes the date index, then the time index: (3, 3) is 3 * 256 + 3 = 771.
    EXPECT_EQ(DateTimeFormatCode(3, 3), 771);
    EXPECT_EQ(DateTimeFormatCode(2, 1), 0x0201);
}

// Thursday 7 March 2024, once in the morning and once in the evening.
struct SMoment {
    DateTime::SFields fields;
    QDateTime qt;
};
// A 9:05 and a 21:45 time make the single-digit hour, the 12-hour clock and both halves of the day
// show in every picture.
const SMoment kMoments[] = {
    {{2024, 3, 7, 9, 5, 8, 4}, QDateTime(QDate(2024, 3, 7), QTime(9, 5, 8))},
    {{2024, 3, 7, 21, 45, 0, 4}, QDateTime(QDate(2024, 3, 7), QTime(21, 45, 0))},
};

TEST(DateTimeFormats, TheQtFormShowsWhatThePictureShows)
{
    const char* pictures[] = {
        "MM/dd/yyyy", "dd-MM-yyyy", "dd/MM/yyyy", "dd.MM.yyyy", "h:mm tt", "H:mm", "HH:mm", "hh:mm:ss tt",
        "ddd d MMM yy", "dddd, MMMM dd yyyy", "'week' d", "H 'h' mm", "d/M/yy", "yyyy-MM-ddTHH:mm",
    };
    // Each picture is rendered at both moments by Qt in its converted form and by
    // DateTime::FormatPicture. The two texts must match, day and month names and quoted text
    // included.
    for (const char* picture : pictures) {
        const QString qtFormat = QtFormatOfPicture(QString::fromLatin1(picture));
        for (const SMoment& m : kMoments)
            EXPECT_EQ(m.qt.toString(qtFormat), ToQString(DateTime::FormatPicture(m.fields, Text::FromUtf8(picture))))
                << picture << " as " << qtFormat.toStdString();
    }
}

TEST(DateTimeFormats, TheQtFormOfFieldsQtLacks)
{
    EXPECT_EQ(QtFormatOfPicture(QStringLiteral("h:mm tt")), QStringLiteral("h:mm AP"));
    EXPECT_EQ(QtFormatOfPicture(QStringLiteral("h:mmt")), QStringLiteral("h:mmAP"));
    // Quoted literal text is regrouped into one quoted run that also takes the space after it.
    // Unquoted letters that are no field, as in zone, are quoted with the space before them so Qt
    // reads none of them as a field.
    EXPECT_EQ(QtFormatOfPicture(QStringLiteral("'It''s' d")), QStringLiteral("'Its 'd"));
    EXPECT_EQ(QtFormatOfPicture(QStringLiteral("d zone")), QStringLiteral("d' zone'"));
}

TEST(DateTimeFormats, TimeStampsShowExactlyWhatThePicturesSay)
{
    // The stamps are built from the same local fields as kMoments. The expected text is the date
    // picture, one space, then the time picture; with 0x0101, t prints only the single letter A or
    // P.
    const std::int64_t morning = DateTime::FromLocalFields(kMoments[0].fields);
    const std::int64_t evening = DateTime::FromLocalFields(kMoments[1].fields);
    struct SCase {
        std::int64_t seconds;
        int code;
        const char* text;
    };
    const SCase cases[] = {
        {morning, 0, "03/07/2024 9:05 AM"},
        {evening, 0, "03/07/2024 9:45 PM"},
        {morning, 0x0101, "07-03-2024 9:05A"},
        {evening, 0x0101, "07-03-2024 9:45P"},
        {morning, 0x0302, "07.03.2024 9:05"},
        {morning, 0x0202, "07/03/2024 9:05"},
        {evening, 771, "07.03.2024 21:45"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(FormatWithPictures(c.seconds, DatePicture(DateFormatIndex(c.code)), TimePicture(TimeFormatIndex(c.code))),
                  QString::fromLatin1(c.text))
            << c.code;
}

}  // namespace
