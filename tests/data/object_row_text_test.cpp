// The columns as texts: the user's date and time formats, the grid's
// columns of basic and extended projects, and cells that are the object
// model's display texts.
#include "data/ObjectRowText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "base/Text.h"
#include "data/ObjectText.h"
#include "data/SonarkData.h"
#include "support/FakeDataOwner.h"

namespace {

// Converts to UTF-8 so failing expectations print readable text.
std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

TEST(ObjectRowTextTest, TheFormatCodeChoosesTheDateAndTimePictures)
{
    // Each format code selects one date picture and one time picture; 0x0407 gets the same
    // pictures as code 0.
    const struct {
        int code;
        const char* date;
        const char* time;
    } cases[] = {{0x0000, "MM/dd/yyyy", "h:mm tt"}, {0x0302, "dd.MM.yyyy", "H:mm"},
                 {0x0103, "dd-MM-yyyy", "HH:mm"},   {0x0407, "MM/dd/yyyy", "h:mm tt"}};
    for (const auto& c : cases) {
        const SDateTimePictures p = DateTimePicturesOfCode(c.code);
        EXPECT_EQ(Utf8(p.date), c.date) << c.code;
        EXPECT_EQ(Utf8(p.time), c.time) << c.code;
    }
}

TEST(ObjectRowTextTest, DateAndTimeAreLocalInThePictures)
{
    // TZ is saved and restored afterwards, so switching to UTC here does not change the local time
    // other tests see.
    const char* tz = std::getenv("TZ");
    const std::string saved = tz ? tz : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    // 2024-03-05 14:07:09 UTC
    EXPECT_EQ(Utf8(DateTimeText(1709647629, DateTimePicturesOfCode(0))), "03/05/2024 2:07 PM");
    // The same instant with code 0x0203 puts the day before the month and uses a 24-hour clock.
    EXPECT_EQ(Utf8(DateTimeText(1709647629, DateTimePicturesOfCode(0x0203))), "05/03/2024 14:07");
    if (tz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(ObjectRowTextTest, ExtendedProjectsHaveFourColumnsMore)
{
    // The extended grid's four extra columns end with the rebound value.
    EXPECT_EQ(ViewColumns(NFieldView::grid, false).size(), 10u);
    EXPECT_EQ(ViewColumns(NFieldView::grid, true).size(), 14u);
    EXPECT_EQ(ViewColumns(NFieldView::grid, true).back(), NObjectField::reboundValue);
    EXPECT_EQ(Utf8(ColumnHeading(NObjectField::dateTime)), "Date & Time");
    EXPECT_EQ(Utf8(ColumnHeading(NObjectField::compressiveStrength)), "Compressive Strength");
}

TEST(ObjectRowTextTest, CellsAreTheDisplayTextsOfTheObject)
{
    testsupport::FakeDataOwner owner;
    CSonarkData list;
    list.SetOwner(&owner);
    auto o = std::make_unique<TObject>();
    // 4000000000 exceeds the signed 32-bit range, so this checks that the id is printed unsigned.
    o->objectId = 4000000000u;
    o->name = u"Wall \u00b5";
    // 12345 is 123.45 µs, shown as 123.5; it differs from measuredTime1, so the text carries a
    // star.
    o->time1 = 12345;
    o->measuredTime1 = 12000;
    o->distance = 37000;
    o->unitSystem = 1;
    o->samplingRate = 2000;
    list.Append(std::move(o));
    const SDateTimePictures pictures = DateTimePicturesOfCode(0);
    EXPECT_EQ(Utf8(ColumnText(list, 0, NObjectField::objectId, pictures)), "4000000000");
    EXPECT_EQ(Utf8(ColumnText(list, 0, NObjectField::name, pictures)), "Wall \xC2\xB5");
    EXPECT_EQ(ColumnText(list, 0, NObjectField::time1, pictures), Time1Text(list, 0, false, true));
    EXPECT_EQ(Utf8(ColumnText(list, 0, NObjectField::time1, pictures)), "123.5 \xC2\xB5s*");
    EXPECT_EQ(ColumnText(list, 0, NObjectField::distance, pictures), DistanceText(list, 0, false, true));
    // Index 1 is past the only object and yields an empty cell rather than an error.
    EXPECT_TRUE(ColumnText(list, 1, NObjectField::name, pictures).empty());
}

}  // namespace
