// sonarklink-cli check-updates and download-update as a user runs them,
// against a real FTP server on loopback: the server from the settings file
// or from --server/--user with the password in the environment.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "base/Sha256.h"
#include "cli/CliProcess.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "update/FtpServer.h"

namespace {

namespace fs = std::filesystem;

const std::string kInstaller = "Sonarklink_V_2_4_5_0.exe";

// Each test gets its own FTP server, temporary folder and settings file. Every run goes through
// Cli, which points the program at that folder.
class CliUpdateTest : public ::testing::Test {
protected:
    CliUpdateTest()
    {
        server_.AddFile("ZvUpgrade/Sonarklink/Sonarklink_V_2_4_4_0.exe", "old");
        server_.AddFile("ZvUpgrade/Sonarklink/" + kInstaller, installer_);
        // A settings file that holds only the TLS rule, so that tests naming the server on the
        // command line can log in over plain FTP.
        WriteSettings(kAllowPlain);  // the test server offers no TLS
    }

    static constexpr const char* kAllowPlain = "UpdateTls=try\n";

    clitest::SCliResult Cli(const std::vector<std::string>& args, std::map<std::string, std::string> env = {})
    {
        env["XDG_CONFIG_HOME"] = (dir_.Path() / "config").string();
        env["SONARKLINK_DATA_DIR"] = (dir_.Path() / "data").string();
        // The variable is always set, empty unless a test passes the password, so each run states
        // explicitly whether a password comes from the environment.
        if (!env.count("SONARKLINK_FTP_PASSWORD")) env["SONARKLINK_FTP_PASSWORD"] = "";
        auto result = clitest::RunCli(args, env, dir_.Path());
        // Every run checks that the generated password appears in neither stdout nor stderr,
        // including in error messages.
        EXPECT_EQ(result.out.find(server_.Password()), std::string::npos) << result.out;
        EXPECT_EQ(result.err.find(server_.Password()), std::string::npos) << result.err;
        return result;
    }

    // --server and --user for the test server, the password in the environment.
    std::vector<std::string> ServerArgs(std::vector<std::string> args) const
    {
        args.insert(args.end(), {"--server", "ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/", "--user",
                                 server_.User()});
        return args;
    }
    std::map<std::string, std::string> PasswordEnv() const { return {{"SONARKLINK_FTP_PASSWORD", server_.Password()}}; }

    /// The settings file as the program writes it: readable by its owner only.
    void WriteSettings(const std::string& settingsGroup, fs::perms mode = fs::perms::owner_read | fs::perms::owner_write)
    {
        fs::create_directories(dir_.Path() / "config" / "Zelvar");
        std::ofstream(SettingsFile()) << "[General]\nLanguage=en\n\n[Settings]\n" << settingsGroup;
        // Permissions are set after writing, so a test can widen them; 0600 is the only mode under
        // which the stored password is used.
        fs::permissions(SettingsFile(), mode);
    }
    fs::path SettingsFile() const { return dir_.Path() / "config" / "Zelvar" / "Sonarklink.conf"; }
    std::string SettingsWithAccount() const
    {
        // The password is written in quotes here; the settings at 481 write it unquoted.
        return "UpdateServer=127.0.0.1:" + std::to_string(server_.Port()) + "\nUpdateUser=" + server_.User() +
               "\nUpdatePassword=\"" + server_.Password() + "\"\n" + kAllowPlain;
    }

    void PublishChecksum(const std::string& digest)
    {
        server_.AddFile("ZvUpgrade/Sonarklink/" + kInstaller + ".sha256", digest + "  " + kInstaller + "\n");
    }

    // 150000 copies of 'i' plus "end" make 150003 bytes, the size the check prints. At 1048576
    // bytes per MB this is about 0.143, shown as "0.14 MB".
    const std::string installer_ = std::string(150000, 'i') + "end";
    // Declared after installer_, so the constructor body can publish installer_ to the running
    // server.
    updatetest::FtpServer server_;
    testsupport::TempDir dir_;
};

TEST_F(CliUpdateTest, CheckWithServerOnTheCommandLine)
{
    const auto r = Cli(ServerArgs({"check-updates"}), PasswordEnv());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Found a newer version of Sonarklink on the server."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Server version: 2.4.5.0"), std::string::npos) << r.out;
    // The size comes from the server's listing: 150003, the length of installer_.
    EXPECT_NE(r.out.find("Installer: " + kInstaller + " (150003 bytes)"), std::string::npos) << r.out;
}

