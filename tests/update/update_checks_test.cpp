// The program check and the firmware check against a real FTP server on
// loopback: what they report, when they report nothing, and the firmware
// check's failure counter in the settings. The firmware check reads a real
// Lab driver talking to sonark-sim, and a small driver with an operating
// system component for the kinds the Lab does not have.
#include "update/FirmwareCheck.h"
#include "update/ProgramCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "update/FtpServer.h"

namespace {

using namespace std::chrono_literals;
using Update::SFirmwareFound;

const Update::SProductInfo kProgram{u"Sonarklink", CVersion(2, 4, 4, 0)};

// Waits for a check's thread to end by itself (bounded, so that a broken
// check fails the test instead of hanging it).
template <class Check>
void WaitUntilDone(const Check& check)
{
    // The deadline is 60 seconds from now, polled every 5 ms. A check that never ends costs one
    // minute and fails the test instead of blocking the whole run.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (check.IsRunning() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    // As an ASSERT inside a helper, a failure returns only from this function. The caller then
    // goes on with whatever had been reported so far.
    ASSERT_FALSE(check.IsRunning());
}

// ---- program check -------------------------------------------------------

class ProgramCheckTest : public ::testing::Test {
protected:
    // Every name goes under ZvUpgrade/Sonarklink/, the folder read for kProgram. The content is
    // filler so that the listed size is known: a size of 4321 gives 4321 'x' bytes.
    void Add(const std::string& name, std::size_t size = 10) { server_.AddFile("ZvUpgrade/Sonarklink/" + name, std::string(size, 'x')); }

    // Runs a background check and returns what it reported.
    std::vector<CVersion> RunCheck(const Update::SUpdateAccount& account)
    {
        // The report callback runs on the check's own thread, so the vector is only touched under
        // the mutex below.
        std::vector<CVersion> reports;
        std::mutex mutex;
        // The check is declared after reports and mutex, so it is destroyed first and its callback
        // can never outlive what it captures by reference.
        Update::CProgramCheck check;
        EXPECT_TRUE(check.Start(account, kProgram, [&](CVersion v) {
            std::lock_guard lock(mutex);
            reports.push_back(v);
        }));
        // The vector is only read after the thread has ended, which is why it can be returned
        // without locking.
        WaitUntilDone(check);
        return reports;
    }

    updatetest::FtpServer server_;
};

TEST_F(ProgramCheckTest, NewerInstallerIsReported)
{
    Add("Sonarklink_V_2_4_4_0.exe");
    Add("Sonarklink_V_2_4_5_0.exe", 4321);
    Add("Sonarklink_V_2_9_0_0.msi");        // not an installer name
    Add("Sonarklink_2_9_0_0.exe");          // no "_V_"
    Add("Sonarklink_V_2_9_0_0.exe.sha256");
    server_.AddFolder("ZvUpgrade/Sonarklink/Sonarklink_V_3_0_0_0.exe");  // a folder
    EXPECT_EQ(RunCheck(server_.Account()), std::vector<CVersion>{CVersion(2, 4, 5, 0)});

    // SearchInstaller is called directly on a connection, which exposes the chosen entry's name
    // and its size of 4321 bytes set by Add.
    Update::CUpdateConnection connection(server_.Account(), kProgram.name);
    const auto search = Update::SearchInstaller(connection, kProgram.version);
    EXPECT_TRUE(search.reached);
    ASSERT_TRUE(search.newest);
    EXPECT_EQ(search.newest->name, u"Sonarklink_V_2_4_5_0.exe");
    EXPECT_EQ(search.newest->size, 4321);
    EXPECT_FALSE(connection.IsOpen());  // every search closes its connection
}

// Only an equal and an older installer are present.
TEST_F(ProgramCheckTest, NothingNewerReportsZero)
{
    Add("Sonarklink_V_2_4_4_0.exe");
    Add("Sonarklink_V_2_4_3_0.exe");
    // A reached server with nothing newer gives one report of the empty CVersion. This keeps it
    // apart from the empty report list of a missing folder or an unreachable server.
    EXPECT_EQ(RunCheck(server_.Account()), std::vector<CVersion>{CVersion()});
}

TEST_F(ProgramCheckTest, MissingProductFolderReportsNothing)
{
    // Only another product's folder exists, so Sonarklink's folder is missing.
    server_.AddFolder("ZvUpgrade/Other");
    EXPECT_TRUE(RunCheck(server_.Account()).empty());
}

TEST_F(ProgramCheckTest, UnreachableServerReportsNothing)
{
    updatetest::ClosedPort closed;
    EXPECT_TRUE(RunCheck(closed.Account()).empty());
}

TEST(ProgramCheck, NoServerMeansNoCheck)
{
    Update::CProgramCheck check;
    bool reported = false;
    // With an empty account, Start refuses: it returns false, starts no thread and never calls the
    // callback.
    EXPECT_FALSE(check.Start(Update::SUpdateAccount{}, kProgram, [&](CVersion) { reported = true; }));
    EXPECT_FALSE(check.IsRunning());
    EXPECT_FALSE(reported);
}

TEST_F(ProgramCheckTest, StopEndsACheckWithoutAReport)
{
    Add("Sonarklink_V_2_4_5_0.exe");
    std::atomic<int> reports{0};
    Update::CProgramCheck check;
    ASSERT_TRUE(check.Start(server_.Account(), kProgram, [&](CVersion) { ++reports; }));
    // Stop returns only once the thread is no longer running, as the next line checks.
    check.Stop();
    EXPECT_FALSE(check.IsRunning());
    EXPECT_LE(reports.load(), 1);  // it may have finished before the stop; never afterwards
    const int seen = reports.load();
    // The same object is started again after a Stop, and this run must add exactly one report.
    ASSERT_TRUE(check.Start(server_.Account(), kProgram, [&](CVersion) { ++reports; }));
    WaitUntilDone(check);
    EXPECT_EQ(reports.load(), seen + 1);
}

// ---- firmware check ------------------------------------------------------

struct Reports {
    std::mutex mutex;
    std::vector<SFirmwareFound> found;
    std::vector<std::u16string> advice;

