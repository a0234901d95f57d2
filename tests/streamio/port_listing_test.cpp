// The serial ports as the user is shown them: the port table's entries
// with the stable by-id names udev gives the adapters.
#include "streamio/PortListing.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/Text.h"
#include "support/TempDir.h"

using namespace StreamIO;

namespace {

namespace fs = std::filesystem;

TEST(PortListing, EachEntryGetsTheByIdNameThatPointsAtItsDevice)
{
    testsupport::TempDir dir;
    const fs::path usb = dir.Path() / "ttyUSB0";
    const fs::path acm = dir.Path() / "ttyACM1";
    std::ofstream(usb) << "";
    std::ofstream(acm) << "";
    const fs::path byId = dir.Path() / "by-id";
    fs::create_directory(byId);
    fs::create_symlink("../ttyUSB0", byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    fs::create_symlink(dir.Path() / "gone", byId / "usb-Gone_Adapter-if00");  // a link whose device went

    CPortTable table([] { return std::vector<std::u16string>{}; });
    table.SetEntry(3, Text::FromUtf8(usb.string()));
    table.SetEntry(4, Text::FromUtf8(acm.string()));
    const std::vector<SPortListing> ports = ListPorts(table, byId);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].number, 3);
    EXPECT_EQ(ports[0].byId, u"usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_EQ(ports[1].number, 4);
    EXPECT_TRUE(ports[1].byId.empty());
    // No by-id folder at all (no USB adapter ever plugged in): plain entries.
    EXPECT_TRUE(ListPorts(table, dir.Path() / "none")[0].byId.empty());
}

TEST(PortListing, TheLineNamesTheNumberTheDeviceAndTheAdapter)
{
    const struct {
        SPortListing port;
        std::u16string text;
    } cases[] = {
        {{3, u"/dev/ttyUSB0", u"usb-FTDI_X-if00-port0", u"FT232R USB UART"},
         u"COM3   /dev/ttyUSB0   FT232R USB UART (usb-FTDI_X-if00-port0)"},
        {{3, u"/dev/ttyUSB0", u"usb-FTDI_X-if00-port0", u""}, u"COM3   /dev/ttyUSB0   usb-FTDI_X-if00-port0"},
        {{12, u"/dev/ttyS0", u"", u""}, u"COM12   /dev/ttyS0"},
    };
    for (const auto& c : cases) EXPECT_EQ(ListingText(c.port), c.text);
}

}  // namespace