TEST_F(CliUpdateTest, CheckWithServerFromTheSettings)
{
    WriteSettings(SettingsWithAccount());
    const auto r = Cli({"check-updates"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Server version: 2.4.5.0"), std::string::npos) << r.out;

    fs::remove(server_.Root() / "ZvUpgrade/Sonarklink" / kInstaller);
    const auto none = Cli({"check-updates"});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_NE(none.out.find("There is no update available."), std::string::npos) << none.out;
}

// Someone else may have read it, or changed it (0622: the server too): the
// user is told, and the login goes without it (and is refused). The
// password from the environment is used.
TEST_F(CliUpdateTest, APasswordInASettingsFileOthersCanReadIsNotUsed)
{
    // Group read, others read, and group plus others write: any one of these makes the stored
    // password unusable.
    const auto readable = {fs::perms::group_read, fs::perms::others_read, fs::perms::group_write | fs::perms::others_write};
    for (const fs::perms other : readable) {
        WriteSettings(SettingsWithAccount(), fs::perms::owner_read | fs::perms::owner_write | other);
        const auto r = Cli({"check-updates"});
        // Without the stored password the login is refused by the server, so the run fails with
        // exit 1 rather than a usage error.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("UpdatePassword in " + SettingsFile().string() +
                             " is not used: other users can read or change the file"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("chmod 600"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("(Error 67)"), std::string::npos) << r.err;  // login refused

        // With the password in the environment, the same widened file causes no warning and the
        // login succeeds.
        const auto fromEnvironment = Cli({"check-updates"}, PasswordEnv());
        EXPECT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.err;
        EXPECT_EQ(fromEnvironment.err.find("is not used"), std::string::npos) << fromEnvironment.err;
    }
}

TEST_F(CliUpdateTest, ConfiguredPasswordNeverGoesToAnotherServer)
{
    // The stored password belongs to a different server in the settings; the command line's
    // --server replaces it, and the password must not follow.
    WriteSettings("UpdateServer=ftp.zelvar.invalid\nUpdatePassword=" + server_.Password() + "\n" + kAllowPlain);
    const auto r = Cli(ServerArgs({"check-updates"}));  // no password in the environment
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("(Error 67)"), std::string::npos) << r.err;  // login refused
}

TEST_F(CliUpdateTest, NoServerUnreachableServerAndWrongUsage)
{
    // Exit 2 is used for usage and configuration problems: no server, credentials inside the URL,
    // or a download without an output folder. Failed connections and logins give 1.
    EXPECT_EQ(Cli({"check-updates"}).exitCode, 2);  // the settings name no server
    updatetest::ClosedPort closed;
    // Nothing listens on the ClosedPort, so the connection is refused and the message carries
    // Error 7.
    const auto r = Cli({"check-updates", "--server", "127.0.0.1:" + std::to_string(closed.Port())});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("(Error 7)"), std::string::npos) << r.err;
    EXPECT_EQ(Cli({"check-updates", "--server", "ftp://user:pw@host/"}).exitCode, 2);
    EXPECT_EQ(Cli(ServerArgs({"download-update"}), PasswordEnv()).exitCode, 2);  // no -o
}