    // Both callbacks capture this, so the Reports object must outlive every check that is given
    // these sinks. The fixture member satisfies that.
    Update::SFirmwareReports Sinks()
    {
        return {[this](SFirmwareFound f) {
                    std::lock_guard lock(mutex);
                    found.push_back(f);
                },
                [this](const std::u16string& text) {
                    std::lock_guard lock(mutex);
                    advice.push_back(text);
                }};
    }
};

class FirmwareCheckTest : public ::testing::Test {
protected:
    FirmwareCheckTest()
    {
        // The type folder's newest firmware-kind package is 2.1.0 (FW) and its newest OS-kind
        // package is 1.5.0 (OS). APP counts as firmware, and the untagged 1.4.0 counts for both
        // kinds.
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V2.0.0_FW.lod");
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V2.1.0_FW.lod");
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V2.0.5_APP.lod");
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V1.5.0_OS.lod");
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V1.4.0.lod");     // untagged: both kinds
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V9.0.0_FW.txt");  // not a package
        // Starting from 7 and 30 instead of the defaults lets each test see whether a run reset
        // them to 0 and 100 or left them alone.
        settings_.WriteInt(Update::kSettingFailCount, 7);
        settings_.WriteInt(Update::kSettingFailCountMax, 30);
    }

    // The target holds the type code, which names the server folder, the device name, which
    // appears in the advice text, and the installed components. The default type code matches the
    // folder filled above.
    Update::SFirmwareTarget Target(std::vector<Update::SInstalledComponent> components,
                                   std::u16string typeCode = u"0000abcd")
    {
        return {std::move(typeCode), u"Sonark Lab X", std::move(components)};
    }

    updatetest::FtpServer server_;
    CMemorySettingsStore settings_;
    Reports reports_;
};

TEST_F(FirmwareCheckTest, FirmwareAndOsKinds)
{
    // As the result shows, kind 1 is compared with firmware packages and kind 2 with OS packages:
    // 2.0.0 rises to 2.1.0 and 1.3.0 rises to 1.5.0.
    const auto result = Update::RunFirmwareCheck(
        server_.Account(), Target({{1, CVersion(2, 0, 0, 0)}, {2, CVersion(1, 3, 0, 0)}}), settings_, reports_.Sinks());
    EXPECT_EQ(result, Update::NFirmwareCheck::reached);
    ASSERT_EQ(reports_.found.size(), 1u);
    // Both newest versions arrive together in a single report.
    EXPECT_EQ(reports_.found[0], (SFirmwareFound{CVersion(2, 1, 0, 0), CVersion(1, 5, 0, 0)}));
    // Reaching the server resets the counter and the limit.
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCount), 0);
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCountMax), 100);
    EXPECT_TRUE(reports_.advice.empty());
}

