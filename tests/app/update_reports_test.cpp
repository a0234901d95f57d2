// The background checks' reports for the main frame, against a real FTP
// server on loopback: the program check at start-up and the firmware check
// of a newly connected instrument come out as signals on the
// user-interface thread; the advice after repeatedly unreachable checks and
// a password that was not used are told in boxes; reports of checks that
// outlive the object are dropped.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <thread>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "gui/dialogs/update/UpdateReports.h"
#include "gui/paint/QtText.h"
#include "support/Screenshot.h"
#include "update/FtpServer.h"
#include "update/UpdateNames.h"

namespace {

constexpr int kWaitMs = 60000;  // a bound for a broken test, not a timing requirement
const Update::SProductInfo kProgram{u"Sonarklink", CVersion(2, 4, 4, 0)};

// An instrument with a firmware and an operating-system component, as the
// instrument's worker reads it.
Update::SFirmwareTarget Instrument()
{
    return {Update::TypeCodeText(0xABCD), u"Sonark Lab X", {{1, CVersion(2, 0, 0, 0)}, {2, CVersion(1, 0, 0, 0)}}};
}

// A settings file that its group or others can read.
class CSharedSettingsStore : public CMemorySettingsStore {
public:
    bool OthersCanRead() const override { return true; }
};

// What arrived, and on which thread.
struct SArrivals {
    std::vector<CVersion> program;
    std::vector<CVersion> firmware;
    QStringList told;
    bool elsewhere = false;

    void Watch(CUpdateReports& reports)
    {
        const auto uiThread = std::this_thread::get_id();
        QObject::connect(&reports, &CUpdateReports::newerProgram, [this, uiThread](CVersion v) {
            elsewhere |= std::this_thread::get_id() != uiThread;
            program.push_back(v);
        });
        QObject::connect(&reports, &CUpdateReports::newerFirmware, [this, uiThread](CVersion v) {
            elsewhere |= std::this_thread::get_id() != uiThread;
            firmware.push_back(v);
        });
        QObject::connect(&reports, &CUpdateReports::told, [this](const QString& text) { told.push_back(text); });
    }
};

class UpdateReportsTest : public ::testing::Test {
protected:
    UpdateReportsTest()
    {
        server_.AddFile("ZvUpgrade/Sonarklink/Sonarklink_V_2_4_4_0.exe");
        server_.AddFile("ZvUpgrade/0000abcd/Lab-V2.1.0_FW.lod");
        UseServer(settings_, server_.ServerText());
    }

    void UseServer(ISettingsStore& settings, const std::string& server)
    {
        settings.WriteString(Update::kSettingServer, Text::FromUtf8(server));
        settings.WriteString(Update::kSettingUser, Text::FromUtf8(server_.User()));
        settings.WriteString(Update::kSettingPassword, Text::FromUtf8(server_.Password()));
        settings.WriteString(Update::kSettingTls, u"try");  // the test server offers no TLS
    }

    QList<QMessageBox*> Boxes() const { return frame_.findChildren<QMessageBox*>(); }

    updatetest::FtpServer server_;
    CMemorySettingsStore settings_;
    QWidget frame_;
    SArrivals arrivals_;
};

TEST_F(UpdateReportsTest, ProgramCheckReportsTheNewestOnTheUiThread)
{
    const struct {
        const char* installer;
        CVersion reported;
    } cases[] = {
        {"Sonarklink_V_2_4_5_0.exe", CVersion(2, 4, 5, 0)},
        {nullptr, CVersion()},  // nothing newer: 0, so the submenu has no program entry
    };
    for (const auto& c : cases) {
        const std::string newer = "ZvUpgrade/Sonarklink/Sonarklink_V_2_4_5_0.exe";
        if (c.installer) server_.AddFile(newer);
        else std::filesystem::remove(server_.Root() / newer);
        CUpdateReports reports(settings_, &frame_);
        SArrivals arrivals;
        arrivals.Watch(reports);
        ASSERT_TRUE(reports.StartProgramCheck(kProgram));
        EXPECT_TRUE(arrivals.program.empty());  // never before the event loop hands it over
        ASSERT_TRUE(QTest::qWaitFor([&] { return !arrivals.program.empty(); }, kWaitMs));
        EXPECT_EQ(arrivals.program, std::vector<CVersion>{c.reported});
        EXPECT_FALSE(arrivals.elsewhere);
        EXPECT_TRUE(arrivals.told.isEmpty());
    }
}

TEST_F(UpdateReportsTest, NoServerNoCheck)
{
    CMemorySettingsStore empty;
    CUpdateReports reports(empty, &frame_);
    arrivals_.Watch(reports);
    EXPECT_FALSE(reports.StartProgramCheck(kProgram));
    const Update::SFirmwareTarget instrument = Instrument();
    EXPECT_EQ(reports.FirmwareFactory()(instrument), nullptr);
}

TEST_F(UpdateReportsTest, FirmwareCheckReportsOnTheUiThread)
{
    CUpdateReports reports(settings_, &frame_);
    arrivals_.Watch(reports);
    const Update::SFirmwareTarget instrument = Instrument();
    const std::unique_ptr<IFirmwareCheck> check = reports.FirmwareFactory()(instrument);
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrivals_.firmware.empty(); }, kWaitMs));
    EXPECT_EQ(arrivals_.firmware, std::vector<CVersion>{CVersion(2, 1, 0, 0)});
    EXPECT_FALSE(arrivals_.elsewhere);
    EXPECT_TRUE(Boxes().isEmpty());
}