// For scripts: what the check found, and why it could not check, as JSON.
TEST_F(CliUpdateTest, ChecksReportAsJson)
{
    // ordered_json keeps keys in insertion order, so this comparison also checks the order in
    // which the program prints them.
    const auto newer = Cli(ServerArgs({"check-updates", "--json"}), PasswordEnv());
    ASSERT_EQ(newer.exitCode, 0) << newer.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(newer.out), nlohmann::ordered_json::parse(R"({
        "product": "Sonarklink", "installed": "2.4.4.0", "newer": true, "serverVersion": "2.4.5.0",
        "installer": {"name": ")" + kInstaller + R"(", "size": 150003}})"));

    fs::remove(server_.Root() / "ZvUpgrade/Sonarklink" / kInstaller);
    const auto none = Cli(ServerArgs({"check-updates", "--json"}), PasswordEnv());
    ASSERT_EQ(none.exitCode, 0) << none.err;
    // current is not const, so operator[] inserts null for a missing key; the checks below pass
    // whether the keys are absent or null.
    const auto current = nlohmann::ordered_json::parse(none.out);
    EXPECT_EQ(current["newer"], false);
    EXPECT_TRUE(current["serverVersion"].is_null());
    EXPECT_TRUE(current["installer"].is_null());

    // A failure with --json still prints JSON on stdout, and the exit status is repeated as
    // error.status.
    updatetest::ClosedPort closed;
    const auto unreachable =
        Cli({"check-updates", "--server", "127.0.0.1:" + std::to_string(closed.Port()), "--json"});
    EXPECT_EQ(unreachable.exitCode, 1);
    const auto failed = nlohmann::ordered_json::parse(unreachable.out);
    EXPECT_EQ(failed["error"]["code"], "failed");
    EXPECT_EQ(failed["error"]["status"], 1);
    EXPECT_NE(failed["error"]["message"].get<std::string>().find("(Error 7)"), std::string::npos);
    // In JSON mode the usual prefixed error line is absent from stderr.
    EXPECT_EQ(unreachable.err.find("sonarklink-cli:"), std::string::npos) << unreachable.err;

    server_.AddFile("ZvUpgrade/09010001/SonarkLab-V2.3.4_FW.lod");
    testsupport::SimProcess sim({"--model", "lab", "--firmware", "2.3.0"});
    // --device comes before the subcommand, and --firmware switches the check from the program to
    // the instrument on the simulated port.
    const auto firmware =
        Cli(ServerArgs({"--device", sim.PtyPath(), "check-updates", "--firmware", "--json"}), PasswordEnv());
    ASSERT_EQ(firmware.exitCode, 0) << firmware.err;
    const auto instrument = nlohmann::ordered_json::parse(firmware.out);
    EXPECT_EQ(instrument["instrument"], "Sonark Lab");
    EXPECT_EQ(instrument["typeCode"], "09010001");
    ASSERT_FALSE(instrument["components"].empty());
    EXPECT_EQ(instrument["components"][0]["kind"], "firmware");
    EXPECT_EQ(instrument["components"][0]["installed"], "2.3.0.0");
    EXPECT_EQ(instrument["components"][0]["newer"], "2.3.4.0");
}

TEST_F(CliUpdateTest, DownloadVerified)
{
    // The checksum of the real content makes the download verified and the exit 0.
    PublishChecksum(CSha256::ToHex(CSha256::Of(installer_)));
    const fs::path out = dir_.Path() / "out";
    fs::create_directories(out);
    const auto r = Cli(ServerArgs({"download-update", "-o", out.string()}), PasswordEnv());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Saved and verified: " + (out / kInstaller).string()), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("100%  0.14 MB downloaded"), std::string::npos) << r.err;
    EXPECT_EQ(clitest::ReadAll(out / kInstaller), installer_);
}

TEST_F(CliUpdateTest, DownloadNotVerifiedKeepsTheFileAndFails)
{
    // A well-formed digest that does not match: the file is still saved intact, but the run exits
    // 1 with a warning.
    PublishChecksum(std::string(64, 'a'));
    const fs::path out = dir_.Path() / "out";
    fs::create_directories(out);
    const auto r = Cli(ServerArgs({"download-update", "--output", out.string()}), PasswordEnv());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Saved but NOT verified: " + (out / kInstaller).string()), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Do not run it."), std::string::npos) << r.err;
    EXPECT_EQ(clitest::ReadAll(out / kInstaller), installer_);

    // An output folder that does not exist is a failure (exit 1), not a usage error.
    const auto unwritable = Cli(ServerArgs({"download-update", "-o", (dir_.Path() / "missing").string()}), PasswordEnv());
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("Cannot write to"), std::string::npos) << unwritable.err;
}

TEST_F(CliUpdateTest, FirmwareOfTheInstrumentOnTheSimulator)
{
    server_.AddFile("ZvUpgrade/09010001/SonarkLab-V2.3.4_FW.lod");
    server_.AddFile("ZvUpgrade/09010001/SonarkLab-V2.2.0_FW.lod");
    testsupport::SimProcess sim({"--model", "lab", "--firmware", "2.3.0"});
    const auto r = Cli(ServerArgs({"--device", sim.PtyPath(), "check-updates", "--firmware"}), PasswordEnv());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Instrument: Sonark Lab (type code 09010001)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Firmware installed: 2.3.0.0, on the server: 2.3.4.0"), std::string::npos) << r.out;
}

