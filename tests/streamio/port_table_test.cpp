/*
 * Tests the port table that maps COM numbers to device paths. It covers the natural order used to
 * sort device names, parsing of COMn=path text, and how explicit entries override devices numbered
 * from one in enumeration order. It also covers the process-wide table, which falls back to
 * another table when set to null. The enumeration callback is counted to show that lookups call it
 * again rather than once.
 */
#include "base/Text.h"
#include "streamio/PortTable.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace StreamIO;

namespace {

TEST(PortTable, NaturalNameOrder)
{
    std::vector<std::u16string> names = {u"/dev/ttyUSB10", u"/dev/ttyS1", u"/dev/ttyUSB2", u"/dev/ttyACM0",
                                         u"/dev/ttyS10", u"/dev/ttyS2", u"/dev/ttyS02"};
    // Digit runs compare by value, so ttyS2 sorts before ttyS10; since std::sort is not stable,
    // NaturalLess itself must put ttyS02 before ttyS2 for the expected order to hold.
    std::sort(names.begin(), names.end(), NaturalLess);
    const std::vector<std::u16string> expected = {u"/dev/ttyACM0", u"/dev/ttyS1", u"/dev/ttyS02", u"/dev/ttyS2",
                                                  u"/dev/ttyS10", u"/dev/ttyUSB2", u"/dev/ttyUSB10"};
    EXPECT_EQ(names, expected);
}

TEST(PortTable, MappingText)
{
    struct Case { std::u16string text; int number; std::u16string path; };
    // A mapping needs a number from 1 to 256 and a non-empty path after '='; a row with number 0
    // expects no entry at all.
    const Case cases[] = {
        {u"COM3=/dev/pts/5", 3, u"/dev/pts/5"},
        {u"com256=/dev/ttyUSB0", 256, u"/dev/ttyUSB0"},
        {u"COM1=x", 1, u"x"},
        {u"COM0=/dev/x", 0, u""},
        {u"COM257=/dev/x", 0, u""},
        {u"COM3=", 0, u""},
        {u"COM3", 0, u""},
        {u"LPT1=/dev/x", 0, u""},
        {u"COMx=/dev/x", 0, u""},
        {u"COM1234=/dev/x", 0, u""},
    };
    for (const Case& c : cases) {
        const auto entry = ParsePortMapping(c.text);
        EXPECT_EQ(entry ? entry->number : 0, c.number) << Text::ToUtf8(c.text);
        if (entry) {
            EXPECT_EQ(entry->devicePath, c.path);
        }
    }
}

// Devices take numbers 1, 2, ... in the order the callback returns them, and an entry replaces the
// device with its number: COM2 becomes /dev/pts/7 instead of /dev/ttyUSB0, and nothing moves to 3.
TEST(PortTable, EntriesOverrideEnumeratedDevicesNumberedFromOne)
{
    int enumerations = 0;
    CPortTable table([&] {
        ++enumerations;
        return std::vector<std::u16string>{u"/dev/ttyS0", u"/dev/ttyUSB0"};
    });
    EXPECT_TRUE(table.AddMapping(u"COM2=/dev/pts/7"));
    EXPECT_TRUE(table.SetEntry(9, u"/dev/ttyACM1"));
    EXPECT_FALSE(table.SetEntry(0, u"/dev/x"));
    EXPECT_FALSE(table.AddMapping(u"garbage"));

    EXPECT_EQ(table.DevicePath(1), u"/dev/ttyS0");
    EXPECT_EQ(table.DevicePath(2), u"/dev/pts/7");
    EXPECT_EQ(table.DevicePath(3), u"");
    EXPECT_EQ(table.DevicePath(9), u"/dev/ttyACM1");
    EXPECT_EQ(table.DevicePath(0), u"");
    EXPECT_EQ(table.DevicePath(300), u"");
    const std::vector<SPortEntry> expected = {{1, u"/dev/ttyS0"}, {2, u"/dev/pts/7"}, {9, u"/dev/ttyACM1"}};
    EXPECT_EQ(table.Ports(), expected);
    EXPECT_GT(enumerations, 1) << "devices plugged in later show up";
}

// Setting null puts back a table other than mine, so GetPortTable never returns null.
TEST(PortTable, ProcessWideTable)
{
    auto mine = std::make_shared<CPortTable>([] { return std::vector<std::u16string>{}; });
    mine->SetEntry(5, u"/dev/pts/9");
    SetPortTable(mine);
    EXPECT_EQ(GetPortTable()->DevicePath(5), u"/dev/pts/9");
    SetPortTable(nullptr);
    EXPECT_NE(GetPortTable(), nullptr);
    EXPECT_NE(GetPortTable(), mine);
}

TEST(PortTable, SystemEnumerationIsSorted)
{
    // Runs against the real system, where an empty list also passes.
    const auto devices = EnumerateSerialDevices();
    EXPECT_TRUE(std::is_sorted(devices.begin(), devices.end(), NaturalLess));
}

}  // namespace
