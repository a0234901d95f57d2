// The user's port table from the settings group "SerialPorts": valid
// entries by port number, everything else left out.
#include "streamio/PortSettings.h"

#include <gtest/gtest.h>

#include "base/SettingsStore.h"

using namespace StreamIO;

namespace {

TEST(PortSettings, EntriesOfTheGroup)
{
    CMemorySettingsStore settings;
    EXPECT_TRUE(ReadPortSettings(settings).empty());
    const struct {
        const char* key;
        const char16_t* value;
    } group[] = {
        {"COM10", u"/dev/ttyUSB1"}, {"COM3", u"/dev/ttyUSB0"}, {"com7", u"/dev/pts/4"},
        {"COM0", u"/dev/null"},     {"COM257", u"/dev/null"},  {"COM4", u""},
        {"Port5", u"/dev/ttyS5"},   {"COM3x", u"/dev/ttyS3"},
    };
    for (const auto& e : group) settings.WriteGroupValue(kPortSettingsGroup, e.key, e.value);
    settings.WriteString("COM1", u"/dev/ttyS0");  // a named value, not a port
    const std::vector<SPortEntry> expected = {{3, u"/dev/ttyUSB0"}, {7, u"/dev/pts/4"}, {10, u"/dev/ttyUSB1"}};
    EXPECT_EQ(ReadPortSettings(settings), expected);
}

TEST(PortSettings, OnePortNamedTwiceGetsOneEntry)
{
    CMemorySettingsStore settings;
    settings.WriteGroupValue(kPortSettingsGroup, "COM3", u"/dev/ttyUSB0");
    settings.WriteGroupValue(kPortSettingsGroup, "com3", u"/dev/ttyUSB1");
    // The group is ordered by key: "com3" after "COM3".
    EXPECT_EQ(ReadPortSettings(settings), (std::vector<SPortEntry>{{3, u"/dev/ttyUSB1"}}));
}

}  // namespace
