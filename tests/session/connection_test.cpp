// The connection object against virtual instruments: silent connects through
// the device thread (all ports or the last port), the wizard, losing the
// instrument, disconnecting and the firmware-check hook.
#include <gtest/gtest.h>

#include <optional>

#include "base/CancelToken.h"
#include "device/PortScope.h"
#include "device/search/DeviceThread.h"
#include "device/SearchRecorder.h"
#include "device/SilentLine.h"
#include "session/Connection.h"
#include "session/DirectWizard.h"
#include "session/Runtime.h"
#include "support/SimProcess.h"

namespace {

using devicetest::DirectWizard;
using devicetest::PortScope;
using devicetest::SearchRecorder;
using devicetest::SilentLine;
using testsupport::SimProcess;

class FakeFirmwareCheck : public IFirmwareCheck {
public:
    explicit FakeFirmwareCheck(int& stops) : stops_(stops) {}
    void Stop() override { ++stops_; }
    bool IsRunning() const override { return false; }

private:
    int& stops_;
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime.emplace(CRuntime::SOptions{});
        ASSERT_TRUE(runtime->DeviceThreadStarted());
        connection.SetWizard(&wizard);
        connection.SetFirmwareCheckFactory([this](const Update::SFirmwareTarget&) {
            ++checksStarted;
            return std::make_unique<FakeFirmwareCheck>(checksStopped);
        });
    }
    void TearDown() override { runtime.reset(); }

    std::optional<CRuntime> runtime;

    /// Connects through the wizard and starts the firmware check it owes,
    /// as the instrument does once its worker read the target.
    bool ConnectWithWizard()
    {
        if (!connection.Connect(false)) return false;
        connection.StartFirmwareCheck(Update::SFirmwareTarget{});
        return true;
    }

    std::u16string ConnectedSerial() const
    {
        return connection.GetDevice() ? connection.GetDevice()->GetSerialNumber() : u"";
    }

    DirectWizard wizard;
    int checksStarted = 0;
    int checksStopped = 0;
    CSonarkConnection connection;
};

TEST_F(ConnectionTest, SilentConnectWithoutALastPortSearchesAllPorts)
{
    SimProcess first({"--serial", "111"});
    SimProcess last({"--serial", "777"});
    PortScope ports({{2, first.PtyPath()}, {7, last.PtyPath()}});
    EXPECT_TRUE(connection.Connect(true));
    EXPECT_EQ(ConnectedSerial(), u"111");
    EXPECT_EQ(wizard.runs, 0);
    EXPECT_EQ(connection.GetLastPort(), 0);
    EXPECT_EQ(connection.GetInstrumentName(), u"Sonark Lab+");
}

TEST_F(ConnectionTest, SilentConnectWithALastPortSearchesOnlyThatPort)
{
    SimProcess first({"--serial", "111"});
    SimProcess last({"--serial", "777"});
    PortScope ports({{2, first.PtyPath()}, {7, last.PtyPath()}});
    connection.SetLastPort(7);
    EXPECT_TRUE(connection.Connect(true));
    EXPECT_EQ(ConnectedSerial(), u"777");
}

TEST_F(ConnectionTest, SilentConnectWithoutAnInstrumentFails)
{
    PortScope ports({{1, "/dev/null"}});
    EXPECT_FALSE(connection.Connect(true));
    EXPECT_EQ(connection.GetDevice(), nullptr);
    EXPECT_FALSE(connection.GetInstrumentName().has_value());
}

// The silent search for callers that wait on a worker: started here,
// waited for elsewhere, its find taken over afterwards.
TEST_F(ConnectionTest, SilentSearchWaitedForElsewhereIsTakenOver)
{
    SimProcess sim({"--serial", "515"});
    PortScope ports({{4, sim.PtyPath()}});
    const auto search = connection.StartSilentSearch();
    ASSERT_NE(search, nullptr);
    CCancelToken cancel;
    EXPECT_TRUE(CSonarkConnection::WaitForFind(*search, std::chrono::seconds(10), cancel));
    EXPECT_EQ(connection.GetDevice(), nullptr) << "nothing is taken before AdoptSearchResults";
    connection.AdoptSearchResults();
    EXPECT_EQ(ConnectedSerial(), u"515");
}

TEST_F(ConnectionTest, WaitingForASilentSearchStopsWhenCancelled)
{
    SilentLine line;
    PortScope ports({{4, line.Path()}});
    const auto search = connection.StartSilentSearch();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(connection.IsSearching());
    CCancelToken cancel;
    cancel.Cancel();
    // A closing window cancels the wait; the search itself goes on to its end.
    EXPECT_FALSE(CSonarkConnection::WaitForFind(*search, std::chrono::seconds(30), cancel));
    EXPECT_TRUE(connection.IsSearching());
}

TEST_F(ConnectionTest, TheWizardGivesThePortAndTheFirmwareCheckStartsOnce)
{
    SimProcess sim({"--model", "lab", "--serial", "303"});
    PortScope ports({{3, sim.PtyPath()}});
    wizard.port = 3;
    EXPECT_TRUE(connection.Connect(false));
    EXPECT_TRUE(connection.IsFirmwareCheckOwed()) << "started once the worker read the instrument";
    EXPECT_EQ(checksStarted, 0);
    connection.StartFirmwareCheck(std::nullopt);
    EXPECT_FALSE(connection.IsFirmwareCheckOwed()) << "an instrument that does not tell gets no check";
    connection.StartFirmwareCheck(Update::SFirmwareTarget{});
    EXPECT_EQ(checksStarted, 0);
    connection.Disconnect(false);
    EXPECT_TRUE(connection.Connect(false));
    connection.StartFirmwareCheck(Update::SFirmwareTarget{});
    EXPECT_EQ(ConnectedSerial(), u"303");
    EXPECT_EQ(connection.GetLastPort(), 3);
    EXPECT_EQ(wizard.lastKey, u"Software\\Zelvar\\ZvUpgrade\\Settings\\ConnWizard");
    EXPECT_EQ(wizard.lastCaption, u"Select and connect the device");
    EXPECT_EQ(wizard.lastType, Device::typeSonarkLab);
    // A connected instrument that answers is kept: no second wizard.
    EXPECT_TRUE(connection.Connect(false));
    EXPECT_FALSE(connection.IsFirmwareCheckOwed());
    EXPECT_EQ(wizard.runs, 2);
    EXPECT_EQ(checksStarted, 1);
    EXPECT_FALSE(connection.IsReconnected());
}

