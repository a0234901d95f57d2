// "SuggestFirstArrival": on unless the stored value says 0.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/SettingsStore.h"
#include "gui/kit/FirstArrivalSetting.h"

namespace {

// Only a stored value that is 0 once surrounding blanks are ignored turns the setting off. A
// missing value, any other number and a non-number all read as on.
TEST(FirstArrivalSetting, ReadsOnUnlessZeroAndWritesBack)
{
    struct Case {
        const char* name;
        std::optional<std::u16string> stored;
        bool expected;
    };
    const Case cases[] = {
        {"missing: on", std::nullopt, true},
        {"1", u"1", true},
        {"0", u"0", false},
        {"blanks around 0", u" 0 ", false},
        {"other number", u"7", true},
        {"no number: on", u"off", true},
    };
    for (const Case& c : cases) {
        CMemorySettingsStore store;
        if (c.stored) store.WriteString("SuggestFirstArrival", *c.stored);
        EXPECT_EQ(ReadSuggestFirstArrival(store), c.expected) << c.name;
    }
    CMemorySettingsStore store;
    // Writing "off", "on" and then "off" again shows that each write replaces the stored text with
    // "0" or "1".
    for (const bool on : {false, true, false}) {
        WriteSuggestFirstArrival(store, on);
        EXPECT_EQ(ReadSuggestFirstArrival(store), on);
        EXPECT_EQ(store.ReadString("SuggestFirstArrival"), on ? u"1" : u"0");
    }
}

}  // namespace
