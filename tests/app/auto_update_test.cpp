// The update wizard against a real FTP server on loopback, driven as a user
// would: the search (newer installer, none, unreachable, no server, a
// server that refuses TLS, a password that was not used), the download with
// its progress into a temporary folder, the checksum rule (a verified
// installer is started, any other is saved, told and never started), another
// place when the folder cannot be written, and Cancel while the server work
// runs. Pictures of both pages land in build/test/screenshots/.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <random>
#include <thread>

#include "base/Places.h"
#include "base/SettingsStore.h"
#include "base/Sha256.h"
#include "base/ui/QtSettingsStore.h"
#include "gui/dialogs/update/AutoUpdate.h"
#include "gui/dialogs/update/UpdateDownloadPage.h"
#include "gui/dialogs/update/UpdateSearchPage.h"
#include "gui/paint/QtText.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "update/FtpServer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 60000;  // a bound for a broken test, not a timing requirement
const std::string kInstaller = "Sonarklink_V_2_4_5_0.exe";
const std::string kFolder = "ZvUpgrade/Sonarklink/";
const Update::SProductInfo kProgram{u"Sonarklink", CVersion(2, 4, 4, 0)};

std::string RandomBytes(std::size_t size)
{
    std::mt19937_64 random(size);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QString LabelText(const QWidget& root, const char* name)
{
    const auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

bool Shown(const QWidget& root, const char* name)
{
    const auto* widget = root.findChild<QWidget*>(QString::fromLatin1(name));
    return widget && widget->isVisible();
}

// A loopback port that takes connections but never says a word: the
// search waits there for the server's greeting until it is stopped.
class SilentPort {
public:
    SilentPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("SilentPort: cannot listen on loopback");
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    Update::SUpdateAccount Account() const
    {
        Update::SUpdateAccount account;
        account.host = "127.0.0.1";
        account.port = port_;
        return account;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A settings file that its group or others can read.
class CSharedSettingsStore : public CMemorySettingsStore {
public:
    bool OthersCanRead() const override { return true; }
};

class AutoUpdateTest : public ::testing::Test {
protected:
    AutoUpdateTest() : server_(Options()) {}

    static updatetest::FtpServerOptions Options() { return {}; }

    void Publish(const std::string& content, const std::string& checksumFile)
    {
        server_.AddFile(kFolder + "Sonarklink_V_2_4_4_0.exe", "the installed one");
        server_.AddFile(kFolder + kInstaller, content);
        if (!checksumFile.empty()) server_.AddFile(kFolder + kInstaller + ".sha256", checksumFile);
    }
    static std::string GoodChecksum(const std::string& content)
    {
        return CSha256::ToHex(CSha256::Of(content)) + "  " + kInstaller + "\n";
    }

    SUpdateWizardOptions WizardOptions()
    {
        SUpdateWizardOptions options;
        options.product = kProgram;
        options.folder = local_.Path();
        options.start = [this](const fs::path& installer, QString& error) {
            started_.push_back(installer);
            if (onStart_) onStart_();
            error = startError_;
            return startError_.isEmpty();
        };
        options.choosePlace = [this](const QString& name) -> std::optional<fs::path> {
            asked_.push_back(name);
            return otherPlace_;
        };
        return options;
    }

    std::unique_ptr<CAutoUpdate> MakeWizard(Update::SUpdateAccount account)
    {
        return std::make_unique<CAutoUpdate>(std::move(account), WizardOptions());
    }

    static bool WaitForSearch(const CAutoUpdate& wizard)
    {
        return QTest::qWaitFor([&] { return wizard.SearchPage()->isComplete(); }, kWaitMs);
    }
    static bool WaitForDownload(const CAutoUpdate& wizard)
    {
        return QTest::qWaitFor([&] { return wizard.DownloadPage()->isComplete() || wizard.isHidden(); }, kWaitMs);
    }
    static void Click(CAutoUpdate& wizard, QWizard::WizardButton which)
    {
        QTest::mouseClick(wizard.button(which), Qt::LeftButton);
    }
    static bool Usable(const CAutoUpdate& wizard, QWizard::WizardButton which)
    {
        const QAbstractButton* b = wizard.button(which);
        return b->isVisible() && b->isEnabled();
    }

    // Searches, then goes on to the download page and waits for its end.
    void SearchAndDownload(CAutoUpdate& wizard)
    {
        wizard.show();
        ASSERT_TRUE(WaitForSearch(wizard));
        ASSERT_TRUE(Usable(wizard, QWizard::NextButton)) << LabelText(wizard, "c22003").toStdString();
        Click(wizard, QWizard::NextButton);
        ASSERT_EQ(wizard.currentPage(), wizard.DownloadPage());
        ASSERT_TRUE(WaitForDownload(wizard));
    }

    updatetest::FtpServer server_;
    testsupport::TempDir local_;
    std::vector<fs::path> started_;
    std::function<void()> onStart_;
    QString startError_;
    std::vector<QString> asked_;
    std::optional<fs::path> otherPlace_;
};

TEST_F(AutoUpdateTest, FindsTheNewerInstaller)
{
    Publish("new", GoodChecksum("new"));
    server_.AddFile(kFolder + "Sonarklink_V_2_9_0_0.msi");  // not an installer name
    auto wizard = MakeWizard(server_.Account());
    wizard->show();

    // Nothing has come back from the server before the event loop runs.
    EXPECT_EQ(wizard->objectName(), QStringLiteral("d22002"));
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Zelvar"));
    EXPECT_EQ(LabelText(*wizard, "c22013"), QStringLiteral("Searching update for Sonarklink"));
    EXPECT_EQ(LabelText(*wizard, "c22003"), QStringLiteral("Connecting..."));
    EXPECT_FALSE(Shown(*wizard, "c22006"));
    EXPECT_FALSE(Usable(*wizard, QWizard::NextButton));
    EXPECT_FALSE(Usable(*wizard, QWizard::FinishButton));
    EXPECT_TRUE(Usable(*wizard, QWizard::CancelButton));
    testsupport::SaveScreenshot(*wizard, QStringLiteral("update_search_connecting"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return LabelText(*wizard, "c22003") != QStringLiteral("Connecting..."); }, kWaitMs));
    EXPECT_EQ(LabelText(*wizard, "c22003"), QStringLiteral("Receiving update information..."));
    ASSERT_TRUE(WaitForSearch(*wizard));
    EXPECT_FALSE(Shown(*wizard, "c22003"));  // the result replaces it
    EXPECT_TRUE(Shown(*wizard, "c22013"));
    EXPECT_TRUE(Shown(*wizard, "c22006"));
    EXPECT_EQ(LabelText(*wizard, "c22006"), QStringLiteral("Found a newer version of Sonarklink on the server.\n"
                                                      "Server version: 2.4.5\nYour version: 2.4.4"));
    EXPECT_TRUE(Usable(*wizard, QWizard::NextButton));
    EXPECT_FALSE(wizard->button(QWizard::FinishButton)->isVisible());
    EXPECT_EQ(wizard->button(QWizard::NextButton)->text(), QStringLiteral("Next >"));
    EXPECT_EQ(wizard->button(QWizard::NextButton)->objectName(), QStringLiteral("c12324"));
    EXPECT_EQ(wizard->button(QWizard::CancelButton)->text(), QStringLiteral("Cancel"));
    testsupport::SaveScreenshot(*wizard, QStringLiteral("update_search_found"));

    // The user changes their mind: nothing is downloaded.
    Click(*wizard, QWizard::CancelButton);
    EXPECT_TRUE(wizard->isHidden());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_TRUE(fs::is_empty(local_.Path()));
}

TEST_F(AutoUpdateTest, NoNewerInstallerOffersOnlyFinish)
{
    server_.AddFile(kFolder + "Sonarklink_V_2_4_4_0.exe");
    server_.AddFile(kFolder + "Sonarklink_V_2_4_3_0.exe");
    auto wizard = MakeWizard(server_.Account());
    wizard->show();
    ASSERT_TRUE(WaitForSearch(*wizard));
    EXPECT_EQ(LabelText(*wizard, "c22006"),
              QStringLiteral("There is no update available.\nYou are already using the most recent version of Sonarklink."));
    EXPECT_TRUE(Usable(*wizard, QWizard::FinishButton));
    EXPECT_EQ(wizard->button(QWizard::FinishButton)->text(), QStringLiteral("Finish"));
    EXPECT_FALSE(wizard->button(QWizard::NextButton)->isVisible());
    EXPECT_FALSE(wizard->button(QWizard::CancelButton)->isEnabled());
    testsupport::SaveScreenshot(*wizard, QStringLiteral("update_search_none"));

    Click(*wizard, QWizard::FinishButton);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_FALSE(wizard->InstallerStarted());
}

// Failures of the search: the heading goes, the status tells why, only
// "Finish" is left. FTP errors also come in an error box.
struct SSearchFailure {
    const char* name;
    const char* statusHas;
    bool errorBox;
};

class AutoUpdateSearchFailure : public AutoUpdateTest, public ::testing::WithParamInterface<SSearchFailure> {
protected:
    Update::SUpdateAccount Account(const std::string& kind)
    {
        if (kind == "Unreachable") return closed_.Account();
        if (kind == "NoServer") return {};
        if (kind == "WrongPassword") {
            auto account = server_.Account();
            account.password = "Wrong" + updatetest::RandomToken(12);
            return account;
        }
        auto account = server_.Account();  // this server offers no TLS, and plain FTP is not allowed
        account.plainAllowed = false;
        return account;
    }

    updatetest::ClosedPort closed_;
};

TEST_P(AutoUpdateSearchFailure, ShowsWhyAndOffersFinish)
{
    const SSearchFailure& c = GetParam();
    Publish("new", GoodChecksum("new"));
    const Update::SUpdateAccount account = Account(c.name);
    auto wizard = MakeWizard(account);
    wizard->show();
    ASSERT_TRUE(WaitForSearch(*wizard));
    const QString status = LabelText(*wizard, "c22003");
    EXPECT_TRUE(status.contains(QString::fromUtf8(c.statusHas))) << status.toStdString();
    EXPECT_FALSE(Shown(*wizard, "c22013"));
    EXPECT_FALSE(Shown(*wizard, "c22006"));
    EXPECT_TRUE(Usable(*wizard, QWizard::FinishButton));
    EXPECT_FALSE(wizard->button(QWizard::NextButton)->isVisible());
    EXPECT_FALSE(wizard->button(QWizard::CancelButton)->isEnabled());
    if (!account.password.empty()) {
        EXPECT_FALSE(status.contains(QString::fromStdString(account.password)));
    }

    const auto boxes = wizard->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), c.errorBox ? 1 : 0);
    if (c.errorBox) {
        EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
        EXPECT_EQ(boxes[0]->text(), status);
        testsupport::SaveScreenshot(*boxes[0], QStringLiteral("update_search_error_box_") + QString::fromLatin1(c.name));
        boxes[0]->close();
    }
    testsupport::SaveScreenshot(*wizard, QStringLiteral("update_search_failed_") + QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoUpdateSearchFailure,
    ::testing::Values(SSearchFailure{"Unreachable", "(Error 7)", true},
                      SSearchFailure{"WrongPassword", "(Error 67)", true},
                      SSearchFailure{"ServerWithoutTls", "does not offer a secure connection (TLS)", true},
                      SSearchFailure{"NoServer", "No update server is set.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings held a password that others could read: it was not sent,
// and the page says why before the server answers.
TEST_F(AutoUpdateTest, TellsWhyThePasswordWasNotUsed)
{
    Publish("new", GoodChecksum("new"));
    CSharedSettingsStore settings;
    settings.WriteString(Update::kSettingServer, Text::FromUtf8(server_.ServerText()));
    settings.WriteString(Update::kSettingUser, Text::FromUtf8(server_.User()));
    settings.WriteString(Update::kSettingPassword, Text::FromUtf8(server_.Password()));
    settings.WriteString(Update::kSettingTls, u"try");
    auto wizard = MakeWizard(Update::ReadUpdateAccount(settings));
    wizard->show();
    EXPECT_TRUE(Shown(*wizard, "c60390"));
    const QString notice = LabelText(*wizard, "c60390");
    EXPECT_TRUE(notice.startsWith(QStringLiteral("UpdatePassword in ") +
                                  QString::fromStdString(Places::SettingsFile().string()) +
                                  QStringLiteral(" is not used: other users can read or change the file")))
        << notice.toStdString();
    ASSERT_TRUE(WaitForSearch(*wizard));
    EXPECT_TRUE(LabelText(*wizard, "c22003").contains(QStringLiteral("(Error 67)")));  // logged in without it: refused
    testsupport::SaveScreenshot(*wizard, QStringLiteral("update_search_password_withheld"));
    for (QMessageBox* box : wizard->findChildren<QMessageBox*>()) box->close();
}

// The same rule through the program's settings file: the password is used
// only while the file is readable by its owner alone.
TEST_F(AutoUpdateTest, SettingsFileModeDecidesWhetherThePasswordIsUsed)
{
    Publish("new", GoodChecksum("new"));
    const fs::path file = local_.Path() / "Sonarklink.conf";
    const struct {
        fs::perms mode;
        bool used;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, true},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, false},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, false},
    };
    for (const auto& c : cases) {
        std::ofstream(file) << "[Settings]\nUpdateServer=" << server_.ServerText() << "\nUpdateUser=" << server_.User()
                            << "\nUpdatePassword=" << server_.Password() << "\nUpdateTls=try\n";
        fs::permissions(file, c.mode);
        const CQtSettingsStore settings(file);
        auto wizard = MakeWizard(Update::ReadUpdateAccount(settings));
        wizard->show();
        ASSERT_TRUE(WaitForSearch(*wizard));
        EXPECT_EQ(Shown(*wizard, "c60390"), !c.used);
        EXPECT_EQ(Usable(*wizard, QWizard::NextButton), c.used) << LabelText(*wizard, "c22003").toStdString();
        for (QMessageBox* box : wizard->findChildren<QMessageBox*>()) box->close();
        fs::remove(file);
    }
}

TEST_F(AutoUpdateTest, VerifiedInstallerIsDownloadedWithProgressAndStarted)
{
    const std::string content = RandomBytes(3 * 1048576 + 12345);
    Publish(content, GoodChecksum(content));
    auto wizard = MakeWizard(server_.Account());
    std::vector<int> percents;
    QStringList texts;
    bool pictured = false;
    wizard->show();
    ASSERT_TRUE(WaitForSearch(*wizard));
    auto* bar = wizard->findChild<QProgressBar*>(QStringLiteral("c22008"));
    ASSERT_NE(bar, nullptr);
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        percents.push_back(value);
        texts.push_back(LabelText(*wizard, "c22015"));
        if (value >= 40 && !pictured) {
            pictured = true;
            testsupport::SaveScreenshot(*wizard, QStringLiteral("update_download_progress"));
        }
    });
    onStart_ = [&] {
        EXPECT_EQ(LabelText(*wizard, "c60391"),
                  QStringLiteral("The installer is verified: its checksum matches the one published on the server. "
                                 "Starting it..."));
        EXPECT_FALSE(Usable(*wizard, QWizard::FinishButton));
        EXPECT_FALSE(Usable(*wizard, QWizard::CancelButton));
        testsupport::SaveScreenshot(*wizard, QStringLiteral("update_download_verified"));
    };

    Click(*wizard, QWizard::NextButton);
    EXPECT_EQ(LabelText(*wizard, "c22011"), QStringLiteral("Downloading Sonarklink_V_2_4_5_0.exe"));
    EXPECT_EQ(LabelText(*wizard, "c22015"), QStringLiteral("0"));
    EXPECT_FALSE(Usable(*wizard, QWizard::FinishButton));
    EXPECT_FALSE(wizard->button(QWizard::BackButton)->isEnabled());
    EXPECT_TRUE(Usable(*wizard, QWizard::CancelButton));
    ASSERT_TRUE(WaitForDownload(*wizard));

    // Started once, from the temporary folder, with every byte; then the wizard ends with OK.
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], local_.Path() / kInstaller);
    EXPECT_TRUE(ReadAll(started_[0]) == content);
    EXPECT_TRUE(wizard->InstallerStarted());
    EXPECT_TRUE(wizard->isHidden());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(asked_.empty());

    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(LabelText(*wizard, "c22015"), QStringLiteral("3.01 MB downloaded"));
    EXPECT_TRUE(texts.contains(QStringLiteral("1.51 MB downloaded")) || texts.contains(QStringLiteral("1.50 MB downloaded")))
        << texts.join(QLatin1Char('|')).toStdString();
}