TEST_F(ConnectionTest, ACancelledWizardKeepsTheLastPort)
{
    connection.SetLastPort(5);
    EXPECT_FALSE(connection.Connect(false));
    EXPECT_EQ(connection.GetLastPort(), 5);
    EXPECT_EQ(checksStarted, 0);
}

TEST_F(ConnectionTest, AnInstrumentThatStoppedAnsweringIsDroppedAndTheLossRemembered)
{
    SimProcess sim({"--serial", "404"});
    PortScope ports({{4, sim.PtyPath()}});
    wizard.port = 4;
    ASSERT_TRUE(ConnectWithWizard());
    sim.Stop();
    wizard.port = 0;
    EXPECT_FALSE(connection.Connect(false));
    EXPECT_EQ(connection.GetDevice(), nullptr);
    EXPECT_TRUE(connection.IsReconnected());
    EXPECT_EQ(checksStopped, 1);
    EXPECT_EQ(wizard.runs, 2);
    connection.ClearReconnected();
    EXPECT_FALSE(connection.IsReconnected());
}

TEST_F(ConnectionTest, OnlyTheUserDisconnectingCountsAsReconnection)
{
    SimProcess sim({"--serial", "505"});
    PortScope ports({{5, sim.PtyPath()}});
    wizard.port = 5;
    ASSERT_TRUE(ConnectWithWizard());
    connection.Disconnect(false);
    EXPECT_EQ(connection.GetDevice(), nullptr);
    EXPECT_FALSE(connection.IsReconnected());
    EXPECT_EQ(checksStopped, 1);
    ASSERT_TRUE(ConnectWithWizard());
    EXPECT_EQ(checksStarted, 2);
    connection.Disconnect(true);
    EXPECT_TRUE(connection.IsReconnected());
    EXPECT_FALSE(connection.IsAlive());
}

// Silent searches that outlive their wait. A short wait lets the first
// search still identify a silent line (seconds) while the next one is asked.
constexpr std::chrono::milliseconds kShortWait(100);

// Waits until every search queued so far has run: a search queued now ends
// only after them.
void WaitForQueuedSearches()
{
    SearchRecorder after;
    Device::SSearchRequest nowhere = Device::SerialSearch(200);
    ASSERT_TRUE(Device::SubmitSearch(&after, &nowhere));
    ASSERT_TRUE(after.WaitEnd());
}

// The end of an older search must not end the wait of a newer one.
TEST_F(ConnectionTest, AnOlderSearchEndingDoesNotEndTheNextSilentConnect)
{
    SilentLine line;
    SimProcess sim({"--serial", "222"});
    PortScope ports({{1, line.Path()}, {2, sim.PtyPath()}});
    connection.SetSilentWait(kShortWait);
    connection.SetLastPort(1);
    EXPECT_FALSE(connection.Connect(true));
    connection.SetSilentWait(std::chrono::seconds(30));
    connection.SetLastPort(2);
    EXPECT_TRUE(connection.Connect(true));
    EXPECT_EQ(ConnectedSerial(), u"222");
}

TEST_F(ConnectionTest, AnInstrumentFoundAfterTheWaitIsUsedByTheNextConnect)
{
    SilentLine line;
    SimProcess sim({"--serial", "333"});
    PortScope ports({{1, line.Path()}, {3, sim.PtyPath()}});
    // An earlier search on the silent line holds the connection's search back.
    SearchRecorder earlier;
    const Device::SSearchRequest silent = Device::SerialSearch(1);
    ASSERT_TRUE(Device::SubmitSearch(&earlier, &silent));
    connection.SetSilentWait(kShortWait);
    connection.SetLastPort(3);
    EXPECT_FALSE(connection.Connect(true));
    WaitForQueuedSearches();
    wizard.port = 0;
    EXPECT_TRUE(connection.Connect(false));
    EXPECT_EQ(ConnectedSerial(), u"333");
    EXPECT_EQ(wizard.runs, 0);
}

// Two silent connects whose searches are both still on the device thread;
// the connection goes while the second one runs. Its search must be
// cancelled, and nothing may report to the destroyed connection.
TEST_F(ConnectionTest, DestroyingTheConnectionCancelsTheSearchOfALaterSilentConnect)
{
    SilentLine first;
    SilentLine second;
    PortScope ports({{1, first.Path()}, {2, second.Path()}});
    auto owner = std::make_unique<CSonarkConnection>();
    owner->SetSilentWait(kShortWait);
    owner->SetLastPort(1);
    EXPECT_FALSE(owner->Connect(true));
    owner->SetLastPort(2);
    EXPECT_FALSE(owner->Connect(true));
    ASSERT_TRUE(second.WaitForRequest(30000));  // the first search has ended
    owner.reset();
    EXPECT_TRUE(second.IsReleased());
    WaitForQueuedSearches();
}

}  // namespace