// The firmware check resets its failure counter; the command line keeps
// that change to itself and leaves the user's file as it was.
TEST_F(CliUpdateTest, TheSettingsFileIsNeverWritten)
{
    server_.AddFile("ZvUpgrade/09010001/SonarkLab-V2.3.4_FW.lod");
    // A nonzero failure counter and a second group, so the byte comparison below would catch a
    // rewrite of any part of the file.
    WriteSettings(SettingsWithAccount() + "FwUpdateFailCount=7\n\n[SerialPorts]\nCOM9=/dev/null\n");
    const std::string before = clitest::ReadAll(SettingsFile());
    testsupport::SimProcess sim({"--model", "lab", "--firmware", "2.3.0"});
    const auto r = Cli({"--device", sim.PtyPath(), "check-updates", "--firmware"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("on the server: 2.3.4.0"), std::string::npos) << r.out;
    EXPECT_EQ(clitest::ReadAll(SettingsFile()), before);
    // The mode is checked as well, since rewriting the file could also change its permissions.
    EXPECT_EQ(fs::status(SettingsFile()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// The TLS rule end to end, with the account in the settings file: a
// password goes only inside TLS unless UpdateTls=try; anonymous checks work
// without TLS.
struct SCliTlsCase {
    const char* name;
    // Also makes the server offer TLS with the certificate at server.pem.
    bool serverTls;      // the server requires explicit TLS
    bool withPassword;   // else the server lets "anonymous" in and the settings hold no account
    // Text appended to the settings: empty, which means TLS is required for a password, or
    // UpdateTls=try.
    const char* tlsSetting;
    // 0 when the check succeeds, 1 when the password is withheld.
    int exitCode;
};

class CliUpdateTls : public ::testing::TestWithParam<SCliTlsCase> {
protected:
    testsupport::TempDir dir_;
};

TEST_P(CliUpdateTls, CheckUpdates)
{
    const SCliTlsCase& c = GetParam();
    updatetest::FtpServerOptions options;
    if (c.serverTls) options.tlsCertificate = (dir_.Path() / "server.pem").string();
    options.tlsRequired = c.serverTls;
    options.anonymous = !c.withPassword;
    updatetest::FtpServer server(options);
    server.AddFile("ZvUpgrade/Sonarklink/" + kInstaller, "new");

    // No [General] group here, unlike WriteSettings; only [Settings] is needed.
    std::string settings = "[Settings]\nUpdateServer=" + server.ServerText() + "\n" + c.tlsSetting;
    if (c.withPassword) settings += "UpdateUser=" + server.User() + "\nUpdatePassword=" + server.Password() + "\n";
    // The program is told to trust the certificate at the PEM path with .crt appended.
    if (c.serverTls) settings += "UpdateCaFile=" + options.tlsCertificate + ".crt\n";
    const fs::path file = dir_.Path() / "config" / "Zelvar" / "Sonarklink.conf";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << settings;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    // RunCli is called directly, so the password leak check that Cli does is repeated at 633.
    const auto r = clitest::RunCli({"check-updates"},
                                   {{"XDG_CONFIG_HOME", (dir_.Path() / "config").string()},
                                    {"SONARKLINK_DATA_DIR", (dir_.Path() / "data").string()},
                                    {"SONARKLINK_FTP_PASSWORD", ""}},
                                   dir_.Path());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ((r.out + r.err).find(server.Password()), std::string::npos);
    if (c.exitCode == 0) {
        EXPECT_NE(r.out.find("Server version: 2.4.5.0"), std::string::npos) << r.out;
        return;
    }
    // Only the withheld-password case fails, and the message must name both the reason and the
    // setting that allows plain FTP.
    EXPECT_NE(r.err.find("The update server " + server.ServerText() +
                         " does not offer a secure connection (TLS), so the password was not sent."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("set UpdateTls=try in the [Settings] group of " + file.string()), std::string::npos) << r.err;
}

// Only a password without TLS and without UpdateTls=try fails; anonymous checks and try go through
// over plain FTP. Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Table, CliUpdateTls,
                         ::testing::Values(SCliTlsCase{"TlsRequiredAndOffered", true, true, "", 0},
                                           SCliTlsCase{"TlsRequiredNotOffered", false, true, "", 1},
                                           SCliTlsCase{"TryWithoutTls", false, true, "UpdateTls=try\n", 0},
                                           SCliTlsCase{"AnonymousWithoutTls", false, false, "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
