// Settings as the core sees them: text values by name, numbers as decimal
// text, and what counts as no number.
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsStore, TextAndNumbers)
{
    CMemorySettingsStore settings;
    // An absent name gives an empty optional for both the text read and the number read.
    EXPECT_FALSE(settings.ReadString("FwUpdateFailCount"));
    EXPECT_FALSE(settings.ReadInt("FwUpdateFailCount"));
    // A number is kept as its decimal text, so the text read below sees "42".
    settings.WriteInt("FwUpdateFailCount", 42);
    EXPECT_EQ(settings.ReadString("FwUpdateFailCount"), u"42");
    EXPECT_EQ(settings.ReadInt("FwUpdateFailCount"), 42);
    // Text written by name is parsed again by ReadInt, sign included.
    settings.WriteString("FwUpdateFailCount", u"-7");
    EXPECT_EQ(settings.ReadInt("FwUpdateFailCount"), -7);
    settings.WriteString("UpdateServer", u"ftp.example.invalid");
    EXPECT_EQ(settings.ReadString("UpdateServer"), u"ftp.example.invalid");
}

TEST(SettingsStore, DecimalText)
{
    const struct {
        const char16_t* text;
        std::optional<int> value;
    } cases[] = {
        {u"100", 100}, {u" 50 ", 50},   {u"+3", 3},          {u"-0", 0},
        {u"", std::nullopt}, {u"abc", std::nullopt}, {u"12abc", std::nullopt}, {u"0x10", std::nullopt},
        {u"1.5", std::nullopt}, {u"99999999999", std::nullopt}, {u"+-1", std::nullopt}, {u"٣", std::nullopt},
    };
    // The first unit is streamed as an int because a char16_t does not print as text.
    for (const auto& c : cases) EXPECT_EQ(ParseDecimalSetting(c.text), c.value) << static_cast<int>(c.text[0]);
}

}  // namespace

namespace {

// The named values are the "Settings" group; other groups stand apart.
TEST(SettingsStore, Groups)
{
    CMemorySettingsStore settings;
    EXPECT_TRUE(settings.ReadGroup("SerialPorts").empty());
    settings.WriteGroupValue("SerialPorts", "COM3", u"/dev/ttyUSB0");
    settings.WriteGroupValue("SerialPorts", "COM1", u"/dev/ttyS0");
    settings.WriteString("UpdateUser", u"me");
    // Entries come back ordered by name, so COM1 precedes COM3 even though it was written second.
    const std::vector<SSettingEntry> ports = {{"COM1", u"/dev/ttyS0"}, {"COM3", u"/dev/ttyUSB0"}};
    EXPECT_EQ(settings.ReadGroup("SerialPorts"), ports);
    // The named values form the kSettingsGroup group, apart from SerialPorts.
    EXPECT_EQ(settings.ReadGroup(kSettingsGroup), (std::vector<SSettingEntry>{{"UpdateUser", u"me"}}));
    // A value in another group is not reachable by name alone.
    EXPECT_FALSE(settings.ReadString("COM3"));
    // The memory store reports that others cannot read it.
    EXPECT_FALSE(settings.OthersCanRead());
}

}  // namespace