// An installer whose checksum is missing or wrong is kept and never run.
struct SUnverified {
    const char* name;
    bool publishChecksum;
    const char* says;
};

class AutoUpdateUnverified : public AutoUpdateTest, public ::testing::WithParamInterface<SUnverified> {};

TEST_P(AutoUpdateUnverified, IsSavedToldAndNotStarted)
{
    const SUnverified& c = GetParam();
    const std::string content = RandomBytes(200000);
    Publish(content, c.publishChecksum ? std::string(64, 'a') + "  " + kInstaller + "\n" : std::string());
    auto wizard = MakeWizard(server_.Account());
    SearchAndDownload(*wizard);

    EXPECT_TRUE(started_.empty());
    EXPECT_FALSE(wizard->InstallerStarted());
    const fs::path saved = local_.Path() / kInstaller;
    EXPECT_TRUE(ReadAll(saved) == content);
    const QString verdict = LabelText(*wizard, "c60391");
    EXPECT_TRUE(Shown(*wizard, "c60391"));
    EXPECT_TRUE(verdict.startsWith(QStringLiteral("The installer was saved to ") + QString::fromStdString(saved.string()) +
                                   QStringLiteral(", but it could not be verified: ")))
        << verdict.toStdString();
    EXPECT_TRUE(verdict.contains(QString::fromLatin1(c.says))) << verdict.toStdString();
    EXPECT_TRUE(verdict.contains(QStringLiteral("It was not started. Do not run it.")));
    EXPECT_TRUE(Usable(*wizard, QWizard::FinishButton));
    EXPECT_FALSE(wizard->button(QWizard::CancelButton)->isEnabled());
    EXPECT_TRUE(wizard->findChildren<QMessageBox*>().isEmpty());  // no FTP error to show
    testsupport::SaveScreenshot(*wizard, QStringLiteral("update_download_not_verified_") + QString::fromLatin1(c.name));

    Click(*wizard, QWizard::FinishButton);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_FALSE(wizard->InstallerStarted());
    EXPECT_TRUE(started_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoUpdateUnverified,
    ::testing::Values(SUnverified{"WrongChecksum", true, "its checksum does not match"},
                      SUnverified{"NoChecksum", false, "the server publishes no checksum for it"}),
    [](const auto& info) { return std::string(info.param.name); });

// Return takes the default button all the way: "Next >", then "Finish".
TEST_F(AutoUpdateTest, KeyboardAlone)
{
    Publish("new", "");
    auto wizard = MakeWizard(server_.Account());
    wizard->show();
    ASSERT_TRUE(WaitForSearch(*wizard));
    QTest::keyClick(wizard.get(), Qt::Key_Return);
    ASSERT_EQ(wizard->currentPage(), wizard->DownloadPage());
    ASSERT_TRUE(WaitForDownload(*wizard));
    EXPECT_TRUE(Shown(*wizard, "c60391"));  // saved, not verified
    QTest::keyClick(wizard.get(), Qt::Key_Return);
    EXPECT_TRUE(wizard->isHidden());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_FALSE(wizard->InstallerStarted());
}

TEST_F(AutoUpdateTest, InstallerThatDoesNotStartIsTold)
{
    Publish("new", GoodChecksum("new"));
    startError_ = QStringLiteral("No such program");
    auto wizard = MakeWizard(server_.Account());
    SearchAndDownload(*wizard);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_FALSE(wizard->InstallerStarted());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(LabelText(*wizard, "c60391"), QStringLiteral("The installer ") +
                                           QString::fromStdString((local_.Path() / kInstaller).string()) +
                                           QStringLiteral(" is verified, but it could not be started: No such program"));
    EXPECT_TRUE(Usable(*wizard, QWizard::FinishButton));
}

TEST_F(AutoUpdateTest, UnwritableFolderAsksForAnotherPlace)
{
    const std::string content = RandomBytes(50000);
    Publish(content, GoodChecksum(content));
    testsupport::TempDir elsewhere;
    otherPlace_ = elsewhere.Path() / "chosen.exe";
    auto options = WizardOptions();
    options.folder = local_.Path() / "no such folder";
    CAutoUpdate wizard(server_.Account(), options);
    SearchAndDownload(wizard);
    EXPECT_EQ(asked_, std::vector<QString>{QString::fromStdString(kInstaller)});
    EXPECT_EQ(LabelText(wizard, "c22011"), QStringLiteral("Downloading chosen.exe"));
    ASSERT_EQ(started_, std::vector<fs::path>{*otherPlace_});
    EXPECT_TRUE(ReadAll(*otherPlace_) == content);
    EXPECT_TRUE(wizard.InstallerStarted());
}

TEST_F(AutoUpdateTest, NoPlaceChosenOrNoneWritable)
{
    Publish("new", GoodChecksum("new"));
    const struct {
        std::optional<fs::path> place;
        QString says;
    } cases[] = {
        {std::nullopt, QStringLiteral("No place was chosen for the installer. Nothing was downloaded.")},
        {local_.Path() / "missing too" / "x.exe",
         QStringLiteral("The installer could not be saved: ") +
             QString::fromStdString((local_.Path() / "missing too" / "x.exe").string()) +
             QStringLiteral(" cannot be written.")},
    };
    for (const auto& c : cases) {
        otherPlace_ = c.place;
        auto options = WizardOptions();
        options.folder = local_.Path() / "missing";
        CAutoUpdate wizard(server_.Account(), options);
        SearchAndDownload(wizard);
        EXPECT_EQ(LabelText(wizard, "c22011"), c.says);
        EXPECT_TRUE(Usable(wizard, QWizard::FinishButton));
        EXPECT_TRUE(started_.empty());
    }
    EXPECT_TRUE(fs::is_empty(local_.Path()));
}

// Cancel raises the stop flag and returns; the wizard closes once the job
// has ended, leaving nothing behind.
TEST_F(AutoUpdateTest, CancelStopsTheSearchWithoutWaiting)
{
    SilentPort silent;
    auto wizard = MakeWizard(silent.Account());
    wizard->show();
    Click(*wizard, QWizard::CancelButton);
    EXPECT_TRUE(wizard->isVisible());  // the job is still on its way out
    EXPECT_EQ(LabelText(*wizard, "c22003"), QStringLiteral("Stopping..."));
    EXPECT_FALSE(wizard->button(QWizard::CancelButton)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->isHidden(); }, kWaitMs));
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_TRUE(wizard->findChildren<QMessageBox*>().isEmpty());  // a stop is no error
}

