// The device selection wizard's rules without a window: the remembered
// "ConnWizard" values as read and written, the interfaces a driver offers,
// which port-page controls each choice enables, the typed port numbers, and
// the texts of the instruments found.
#include <gtest/gtest.h>

#include "gui/dialogs/wizard/ConnWizardSettings.h"
#include "gui/dialogs/wizard/DevFoundEntry.h"
#include "gui/dialogs/wizard/PortSelectRules.h"
#include "resources/StringIds.h"

namespace {

// Each case gives the stored entries and the settings expected, in the field order express,
// deviceType, port, interface, scan, stopAtFirst, address that the checks below follow. Express,
// Scan and Stop Scan are off only for the text "0", so empty or non-numeric text turns them on,
// and a missing entry leaves them on. Out-of-range numbers fall back to 0, 1 and 0. DeviceType 16
// and ComPort or CommPort 9998 are kept. DeviceType 20 or -1, ComPort 0, 9999 or 12000, and
// CommPort 9999 or -4 are not.
TEST(ConnWizardSettings, EachValueIsReadByItsOwnRule)
{
    const struct {
        std::vector<SSettingEntry> stored;
        SConnWizardSettings expected;
    } cases[] = {
        // a first start: nothing stored
        {{}, {true, 0, 1, 0, true, true, u""}},
        {{{"Express", u"0"}, {"Scan", u"0"}, {"Stop Scan", u"0"}}, {false, 0, 1, 0, false, false, u""}},
        // anything but 0 is on, also text that is no number
        {{{"Express", u"2"}, {"Scan", u"x"}, {"Stop Scan", u""}}, {true, 0, 1, 0, true, true, u""}},
        {{{"DeviceType", u"6"}, {"ComPort", u"7"}, {"CommPort", u"1"}, {"IP Address", u"10.0.0.5"}},
         {true, 6, 7, 1, true, true, u"10.0.0.5"}},
        {{{"DeviceType", u"16"}, {"ComPort", u"9998"}, {"CommPort", u"9998"}}, {true, 16, 9998, 9998, true, true, u""}},
        // out of range: the first-start value
        {{{"DeviceType", u"20"}, {"ComPort", u"0"}, {"CommPort", u"0"}}, {true, 0, 1, 0, true, true, u""}},
        {{{"DeviceType", u"-1"}, {"ComPort", u"12000"}, {"CommPort", u"9999"}}, {true, 0, 1, 0, true, true, u""}},
        {{{"ComPort", u"9999"}, {"CommPort", u"-4"}}, {true, 0, 1, 0, true, true, u""}},
    };
    for (const auto& c : cases) {
        const SConnWizardSettings got = ReadConnWizardSettings(c.stored);
        // Labels a failure by the first stored key, so the three cases that start with DeviceType
        // share one label and only the failing values tell them apart.
        SCOPED_TRACE(c.stored.empty() ? std::string("empty") : c.stored.front().key);
        EXPECT_EQ(got.express, c.expected.express);
        EXPECT_EQ(got.deviceType, c.expected.deviceType);
        EXPECT_EQ(got.port, c.expected.port);
        EXPECT_EQ(got.interface, c.expected.interface);
        EXPECT_EQ(got.scan, c.expected.scan);
        EXPECT_EQ(got.stopAtFirst, c.expected.stopAtFirst);
        EXPECT_EQ(got.address, c.expected.address);
    }
}

// Booleans are written as "0" or "1" and numbers as decimal text, seven entries in a fixed order;
// index 2 is always the ComPort entry.
TEST(ConnWizardSettings, ValuesAreWrittenInTheirOrderAndAnImpossiblePortAsOne)
{
    SConnWizardSettings s{false, 6, 9999, 1, false, true, u"192.168.1.20"};
    const std::vector<SSettingEntry> expected = {
        {"Express", u"0"}, {"DeviceType", u"6"}, {"ComPort", u"9999"},          {"CommPort", u"1"},
        {"Scan", u"0"},    {"Stop Scan", u"1"},  {"IP Address", u"192.168.1.20"},
    };
    EXPECT_EQ(ConnWizardValues(s), expected);
    // Only the port entry changes: 0, -3 and 10000 are each written as "1".
    for (const int port : {0, -3, 10000}) {
        s.port = port;
        EXPECT_EQ(ConnWizardValues(s)[2], (SSettingEntry{"ComPort", u"1"})) << port;
    }
}

// A store that refuses one key, as a settings file that cannot be written.
class RefusingStore : public CMemorySettingsStore {
public:
    explicit RefusingStore(std::string refused) : refused_(std::move(refused)) {}
    bool WriteGroupValue(std::string_view group, std::string_view key, std::u16string_view value) override
    {
        if (key == refused_) return false;
        return CMemorySettingsStore::WriteGroupValue(group, key, value);
    }

private:
    std::string refused_;
};

TEST(ConnWizardSettings, WritingStopsAtTheFirstValueThatCannotBeStored)
{
    RefusingStore store("CommPort");
    const std::string group = "ZvUpgrade/Settings/ConnWizard";
    // Saving writes Express, DeviceType and ComPort, then fails on CommPort and reports false
    // without going on to Scan, Stop Scan or IP Address.
    EXPECT_FALSE(SaveConnWizardSettings(store, group, SConnWizardSettings{}));
    std::vector<std::string> written;
    for (const SSettingEntry& e : store.ReadGroup(group)) written.push_back(e.key);
    // The expectation lists the three keys written before the refusal as ReadGroup returns them,
    // which is not the order they were written in.
    EXPECT_EQ(written, (std::vector<std::string>{"ComPort", "DeviceType", "Express"}));
}

TEST(ConnWizardSettings, ARoundTripThroughAStoreKeepsTheChoices)
{
    CMemorySettingsStore store;
    const SConnWizardSettings s{false, 6, 42, 1, false, false, u"1.2.3.4"};
    ASSERT_TRUE(SaveConnWizardSettings(store, "ZvUpgrade/Settings/ConnWizard", s));
    const SConnWizardSettings back = LoadConnWizardSettings(store, "ZvUpgrade/Settings/ConnWizard");
    // Compares through ConnWizardValues, so every field, the address included, is checked as the
    // text it is stored as.
    EXPECT_EQ(ConnWizardValues(back), ConnWizardValues(s));
    // No key: nothing read or written.
    EXPECT_TRUE(SaveConnWizardSettings(store, "", s));
    // Loading from the empty group gives the values of a default-constructed SConnWizardSettings,
    // although the store already holds the saved choices under the named group.
    EXPECT_EQ(ConnWizardValues(LoadConnWizardSettings(store, "")), ConnWizardValues(SConnWizardSettings{}));
}

TEST(PortSelectRules, InterfacesInTheOrderUsbEthernetSerial)
{
    // A single interface gives a single entry with its string id, 7 gives all three in the order
    // USB, Ethernet, Serial, and 0 gives none.
    EXPECT_EQ(InterfaceEntries(interfaceSerial),
              (std::vector<SInterfaceEntry>{{interfaceSerial, StringId::interfaceSerial}}));
    EXPECT_EQ(InterfaceEntries(7), (std::vector<SInterfaceEntry>{{interfaceUsb, StringId::interfaceUsb},
                                                                 {interfaceEthernet, StringId::interfaceEthernet},
                                                                 {interfaceSerial, StringId::interfaceSerial}}));
    EXPECT_TRUE(InterfaceEntries(0).empty());
    const auto all = InterfaceEntries(7);
    // InterfaceIndex gives the entry's position in the list, here 2 for Serial. It gives 0 both
    // for interface 0 and for an interface the list lacks, so the first entry is chosen then.
    EXPECT_EQ(InterfaceIndex(all, interfaceSerial), 2);
    EXPECT_EQ(InterfaceIndex(all, 0), 0);
    EXPECT_EQ(InterfaceIndex(InterfaceEntries(interfaceSerial), interfaceEthernet), 0);
}

// Serial enables the scan box in both cases, plus the port number when not scanning or
// stop-at-first when scanning. USB enables nothing. Ethernet enables only the address whatever the
// scan box says. The unknown interface 0 enables nothing.
TEST(PortSelectRules, WhichControlsEachChoiceEnables)
{
    const struct {
        int interface;
        bool scan;
        SPortControls on;  // scan, port, address, stop at first
    } cases[] = {
        {interfaceSerial, true, {true, false, false, true}},
        {interfaceSerial, false, {true, true, false, false}},
        {interfaceUsb, true, {false, false, false, false}},
        {interfaceUsb, false, {false, false, false, false}},
        {interfaceEthernet, true, {false, false, true, false}},
        {interfaceEthernet, false, {false, false, true, false}},
        {0, true, {false, false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortControlsFor(c.interface, c.scan), c.on) << c.interface << " scan " << c.scan;
}

// A port number is 1 to 9999 once surrounding spaces are ignored. Leading zeros are read as
// decimal, so "0009" is 9. Zero, empty text, a sign, trailing letters or a COM prefix give no
// number.
TEST(PortSelectRules, TypedPortNumbers)
{
    const struct {
        std::u16string text;
        std::optional<int> port;
    } cases[] = {
        {u"1", 1},          {u"3", 3},      {u" 12 ", 12},          {u"9999", 9999}, {u"0009", 9},
        {u"0", std::nullopt}, {u"", std::nullopt}, {u"10000", std::nullopt}, {u"12000", std::nullopt},
        {u"-3", std::nullopt}, {u"3a", std::nullopt}, {u"COM3", std::nullopt},
    };
    // The failure message narrows each UTF-16 unit to a char, which is enough for these ASCII
    // texts.
    for (const auto& c : cases) EXPECT_EQ(ParsePortNumber(c.text), c.port) << std::string(c.text.begin(), c.text.end());
}

TEST(DevFoundEntry, PortTextsAndListEntries)
{
    const struct {
        std::u16string portName;
        std::u16string devicePath;
        std::u16string text;
    } cases[] = {
        {u"\\\\.\\COM3", u"", u"@ COM3"},
        {u"\\\\.\\COM3", u"/dev/ttyUSB0", u"@ COM3 (/dev/ttyUSB0)"},
        {u"\\\\.\\COM12", u"/dev/pts/4", u"@ COM12 (/dev/pts/4)"},
        {u"IP:192.168.1.20:5000", u"", u"@ IP:192.168.1.20"},
        {u"/dev/ttyUSB0", u"", u""},
        {u"", u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(PortText(c.portName, c.devicePath), c.text);

    const Device::SDeviceInfo info{u"Sonark Lab", u"2.3.0", u"10388"};
    // The type tells a Lab from a Lab+ on the next port.
    EXPECT_EQ(DeviceEntryText(info, u"@ COM3"), u"Sonark Lab   Serial number: 10388    @ COM3");
    EXPECT_EQ(DeviceEntryText(info, u""), u"Sonark Lab   Serial number: 10388    ");
    // PortNumberOfName reads the number after COM, also above 255, and gives 0 for a name that is
    // not a COM name.
    EXPECT_EQ(PortNumberOfName(u"\\\\.\\COM3"), 3);
    EXPECT_EQ(PortNumberOfName(u"\\\\.\\COM256"), 256);
    EXPECT_EQ(PortNumberOfName(u"/dev/ttyUSB0"), 0);
}

}  // namespace
