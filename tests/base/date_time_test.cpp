#include "base/DateTime.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "base/Text.h"

namespace {

// Pins the time zone for the duration of a test so that results do not
// depend on the machine.
class ZoneFixture : public ::testing::Test {
protected:
    void SetZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    void TearDown() override
    {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

using DateTimeZone = ZoneFixture;

TEST_F(DateTimeZone, WallClockFromInstrumentFollowsDaylightSaving)
{
    SetZone("Europe/Zurich");
    const DateTime::SFields winter{2024, 1, 15, 12, 0, 0};
    const DateTime::SFields summer{2024, 7, 15, 12, 0, 0};
    // Instrument value: 12:00 local counted as UTC. Real time: 11:00 UTC in winter, 10:00 in summer.
    EXPECT_EQ(DateTime::WallClockAsUtcToSeconds(DateTime::FromUtcFields(winter)),
              DateTime::FromUtcFields(winter) - 3600);
    EXPECT_EQ(DateTime::WallClockAsUtcToSeconds(DateTime::FromUtcFields(summer)),
              DateTime::FromUtcFields(summer) - 7200);
    const auto real = DateTime::FromUtcFields({2024, 7, 15, 10, 0, 0});
    EXPECT_EQ(DateTime::SecondsToWallClockAsUtc(real), DateTime::FromUtcFields(summer));
}

TEST_F(DateTimeZone, LocalFieldsRoundTrip)
{
    SetZone("America/New_York");
    const auto t = DateTime::FromLocalFields({2014, 12, 24, 13, 5, 9});
    const auto f = DateTime::ToLocalFields(t);
    EXPECT_EQ(f.year, 2014);
    EXPECT_EQ(f.hour, 13);
    EXPECT_EQ(f.second, 9);
    EXPECT_EQ(DateTime::ToUtcFields(t).hour, 18);
}

// An instrument block or a project file may carry a time some two billion
// years ahead; its year must not overflow on the way to and from fields.
TEST_F(DateTimeZone, TimesAtTheEndOfTheCalendarDoNotOverflow)
{
    SetZone("Europe/Zurich");
    const std::int64_t farAhead = 67768004603235600;   // year 2147482647 + 1900 - 1000
    EXPECT_EQ(DateTime::ToUtcFields(farAhead).year, INT_MAX);
    DateTime::WallClockAsUtcToSeconds(farAhead);
    const DateTime::SFields lowest{INT_MIN, 1, 1, 0, 0, 0};
    DateTime::FromUtcFields(lowest);
}

TEST(DateTimePicture, ProgramPictures)
{
    const DateTime::SFields f{2014, 12, 4, 13, 5, 9, 4};
    const DateTime::SFields morning{2014, 3, 24, 0, 7, 0, 1};
    struct Case { DateTime::SFields f; std::u16string picture; std::u16string expected; };
    const Case cases[] = {
        {f, u"MM/dd/yyyy", u"12/04/2014"},
        {f, u"dd-MM-yyyy", u"04-12-2014"},
        {f, u"dd/MM/yyyy", u"04/12/2014"},
        {f, u"dd.MM.yyyy", u"04.12.2014"},
        {f, u"h:mm tt", u"1:05 PM"},
        {f, u"h:mmt", u"1:05P"},
        {f, u"H:mm", u"13:05"},
        {f, u"HH:mm", u"13:05"},
        {f, u"HH:mm:ss", u"13:05:09"},
        {f, u"mm:ss", u"05:09"},
        {morning, u"h:mm tt", u"12:07 AM"},
        {morning, u"H:mm", u"0:07"},
        {morning, u"HH:mm", u"00:07"},
        {f, u"d/M/yy", u"4/12/14"},
        {f, u"ddd dd MMM", u"Thu 04 Dec"},
        {f, u"'at' HH", u"at 13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTime::FormatPicture(c.f, c.picture), c.expected) << Text::ToUtf8(c.picture);
}

}  // namespace
