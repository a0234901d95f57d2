// The firmware check of the connected instrument: what is read from the
// driver, and the factory the connection starts checks with, against a
// real FTP server on loopback and the virtual instrument.
#include "session/InstrumentFirmwareCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "device/SimLab.h"
#include "device/ZvDevice.h"
#include "update/FtpServer.h"
#include "update/UpdateAccount.h"

namespace {

using namespace std::chrono_literals;
using Update::SFirmwareFound;

// Polls the check every 5 ms until it stops running or 60 s have passed, then asserts that it has
// stopped. Because ASSERT_FALSE sits in a void helper, a check that is still running fails the
// test but returns only from this helper, so the caller's next lines still run.
template <class Check>
void WaitUntilDone(const Check& check)
{
    // The deadline is taken once before the loop, so a check that never ends holds the test for
    // about 60 s at most.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (check.IsRunning() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(check.IsRunning());
}

// A driver with a firmware and an operating-system component.
class FakeInstrument : public Device::CZvDevice {
public:
    // GetSignature hands back the signature, and GetVersions hands back the component list. The
    // test below uses 0xABCD, which goes with the server folder 0000abcd that the check reports
    // from.
    FakeInstrument(std::uint32_t signature, std::vector<Device::SComponentVersion> components)
        : CZvDevice(Device::typeSonarkLab, Device::portSerial, u"Fake Lab", 9),
          signature_(signature),
          components_(std::move(components))
    {
    }
    // The fake never makes copies of itself.
    std::unique_ptr<CZvDevice> CreateInstance() const override { return nullptr; }
    // Identify always fills in the same identity, and its success follows `answers`. Flipping that
    // one flag makes every query fail together.
    bool Identify(Device::SDeviceInfo& info) override
    {
        info = {u"Sonark Lab X", u"2.0.0", u"77"};
        return answers;
    }
    std::u16string GetInfoText() override { return {}; }
    std::u16string GetSerialNumber() const override { return u"77"; }
    bool GetVersions(std::vector<Device::SComponentVersion>& list) override
    {
        list = components_;
        return answers;
    }
    // A silent fake reports signature 0 instead of its real one.
    int GetSignature() override { return answers ? static_cast<int>(signature_) : 0; }

    // Set to false to make the fake stop answering. Identify and GetVersions still fill their
    // outputs but return false.
    bool answers = true;

private:
    std::uint32_t signature_;
    std::vector<Device::SComponentVersion> components_;
};

// Gathers the check's reports from its own thread under the mutex. `found` is read only after
// WaitUntilDone, when no further report is expected.
struct Reports {
    std::mutex mutex;
    std::vector<SFirmwareFound> found;

    // Only the found-firmware sink is set: each report is appended under the lock. The second sink
    // is left empty.
    Update::SFirmwareReports Sinks()
    {
        return {[this](SFirmwareFound f) {
                    std::lock_guard lock(mutex);
                    found.push_back(f);
                },
                {}};
    }
};

class FirmwareCheckTest : public ::testing::Test {
protected:
    // Folder 0000abcd holds two firmware files and one OS file. Against an instrument at firmware
    // 2.0.0 and OS 1.0.0, the newest of each (2.1.0 and 1.5.0) is what gets reported. The 2.0.0
    // file is no newer than what is installed.
    FirmwareCheckTest()
    {
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V2.0.0_FW.lod");
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V2.1.0_FW.lod");
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V1.5.0_OS.lod");
    }

    updatetest::FtpServer server_;
    CMemorySettingsStore settings_;
    Reports reports_;
};

TEST_F(FirmwareCheckTest, BackgroundCheckThroughTheFactory)
{
    // The factory reaches the loopback server through these settings rather than through an
    // account object.
    settings_.WriteString(Update::kSettingServer, Text::FromUtf8("127.0.0.1:" + std::to_string(server_.Port())));
    settings_.WriteString(Update::kSettingUser, Text::FromUtf8(server_.User()));
    settings_.WriteString(Update::kSettingPassword, Text::FromUtf8(server_.Password()));
    settings_.WriteString(Update::kSettingTls, u"try");  // the test server offers no TLS
    // The factory is made once and reused below after the server setting is cleared.
    const FirmwareCheckFactory factory = MakeFirmwareCheckFactory(settings_, reports_.Sinks());

    // Two components, at versions 2.0.0 and 1.0.0. They are compared against the FW and OS files
    // on the server.
    FakeInstrument instrument(0xABCD, {{1, 1, 1, CVersion(2, 0, 0, 0)}, {2, 1, 1, CVersion(1, 0, 0, 0)}});
    const auto target = ReadFirmwareTarget(instrument);
    ASSERT_TRUE(target);
    // The factory hands back a check that is already started, so the test only waits for it to
    // finish.
    auto check = factory(*target);
    ASSERT_NE(check, nullptr);
    WaitUntilDone(*check);
    check->Stop();
    ASSERT_EQ(reports_.found.size(), 1u);
    // One report holds both the newest firmware and the newest OS version found above the
    // installed ones.
    EXPECT_EQ(reports_.found[0], (SFirmwareFound{CVersion(2, 1, 0, 0), CVersion(1, 5, 0, 0)}));

    // An instrument that does not answer tells no target (so gets no
    // check); a deployment without a server gets none either.
    instrument.answers = false;
    EXPECT_EQ(ReadFirmwareTarget(instrument), std::nullopt);
    settings_.WriteString(Update::kSettingServer, u"");
    // The factory reads the server setting each time it is called, not when it is made. Once the
    // setting is emptied it returns nullptr, even for a target that was valid a moment ago.
    EXPECT_EQ(factory(*target), nullptr);
}

TEST_F(FirmwareCheckTest, RealLabOnTheSimulator)
{
    server_.AddFile("ZvUpgrade/09020001/SonarkLabPlus-V2.3.0_FW.lod");
    server_.AddFile("ZvUpgrade/09020001/SonarkLabPlus-V2.4.1_FW.lod");
    server_.AddFile("ZvUpgrade/09020001/SonarkLabPlus-V2.9.0_OS.lod");  // the Lab has no OS component
    // The simulated Lab+ runs firmware 2.3.0, so of the two firmware files only 2.4.1 is newer.
    devicetest::SimLab sim({"--model", "labplus", "--firmware", "2.3.0"});

    const auto target = ReadFirmwareTarget(*sim.lab);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->typeCode, u"09020001");
    EXPECT_EQ(target->deviceName, u"Sonark Lab+");
    ASSERT_EQ(target->components.size(), 1u);
    EXPECT_EQ(target->components[0].kind, 1);
    EXPECT_EQ(target->components[0].version, CVersion(2, 3, 0, 0));

    // Started directly with the server's own account, without the factory or its server settings.
    Update::CFirmwareCheck check;
    ASSERT_TRUE(check.Start(*target, server_.Account(), settings_, reports_.Sinks()));
    WaitUntilDone(check);
    ASSERT_EQ(reports_.found.size(), 1u);
    // The OS half of the report is an empty CVersion(). The target has no OS component, so the
    // 2.9.0 OS file on the server is never compared.
    EXPECT_EQ(reports_.found[0], (SFirmwareFound{CVersion(2, 4, 1, 0), CVersion()}));
}

}  // namespace
