#include "resources/StringTable.h"

#include <atomic>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "resources/StringTableData.h"

namespace {

using Strings::HasBuiltIn;
using Strings::Load;
using Strings::LoadBuiltIn;
using Strings::SetOverride;

struct SpotCheck {
    int id;
    std::u16string_view text;
};

// Texts other code depends on character for character: unit names that go
// into value texts and exports, printf formats with their placeholders and
// control characters, registry and file names, and messages whose published
// wording (spelling mistakes included) language packs translate from.
const SpotCheck kSpotChecks[] = {
    {21, u"Value out of range! Valid range:"},
    {1226, u"MPa"},
    {1227, u"N/mm2"},
    {1228, u"Kg/cm2"},
    {1229, u"psi"},
    {40104, u"m"},
    {40105, u"ft"},
    {40100, u"Unknown"},
    {40101, u"Direct"},
    {40102, u"Surface"},
    {40103, u"Crack"},
    {40110, u"Direct (default)"},
    {40111, u"Semi direct"},
    {40112, u"Indirect"},
    {20030, u"Device type:\t%s\r\nSerial number:\t%s\r\nFirmware Version:\t%s\r\n"
            u"Hardware revision:\t%s\r\nSignature:\t%s"},
    {1140, u"This is not a Sonarklink project file or there was an error while reading."},
    {1142, u"Would you like to save changes in your Project?"},
    {40152, u"Only measurements of same type can be added to summary!"},
    {1180, u"Do you really want to restore all orignal (downloaded) data?"},
    {1135, u"Zelvar Sonarklink"},
    {1171, u"Unnamed"},
    {20007, u" %s   Serial: %s"},
    {21001, u"Shows information about the device "},
    {21043, u"%.0sSerial number: %s    %s"},
    {28551, u"\r\n\r\nPlease send the log file to Zelvar SA and describe the error.\r\n"
            u"Thank you for helping us improve our Software."},
    {1333, u"%d characters at maximum\n(A..Z, a..z, 0..9, _#%%-.)"},
    {40130, u"Time/[\u00B5s]"},
    {145, u"Software\\Zelvar\\Sonarklink\\Settings"},
    {1020, u"c:\\temp"},
    {161, u"Sonarklink_*.dll"},
    {1022, u"MM/dd/yyyy"},
    {1025, u"dd.MM.yyyy"},
    {1030, u"h:mm tt"},
    {1031, u"h:mmt"},
    {1033, u"HH:mm"},
    {1021, u"Page %d of %d"},
    {1172, u"Sonarklink Version %d.%d.%d.%d"},
};

TEST(StringTable, SpotChecksHaveTheirExactText)
{
    for (const auto& check : kSpotChecks) {
        SCOPED_TRACE(check.id);
        EXPECT_TRUE(HasBuiltIn(check.id));
        EXPECT_EQ(LoadBuiltIn(check.id), check.text);
        EXPECT_EQ(Load(check.id), check.text);
    }
}

// The lookup is a binary search: an entry out of order or a doubled id would
// make some texts unreachable.
TEST(StringTable, TableIsSortedWithUniqueIds)
{
    const auto table = Strings::detail::BuiltInTable();
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_LT(table[i - 1].id, table[i].id) << "at index " << i;
    }
}

// An empty text could not be told apart from an unknown id.
TEST(StringTable, EveryEntryIsFoundByItsIdAndHasText)
{
    for (const auto& entry : Strings::detail::BuiltInTable()) {
        SCOPED_TRACE(entry.id);
        EXPECT_FALSE(entry.text.empty());
        EXPECT_TRUE(HasBuiltIn(entry.id));
        EXPECT_EQ(LoadBuiltIn(entry.id), entry.text);
    }
}

TEST(StringTable, UnknownIdGivesEmptyText)
{
    const auto table = Strings::detail::BuiltInTable();
    const int unknown[] = {INT_MIN, -1, 0, table.front().id - 1, 22, 1001,
                           table.back().id + 1, INT_MAX};
    for (int id : unknown) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(HasBuiltIn(id));
        EXPECT_EQ(LoadBuiltIn(id), u"");
        EXPECT_EQ(Load(id), u"");
    }
}

class StringTableOverride : public ::testing::Test {
protected:
    void TearDown() override { SetOverride({}); }
};

TEST_F(StringTableOverride, ReplacesTextsAndFallsBackToEnglish)
{
    SetOverride([](int id) -> std::optional<std::u16string> {
        if (id == 21) return u"Wert außerhalb des Bereichs!";
        if (id == 90000) return u"only in the language pack";
        return std::nullopt;
    });
    EXPECT_EQ(Load(21), u"Wert außerhalb des Bereichs!");
    EXPECT_EQ(LoadBuiltIn(21), u"Value out of range! Valid range:");
    EXPECT_EQ(Load(1226), u"MPa");
    EXPECT_EQ(Load(90000), u"only in the language pack");
    EXPECT_FALSE(HasBuiltIn(90000));
    EXPECT_EQ(Load(22), u"");
}

TEST_F(StringTableOverride, RemovingOrReplacingTheOverrideTakesEffect)
{
    SetOverride([](int) -> std::optional<std::u16string> { return u"first"; });
    EXPECT_EQ(Load(1142), u"first");

    SetOverride([](int) -> std::optional<std::u16string> { return u"second"; });
    EXPECT_EQ(Load(1142), u"second");

    SetOverride({});
    EXPECT_EQ(Load(1142), u"Would you like to save changes in your Project?");
}

// Lookups running while the override is swapped must see either the English
// text or the override's, and never a destroyed function (the sanitizer build
// reports that as a use after free).
TEST_F(StringTableOverride, LookupsStayValidWhileTheOverrideIsSwapped)
{
    const std::u16string english = LoadBuiltIn(1229);
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const auto text = Load(1229);
                if (text != english && text != u"Pfund je Quadratzoll") ++unexpected;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        const std::u16string translated = u"Pfund je Quadratzoll";
        SetOverride([translated](int id) -> std::optional<std::u16string> {
            if (id == 1229) return translated;
            return std::nullopt;
        });
        SetOverride({});
    }
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