TEST_F(FirmwareCheckTest, UntaggedPackageCountsForTheOsComponent)
{
    // Firmware 2.1.0 is already the newest, so its part is zero. OS 1.0.0 is below both the
    // OS-tagged 1.5.0 and the untagged 1.4.0, and the newer 1.5.0 wins.
    Update::RunFirmwareCheck(server_.Account(), Target({{1, CVersion(2, 1, 0, 0)}, {2, CVersion(1, 0, 0, 0)}}),
                             settings_, reports_.Sinks());
    ASSERT_EQ(reports_.found.size(), 1u);
    EXPECT_EQ(reports_.found[0], (SFirmwareFound{CVersion(), CVersion(1, 5, 0, 0)}));

    // Only the untagged package is newer than this OS.
    server_.AddFile("ZvUpgrade/0000abcd/Lab-V1.6.0.lod");
    // This target has no kind-1 component, so the firmware part stays zero. The OS part can only
    // come from the untagged 1.6.0, because 1.5.0 is not newer than itself.
    Update::RunFirmwareCheck(server_.Account(), Target({{2, CVersion(1, 5, 0, 0)}}), settings_, reports_.Sinks());
    ASSERT_EQ(reports_.found.size(), 2u);
    EXPECT_EQ(reports_.found[1], (SFirmwareFound{CVersion(), CVersion(1, 6, 0, 0)}));
}

TEST_F(FirmwareCheckTest, NothingNewerReportsZeros)
{
    // The installed versions are above every package, so the one report has both parts zero.
    Update::RunFirmwareCheck(server_.Account(), Target({{1, CVersion(3, 0, 0, 0)}, {2, CVersion(2, 0, 0, 0)}}),
                             settings_, reports_.Sinks());
    ASSERT_EQ(reports_.found.size(), 1u);
    EXPECT_EQ(reports_.found[0], SFirmwareFound{});
}

TEST_F(FirmwareCheckTest, ServerWithoutTheTypeFolderWasReached)
{
    // The server holds no deadbeef folder. That still counts as reached: one zero report and a
    // reset counter, not a connection failure.
    const auto result = Update::RunFirmwareCheck(server_.Account(), Target({{1, CVersion(1, 0, 0, 0)}}, u"deadbeef"),
                                                 settings_, reports_.Sinks());
    EXPECT_EQ(result, Update::NFirmwareCheck::reached);
    ASSERT_EQ(reports_.found.size(), 1u);
    EXPECT_EQ(reports_.found[0], SFirmwareFound{});
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCount), 0);
}

TEST(FirmwareCheckListing, AFailedListingReportsNothing)
{
    updatetest::FtpServerOptions options;
    // The server is told not to serve listings, so the check connects but cannot see the folder's
    // files.
    options.noListing = true;
    updatetest::FtpServer server(options);
    server.AddFile("ZvUpgrade/0000abcd/Lab-V2.1.0_FW.lod");
    CMemorySettingsStore settings;
    Reports reports;
    // The target is built inline here in the order type code, device name, components.
    const auto result = Update::RunFirmwareCheck(server.Account(), {u"0000abcd", u"Lab", {{1, CVersion(2, 0, 0, 0)}}},
                                                 settings, reports.Sinks());
    EXPECT_EQ(result, Update::NFirmwareCheck::reached);
    EXPECT_TRUE(reports.found.empty()) << "no listing is no news: nothing newer must not be reported";
}

