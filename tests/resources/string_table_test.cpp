/*
 * Tests the built-in text table and the lookups over it: exact wording for texts that other code
 * relies on, a sorted table with unique ids and non-empty texts, singular and plural counts, and
 * empty text for unknown ids. LoadBuiltIn and HasBuiltIn read only the table. Load asks the
 * override function first and falls back to the table when it returns nullopt, giving empty text
 * when neither knows the id. The override is shared by every caller, so the fixture clears it
 * after each test. One test swaps it repeatedly while two threads keep calling Load.
 */
#include "resources/StringTable.h"

#include <atomic>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "resources/StringIds.h"
#include "resources/StringTableData.h"

namespace {

using Strings::HasBuiltIn;
using Strings::Load;
using Strings::LoadBuiltIn;
using Strings::SetOverride;

// Pairs an id with the exact text it must load.
struct SpotCheck {
    int id;
    std::u16string_view text;
};

// Texts other code depends on character for character: unit names that go
// into value texts and exports, printf formats with their placeholders and
// control characters, registry and file names, and messages whose published
// wording (spelling mistakes included) language packs translate from.
const SpotCheck kSpotChecks[] = {
    {StringId::valueOutOfRange, u"Value out of range! Valid range:"},
    {StringId::strengthUnitMpa, u"MPa"},
    {StringId::strengthUnitNPerMm2, u"N/mm2"},
    {StringId::strengthUnitKgPerCm2, u"Kg/cm2"},
    {StringId::strengthUnitPsi, u"psi"},
    {StringId::metre, u"m"},
    {StringId::foot, u"ft"},
    {StringId::typeUnknown, u"Unknown"},
    {StringId::typeDirect, u"Direct"},
    {StringId::typeSurface, u"Surface"},
    {StringId::typeCrack, u"Crack"},
    {StringId::typeDirectDefault, u"Direct (default)"},
    {StringId::typeSemiDirect, u"Semi direct"},
    {StringId::typeIndirect, u"Indirect"},
    {StringId::deviceInfo,
     u"Device type:\t%s\r\nSerial number:\t%s\r\nFirmware Version:\t%s\r\n"
     u"Hardware revision:\t%s\r\nSignature:\t%s"},
    {StringId::notAProjectFile, u"This is not a Sonarklink project file or there was an error while reading."},
    {StringId::saveChangesQuestion, u"Would you like to save changes in your Project?"},
    {StringId::sameTypeOnlyInSummary, u"Only measurements of same type can be added to summary!"},
    {StringId::restoreOriginalQuestion, u"Do you really want to restore all orignal (downloaded) data?"},
    {StringId::mainWindowTitle, u"Zelvar Sonarklink"},
    {StringId::unnamedProject, u"Unnamed"},
    {StringId::foundDevice, u" %s   Serial: %s"},
    {StringId::deviceInfoTip, u"Shows information about the device "},
    {StringId::foundDeviceEntry, u"%s   Serial number: %s    %s"},
    {StringId::sendLogFileRequest,
     u"\r\n\r\nPlease send the log file to Zelvar SA and describe the error.\r\n"
     u"Thank you for helping us improve our Software."},
    {StringId::curveNameHint, u"%d characters at maximum\n(A..Z, a..z, 0..9, _#%%-.)"},
    {StringId::timeAxisTitle, u"Time/[\u00B5s]"},
    {StringId::settingsKey, u"Software\\Zelvar\\Sonarklink\\Settings"},
    {StringId::defaultWorkingFolder, u"c:\\temp"},
    {StringId::languageLibraryPattern, u"Sonarklink_*.dll"},
    {StringId::datePictureFirst, u"MM/dd/yyyy"},
    {StringId::datePictureFirst + 3, u"dd.MM.yyyy"},
    {StringId::timePictureFirst, u"h:mm tt"},
    {StringId::timePictureFirst + 1, u"h:mmt"},
    {StringId::timePictureFirst + 3, u"HH:mm"},
    {StringId::pageOfPages, u"Page %d of %d"},
    {StringId::programVersion, u"Sonarklink Version %d.%d.%d.%d"},
};

// No override is set here, so Load must give the same text as LoadBuiltIn, and HasBuiltIn must
// also agree that the id is in the table.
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
        // The comparison is strict, so a doubled id fails just as an entry out of order does.
        EXPECT_LT(table[i - 1].id, table[i].id) << "at index " << i;
    }
}

