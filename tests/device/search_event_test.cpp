// What a search event says: the reason behind an open failure, the status
// texts made from the value, and a whole search summed up into "the port
// could not be opened" or not.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "device/search/SearchEvent.h"
#include "device/search/SearchEventText.h"
#include "device/search/SearchSummary.h"
#include "streamio/ErrorCodes.h"

namespace {

using Device::NPortFailure;
using Device::NSearchStep;
using Device::SSearchEvent;

// Each test case only needs to give the fields that differ from the defaults. By default the event
// has no failure, a named device path and error 0. The driver name is always set, because the
// texts tested below put it in their head line.
SSearchEvent Event(int port, NSearchStep step, NPortFailure failure = NPortFailure::none,
                   std::u16string path = u"/dev/ttyUSB0", int error = 0)
{
    SSearchEvent e;
    e.port = port;
    e.devicePath = std::move(path);
    e.driverName = u"Sonark Lab";
    e.step = step;
    e.failure = failure;
    e.error = error;
    return e;
}

TEST(SearchEvent, OpenErrorsMapToTheirReason)
{
    // A failure reason comes only from the open error. Both not-found errors give missingDevice.
    // errNone gives none. Any other error without its own reason, here errNotSupported and
    // errIoDevice, falls to other.
    struct Case { int error; NPortFailure failure; };
    const Case cases[] = {
        {StreamIO::errFileNotFound, NPortFailure::missingDevice},
        {StreamIO::errPathNotFound, NPortFailure::missingDevice},
        {StreamIO::errAccessDenied, NPortFailure::noPermission},
        {StreamIO::errSharingViolation, NPortFailure::busy},
        {StreamIO::errNotSupported, NPortFailure::other},
        {StreamIO::errIoDevice, NPortFailure::other},
        {StreamIO::errNone, NPortFailure::none},
    };
    // The raw error code is streamed into the failure message so that a failing row can be told
    // apart.
    for (const Case& c : cases) EXPECT_EQ(Device::PortFailureFromError(c.error), c.failure) << c.error;
}

TEST(SearchEvent, TextsNameThePortTheDeviceAndTheReason)
{
    // This head line is the same for every step on port 3, whatever the outcome.
    const std::u16string head = u"Search Sonark Lab device on Serial COM3:...";
    SSearchEvent found = Event(3, NSearchStep::found);
    // The outcome text for found shows the type name and serial from this identity. The firmware
    // version does not appear in it.
    found.identity = Device::SDeviceInfo{u"Sonark Lab+", u"2.3.0", u"4711"};
    struct Case { SSearchEvent event; std::u16string outcome; };
    // An empty path drops the device from the missing-device text. The noPermission text names the
    // path and the group fix. The other case prints the error number it was given, 50 here, in
    // brackets.
    const Case cases[] = {
        {Event(3, NSearchStep::trying), u""},
        {Event(3, NSearchStep::cannotOpen, NPortFailure::missingDevice),
         u"could not open port: /dev/ttyUSB0 does not exist."},
        {Event(3, NSearchStep::cannotOpen, NPortFailure::missingDevice, u""), u"could not open port."},
        {Event(3, NSearchStep::cannotOpen, NPortFailure::noPermission),
         u"Permission denied opening /dev/ttyUSB0. Serial ports need the user in the dialout group: "
         u"sudo usermod -aG dialout $USER, then log in again."},
        {Event(3, NSearchStep::cannotOpen, NPortFailure::busy),
         u"could not open port: /dev/ttyUSB0 is in use by another program."},
        {Event(3, NSearchStep::cannotOpen, NPortFailure::other, u"/dev/null", 50),
         u"could not open port: /dev/null cannot be used as a serial port (error 50)."},
        {Event(3, NSearchStep::noInstrument), u"No device of the required type found."},
        {found, u" Sonark Lab+   Serial: 4711"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Device::SearchOutcomeText(c.event), c.outcome);
        // An empty outcome, as for the trying step, gives the head alone. Otherwise the head and
        // outcome are joined by "\r\n".
        EXPECT_EQ(Device::SearchEventText(c.event), c.outcome.empty() ? head : head + u"\r\n" + c.outcome);
    }
}

// Exit status 4 of the command line rests on this: a port that could not be
// opened, as opposed to ports that opened without an instrument answering.
TEST(SearchSummary, TellsAPortThatDidNotOpenFromOneWithoutInstrument)
{
    // This event has an empty path, so it is a port number with no device behind it.
    const SSearchEvent missing = Event(1, NSearchStep::cannotOpen, NPortFailure::missingDevice, u"");
    const SSearchEvent denied = Event(2, NSearchStep::cannotOpen, NPortFailure::noPermission);
    const SSearchEvent busy = Event(3, NSearchStep::cannotOpen, NPortFailure::busy);
    // Port 4 opened but nothing answered. That is not a failure to open.
    const SSearchEvent silent = Event(4, NSearchStep::noInstrument);
    const SSearchEvent found = Event(5, NSearchStep::found);
    struct Case {
        const char* what;
        std::vector<SSearchEvent> events;
        std::optional<int> failedPort;
    };
    // A pathless missing port counts only when it is the only one searched: alone it gives 1, but
    // two of them give nothing. A named missing device or a denied or busy port always counts, and
    // the later one wins. Any port that opened, with or without an instrument, clears the result.
    const Case cases[] = {
        {"nothing searched", {}, std::nullopt},
        {"the only port is missing", {Event(1, NSearchStep::trying), missing}, 1},
        {"the only port is denied", {denied}, 2},
        {"every port missing", {missing, Event(7, NSearchStep::cannotOpen, NPortFailure::missingDevice, u"")},
         std::nullopt},
        {"denied among missing ones", {missing, denied, missing}, 2},
        {"a named device is gone among numbers without one",
         {missing, Event(6, NSearchStep::cannotOpen, NPortFailure::missingDevice, u"/dev/ttyUSB3"), missing}, 6},
        {"the last real failure counts", {denied, missing, busy}, 3},
        {"a port opened without instrument", {denied, silent}, std::nullopt},
        {"an instrument found", {busy, found}, std::nullopt},
    };
    // Each case gets a fresh summary, so no event carries over from the case before.
    for (const Case& c : cases) {
        Device::CSearchSummary summary;
        for (const SSearchEvent& e : c.events) summary.Add(e);
        const auto failure = summary.PortFailure();
        // This is an ASSERT so that failure->port below is read only when both sides have a value.
        ASSERT_EQ(failure.has_value(), c.failedPort.has_value()) << c.what;
        if (failure) {
            EXPECT_EQ(failure->port, *c.failedPort) << c.what;
        }
    }
}

}  // namespace