// The 101st unreachable check advises the user once, in an information box
// that does not block the program.
TEST_F(UpdateReportsTest, RepeatedlyUnreachableServerIsAdvisedInABox)
{
    updatetest::ClosedPort closed;
    UseServer(settings_, "127.0.0.1:" + std::to_string(closed.Port()));
    settings_.WriteInt(Update::kSettingFailCount, 100);
    settings_.WriteInt(Update::kSettingFailCountMax, 100);
    CUpdateReports reports(settings_, &frame_);
    arrivals_.Watch(reports);
    const Update::SFirmwareTarget instrument = Instrument();
    const std::unique_ptr<IFirmwareCheck> check = reports.FirmwareFactory()(instrument);
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrivals_.told.isEmpty(); }, kWaitMs));

    ASSERT_EQ(arrivals_.told.size(), 1);
    EXPECT_TRUE(arrivals_.told[0].startsWith(
        QStringLiteral("Repeatedly it was not possible to connect the PC to the Internet to check for newer firmware "
                       "or OS for the Sonark Lab X device.\n")))
        << arrivals_.told[0].toStdString();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Information);
    EXPECT_EQ(boxes[0]->text(), arrivals_.told[0]);
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Zelvar"));
    EXPECT_FALSE(boxes[0]->isModal());
    testsupport::SaveScreenshot(*boxes[0], QStringLiteral("update_firmware_advice"));
    EXPECT_TRUE(arrivals_.firmware.empty());
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCount), 0);
    EXPECT_EQ(settings_.ReadInt(Update::kSettingFailCountMax), 50);
    boxes[0]->close();
}

// Others can read the settings: the password is not sent, and the user is
// told why once, whichever check comes first.
TEST_F(UpdateReportsTest, PasswordNotUsedIsToldOnce)
{
    CSharedSettingsStore shared;
    UseServer(shared, server_.ServerText());
    CUpdateReports reports(shared, &frame_);
    arrivals_.Watch(reports);
    ASSERT_TRUE(reports.StartProgramCheck(kProgram));
    const Update::SFirmwareTarget instrument = Instrument();
    const std::unique_ptr<IFirmwareCheck> check = reports.FirmwareFactory()(instrument);
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check->IsRunning() && !arrivals_.told.isEmpty(); }, kWaitMs));
    QTest::qWait(0);  // anything else queued comes out now

    ASSERT_EQ(arrivals_.told.size(), 1);
    EXPECT_TRUE(arrivals_.told[0].startsWith(QStringLiteral("UpdatePassword in "))) << arrivals_.told[0].toStdString();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Warning);
    testsupport::SaveScreenshot(*boxes[0], QStringLiteral("update_password_not_used"));
    // Logged in without it, so the server refused: nothing to report.
    EXPECT_TRUE(arrivals_.program.empty());
    EXPECT_TRUE(arrivals_.firmware.empty());
}

// The connection may keep a firmware check running after the frame's
// reports object is gone: its report is dropped, nothing crashes.
TEST_F(UpdateReportsTest, ReportsAfterTheObjectIsGoneAreDropped)
{
    const Update::SFirmwareTarget instrument = Instrument();
    std::unique_ptr<IFirmwareCheck> check;
    FirmwareCheckFactory factory;
    {
        CUpdateReports reports(settings_, &frame_);
        arrivals_.Watch(reports);
        factory = reports.FirmwareFactory();
        check = factory(instrument);
        ASSERT_NE(check, nullptr);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check->IsRunning(); }, kWaitMs));
    QTest::qWait(0);
    EXPECT_TRUE(arrivals_.firmware.empty());
    // A factory kept by the connection still works; its checks report nowhere.
    auto later = factory(instrument);
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !later->IsRunning(); }, kWaitMs));
    QTest::qWait(0);
    EXPECT_TRUE(arrivals_.firmware.empty());
    EXPECT_TRUE(Boxes().isEmpty());
}

}  // namespace