class AutoUpdateStall : public AutoUpdateTest {
protected:
    static updatetest::FtpServerOptions StallingServer()
    {
        updatetest::FtpServerOptions options;
        options.stallAfter = 100000;
        return options;
    }
    updatetest::FtpServer stalling_{StallingServer()};
};

TEST_F(AutoUpdateStall, EscapeStopsTheDownloadAndLeavesNothing)
{
    stalling_.AddFile(kFolder + kInstaller, RandomBytes(1000000));
    auto wizard = MakeWizard(stalling_.Account());
    wizard->show();
    ASSERT_TRUE(WaitForSearch(*wizard));
    Click(*wizard, QWizard::NextButton);
    auto* bar = wizard->findChild<QProgressBar*>(QStringLiteral("c22008"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 10; }, kWaitMs));  // it hangs after 100 kB

    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(LabelText(*wizard, "c22015"), QStringLiteral("Stopping..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->isHidden(); }, kWaitMs));
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(fs::is_empty(local_.Path()));
}

// The entry point the main frame calls: the account comes from the settings.
TEST_F(AutoUpdateTest, RunUpdateWizardReadsTheSettingsAndEndsFalseWhenNothingStarted)
{
    CMemorySettingsStore settings;  // no server: the wizard says so
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wizard = qobject_cast<CAutoUpdate*>(w)) {
                EXPECT_TRUE(LabelText(*wizard, "c22003").startsWith(QStringLiteral("No update server is set.")));
                QTest::keyClick(wizard, Qt::Key_Escape);
            }
    });
    EXPECT_FALSE(RunUpdateWizard(nullptr, settings));
}

}  // namespace