TEST_F(FirmwareCheckTest, UnreachableServerCountsAndAdvisesOnceAfter101)
{
    updatetest::ClosedPort closed;
    // This store starts empty, unlike the fixture's, which holds 7 and 30.
    CMemorySettingsStore fresh;  // no values yet: count 0, limit 100
    // Runs 1 to 100 raise the count up to the limit of 100 without advice. Run 101 goes past it,
    // gives one advice, resets the count to 0 and lowers the limit to 50.
    for (int i = 1; i <= 101; ++i) {
        const auto result = Update::RunFirmwareCheck(closed.Account(), Target({{1, CVersion(1, 0, 0, 0)}}), fresh,
                                                     reports_.Sinks());
        ASSERT_EQ(result, Update::NFirmwareCheck::unreachable);
        if (i == 100) {
            // ReadString checks the stored text, not just its integer reading.
            EXPECT_EQ(fresh.ReadString(Update::kSettingFailCount), u"100");
            EXPECT_EQ(fresh.ReadString(Update::kSettingFailCountMax), u"100");
            EXPECT_TRUE(reports_.advice.empty());
        }
    }
    EXPECT_TRUE(reports_.found.empty());
    ASSERT_EQ(reports_.advice.size(), 1u);
    EXPECT_EQ(reports_.advice[0],
              u"Repeatedly it was not possible to connect the PC to the Internet to check for newer firmware or OS for "
              u"the Sonark Lab X device.\nIt is advisable to connect your PC once in a while to the Internet to keep "
              u"the device firmware and OS up-to-date.");
    EXPECT_EQ(fresh.ReadInt(Update::kSettingFailCount), 0);
    // After an advice the limit halves from 100 to 50, so the next advice needs only 51 failed
    // runs.
    EXPECT_EQ(fresh.ReadInt(Update::kSettingFailCountMax), 50);
}

TEST_F(FirmwareCheckTest, UnreadableLimitCountsAsTheDefault)
{
    updatetest::ClosedPort closed;
    // The count is 99 and the limit cannot be read as a number. The limit is taken as 100, one
    // failure brings the count to 100, which is not above it, so no advice is given and 100 is
    // written back as the limit.
    settings_.WriteString(Update::kSettingFailCount, u"99");
    settings_.WriteString(Update::kSettingFailCountMax, u"many");
    Update::RunFirmwareCheck(closed.Account(), Target({{1, CVersion()}}), settings_, reports_.Sinks());
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCount), 100);
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCountMax), 100);
    EXPECT_TRUE(reports_.advice.empty());
}

TEST_F(FirmwareCheckTest, StoppedCheckChangesNothing)
{
    // The flag is already raised when the check begins, so the run stops before any result.
    std::atomic<bool> abort{true};
    const auto result = Update::RunFirmwareCheck(server_.Account(), Target({{1, CVersion()}}), settings_,
                                                 reports_.Sinks(), &abort);
    EXPECT_EQ(result, Update::NFirmwareCheck::stopped);
    EXPECT_TRUE(reports_.found.empty());
    // A stopped run leaves the counter at the fixture's 7.
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCount), 7);
}

// The server answered but will not take the password in TLS: that is no
// reason to advise going online, and it reports no firmware.
TEST_F(FirmwareCheckTest, ServerRefusingTlsIsNotCountedAsUnreachable)
{
    auto account = server_.Account();
    // The password account may not log in outside TLS.
    account.plainAllowed = false;  // this server offers no TLS
    const auto result =
        Update::RunFirmwareCheck(account, Target({{1, CVersion(1, 0, 0, 0)}}), settings_, reports_.Sinks());
    // The result is insecure, not unreachable, so neither the counter (7) nor the limit (30)
    // moves.
    EXPECT_EQ(result, Update::NFirmwareCheck::insecure);
    EXPECT_TRUE(reports_.found.empty());
    EXPECT_TRUE(reports_.advice.empty());
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCount), 7);
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCountMax), 30);
}

TEST_F(FirmwareCheckTest, BackgroundCheckReportsOnItsThread)
{
    Update::CFirmwareCheck check;
    // CFirmwareCheck::Start takes the target before the account, the reverse of RunFirmwareCheck.
    // An empty account is refused here as well.
    EXPECT_FALSE(check.Start(Target({{1, CVersion()}}), Update::SUpdateAccount{}, settings_, reports_.Sinks()));
    ASSERT_TRUE(check.Start(Target({{1, CVersion(2, 0, 0, 0)}, {2, CVersion(1, 0, 0, 0)}}), server_.Account(),
                            settings_, reports_.Sinks()));
    WaitUntilDone(check);
    // The reports are read only after the thread ends. The result matches the same target run
    // synchronously.
    ASSERT_EQ(reports_.found.size(), 1u);
    EXPECT_EQ(reports_.found[0], (SFirmwareFound{CVersion(2, 1, 0, 0), CVersion(1, 5, 0, 0)}));
}

}  // namespace