// An empty text could not be told apart from an unknown id.
TEST(StringTable, EveryEntryIsFoundByItsIdAndHasText)
{
    // Every entry, looked up by its own id, must load back its own text.
    for (const auto& entry : Strings::detail::BuiltInTable()) {
        SCOPED_TRACE(entry.id);
        EXPECT_FALSE(entry.text.empty());
        EXPECT_TRUE(HasBuiltIn(entry.id));
        EXPECT_EQ(LoadBuiltIn(entry.id), entry.text);
    }
}

// A count takes its noun's singular for exactly one.
TEST(StringTable, CountsTakeTheSingularForOne)
{
    const struct {
        int count;
        std::u16string objects;
        std::u16string curves;
    } cases[] = {{0, u"0 objects", u"0 curves"}, {1, u"1 object", u"1 curve"}, {2, u"2 objects", u"2 curves"},
                 {11, u"11 objects", u"11 curves"}};
    // Count 1 takes the singular id, while 0, 2 and 11 take the plural one, with the count in
    // front as the expected texts show.
    for (const auto& c : cases) {
        EXPECT_EQ(Strings::Counted(c.count, StringId::oneObject, StringId::objectsCount), c.objects);
        EXPECT_EQ(Strings::Counted(c.count, StringId::oneCurve, StringId::curvesCount), c.curves);
    }
}

TEST(StringTable, UnknownIdGivesEmptyText)
{
    const auto table = Strings::detail::BuiltInTable();
    // The ids just outside the table's first and last entries, the extremes of int, and 0, 22 and
    // 1001 must all miss. With no override set, Load also gives empty text for them.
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
    // Clears the override after each test so that no test leaves its texts to the next. An empty
    // function stands for no override.
    void TearDown() override { SetOverride({}); }
};

TEST_F(StringTableOverride, ReplacesTextsAndFallsBackToEnglish)
{
    // Returning nullopt declines an id and sends Load on to the built-in table.
    SetOverride([](int id) -> std::optional<std::u16string> {
        if (id == StringId::valueOutOfRange) return u"Wert außerhalb des Bereichs!";
        if (id == 90000) return u"only in the language pack";
        return std::nullopt;
    });
    EXPECT_EQ(Load(StringId::valueOutOfRange), u"Wert außerhalb des Bereichs!");
    // LoadBuiltIn ignores the override.
    EXPECT_EQ(LoadBuiltIn(StringId::valueOutOfRange), u"Value out of range! Valid range:");
    EXPECT_EQ(Load(StringId::strengthUnitMpa), u"MPa");
    // The override may supply ids that the table lacks.
    EXPECT_EQ(Load(90000), u"only in the language pack");
    EXPECT_FALSE(HasBuiltIn(90000));
    // An id unknown to both the override and the table gives empty text.
    EXPECT_EQ(Load(22), u"");
}

TEST_F(StringTableOverride, RemovingOrReplacingTheOverrideTakesEffect)
{
    SetOverride([](int) -> std::optional<std::u16string> { return u"first"; });
    EXPECT_EQ(Load(StringId::saveChangesQuestion), u"first");

    // A second SetOverride replaces the first rather than stacking on it.
    SetOverride([](int) -> std::optional<std::u16string> { return u"second"; });
    EXPECT_EQ(Load(StringId::saveChangesQuestion), u"second");

    SetOverride({});
    EXPECT_EQ(Load(StringId::saveChangesQuestion), u"Would you like to save changes in your Project?");
}

// Lookups running while the override is swapped must see either the English
// text or the override's, and never a destroyed function (the sanitizer build
// reports that as a use after free).
TEST_F(StringTableOverride, LookupsStayValidWhileTheOverrideIsSwapped)
{
    // Taken before the readers start, so they compare against the table's own text.
    const std::u16string english = LoadBuiltIn(StringId::strengthUnitPsi);
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const auto text = Load(StringId::strengthUnitPsi);
                // The readers count unexpected texts instead of calling EXPECT, and the main
                // thread checks the count after joining them.
                if (text != english && text != u"Pfund je Quadratzoll") ++unexpected;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        // Each round installs a new function that owns its own copy of the text and removes it at
        // once. Readers therefore often call Load while the function is being replaced.
        const std::u16string translated = u"Pfund je Quadratzoll";
        SetOverride([translated](int id) -> std::optional<std::u16string> {
            if (id == StringId::strengthUnitPsi) return translated;
            return std::nullopt;
        });
        SetOverride({});
    }
    stop = true;
    // The readers are joined before the count is read, so every reader's result is in it.
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
