// CUpdateConnection against a real FTP server on loopback: folder rules,
// listings (MLSD and LIST), sizes, reading, error texts, show-errors, abort,
// and the password kept out of every text.
#include "update/UpdateConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "base/Text.h"
#include "update/FtpServer.h"

namespace {

using Update::CUpdateConnection;
using Update::NFailure;
using Update::SFtpEntry;

// Names are sorted because listing order is not fixed, which lets whole lists be compared.
std::vector<std::u16string> Names(const std::vector<SFtpEntry>& entries)
{
    std::vector<std::u16string> names;
    for (const auto& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The returned pointer points into entries and is valid only while that vector lives and is
// unchanged.
const SFtpEntry* Find(const std::vector<SFtpEntry>& entries, std::u16string_view name)
{
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

// When listOnly is true, MLSD is switched off on the server, so the connection has to read plain
// LIST output instead. Every parameterized test runs in both modes.
updatetest::FtpServerOptions MakeOptions(bool listOnly)
{
    updatetest::FtpServerOptions options;
    options.noMlsd = listOnly;
    return options;
}

class UpdateConnectionTest : public ::testing::TestWithParam<bool> {
protected:
    UpdateConnectionTest() : server_(MakeOptions(GetParam()))
    {
        // 1234 bytes gives a known size. The blank-filled name, the subfolder and a type-code
        // folder cover name parsing, directory flags and the subfolder argument.
        server_.AddFile("ZvUpgrade/Sonarklink/Sonarklink_V_2_4_5_0.exe", std::string(1234, 'a'));
        server_.AddFile("ZvUpgrade/Sonarklink/readme with blanks.txt", "hello");
        server_.AddFolder("ZvUpgrade/Sonarklink/older");
        server_.AddFile("ZvUpgrade/09020001/Lab-V2.4.0_FW.lod", "fw");
    }

    updatetest::FtpServer server_;
};

TEST_P(UpdateConnectionTest, OpensTheProductFolderAndListsIt)
{
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    ASSERT_TRUE(connection.OpenFolder()) << Text::ToUtf8(connection.GetError());
    EXPECT_TRUE(connection.IsOpen());
    // The folder path has the form "./ZvUpgrade/<product>/", with a leading "./" and a trailing
    // slash.
    EXPECT_EQ(connection.GetFolder(), u"./ZvUpgrade/Sonarklink/");
    const auto entries = connection.List();
    ASSERT_TRUE(entries.has_value()) << Text::ToUtf8(connection.GetError());
    // The listing is not filtered: the "older" folder appears next to the files.
    EXPECT_EQ(Names(*entries),
              (std::vector<std::u16string>{u"Sonarklink_V_2_4_5_0.exe", u"older", u"readme with blanks.txt"}));
    const SFtpEntry* installer = Find(*entries, u"Sonarklink_V_2_4_5_0.exe");
    ASSERT_NE(installer, nullptr);
    // The size must come out as 1234 from both MLSD and LIST parsing.
    EXPECT_EQ(installer->size, 1234);
    EXPECT_FALSE(installer->isDirectory);
    EXPECT_TRUE(Find(*entries, u"older")->isDirectory);
    EXPECT_EQ(connection.GetFailure(), NFailure::none);
}

TEST_P(UpdateConnectionTest, SubfolderReplacesTheProductName)
{
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    // A subfolder argument takes the product name's place in the path.
    ASSERT_TRUE(connection.OpenFolder(u"09020001"));
    EXPECT_EQ(connection.GetFolder(), u"./ZvUpgrade/09020001/");
    const auto entries = connection.List();
    ASSERT_TRUE(entries);
    EXPECT_EQ(Names(*entries), std::vector<std::u16string>{u"Lab-V2.4.0_FW.lod"});
}

TEST_P(UpdateConnectionTest, ReadsFilesAndSizesWithBlanksInNames)
{
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    ASSERT_TRUE(connection.OpenFolder());
    // 5 is the length of "hello". The name with blanks must survive as a single argument.
    EXPECT_EQ(connection.FileSize(u"readme with blanks.txt"), 5);
    std::string content;
    // The receiver returns true to keep the transfer going. The pieces are concatenated in arrival
    // order.
    EXPECT_TRUE(connection.ReadFile(u"readme with blanks.txt", [&](std::string_view piece) {
        content.append(piece);
        return true;
    }));
    EXPECT_EQ(content, "hello");
}

TEST_P(UpdateConnectionTest, MissingFileIsReportedAsSuch)
{
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    // Show-errors off suppresses only the display. GetFailure and GetError still carry the
    // failure.
    connection.SetShowErrors(false);
    ASSERT_TRUE(connection.OpenFolder());
    EXPECT_FALSE(connection.ReadFile(u"nothing.exe", [](std::string_view) { return true; }));
    EXPECT_EQ(connection.GetFailure(), NFailure::missingFile);
    // The text carries the failure's number in parentheses.
    EXPECT_NE(connection.GetError().find(u"(Error 78)"), std::u16string::npos) << Text::ToUtf8(connection.GetError());
    EXPECT_FALSE(connection.FileSize(u"nothing.exe"));
    // The connection stays usable after a failed request.
    EXPECT_TRUE(connection.List());
}

TEST_P(UpdateConnectionTest, ReceiverCanStopATransfer)
{
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    connection.SetShowErrors(false);
    ASSERT_TRUE(connection.OpenFolder());
    // A receiver that returns false ends the read as a transfer failure on the very first piece.
    EXPECT_FALSE(connection.ReadFile(u"Sonarklink_V_2_4_5_0.exe", [](std::string_view) { return false; }));
    EXPECT_EQ(connection.GetFailure(), NFailure::transfer);
}

// The parameter false names the run Mlsd and true names it ListOnly.
INSTANTIATE_TEST_SUITE_P(MlsdAndList, UpdateConnectionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ListOnly" : "Mlsd"; });

// Errors and what is shown.
class UpdateConnectionErrors : public ::testing::Test {
protected:
    UpdateConnectionErrors() { server_.AddFile("ZvUpgrade/Sonarklink/a.exe"); }

    std::vector<std::u16string> shown_;
    updatetest::FtpServer server_;
};

TEST_F(UpdateConnectionErrors, MissingFolderGivesTheFolderText)
{
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    // Show-errors is left at its default here, and the one shown text below proves that the
    // default shows.
    connection.SetErrorDisplay([this](const std::u16string& text) { shown_.push_back(text); });
    EXPECT_FALSE(connection.OpenFolder(u"0000abcd"));
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(connection.GetFailure(), NFailure::folder);
    EXPECT_EQ(connection.GetError(), u"Directory (./ZvUpgrade/0000abcd/) not found on the FTP server!");
    // The text is shown once and is the same text GetError returns.
    EXPECT_EQ(shown_, std::vector<std::u16string>{connection.GetError()});
}

TEST_F(UpdateConnectionErrors, RefusedLoginGivesTheLibraryTextAndNumber)
{
    auto account = server_.Account();
    // The wrong password carries a random part, so the search for it in the shown text cannot
    // match by chance.
    account.password = "Wrong" + updatetest::RandomToken(16);
    CUpdateConnection connection(account, u"Sonarklink");
    connection.SetErrorDisplay([this](const std::u16string& text) { shown_.push_back(text); });
    EXPECT_FALSE(connection.OpenFolder());
    EXPECT_EQ(connection.GetFailure(), NFailure::connect);
    EXPECT_NE(connection.GetError().find(u" (Error 67)"), std::u16string::npos) << Text::ToUtf8(connection.GetError());
    ASSERT_EQ(shown_.size(), 1u);
    // The wrong password must not appear in the shown text.
    EXPECT_EQ(Text::ToUtf8(shown_[0]).find(account.password), std::string::npos);
}

TEST_F(UpdateConnectionErrors, UnreachableServerIsAConnectFailure)
{
    updatetest::ClosedPort closed;
    CUpdateConnection connection(closed.Account(), u"Sonarklink");
    connection.SetShowErrors(false);
    // A display is set, but with show-errors off it must receive nothing.
    connection.SetErrorDisplay([this](const std::u16string& text) { shown_.push_back(text); });
    EXPECT_FALSE(connection.OpenFolder());
    EXPECT_EQ(connection.GetFailure(), NFailure::connect);
    EXPECT_NE(connection.GetError().find(u"(Error 7)"), std::u16string::npos) << Text::ToUtf8(connection.GetError());
    EXPECT_TRUE(shown_.empty());  // show-errors off
}

TEST_F(UpdateConnectionErrors, EmptyHostRunsNothing)
{
    // The default account has no host. The only result is the general connect text.
    CUpdateConnection connection(Update::SUpdateAccount{}, u"Sonarklink");
    connection.SetShowErrors(false);
    EXPECT_FALSE(connection.OpenFolder());
    EXPECT_EQ(connection.GetError(), u"Failed to connect to FTP server!");
}

TEST_F(UpdateConnectionErrors, UnsafeFolderNamesNeverReachTheServer)
{
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    connection.SetShowErrors(false);
    // The three names are a parent reference, a path separator, and a CR LF followed by a delete
    // command. Each must be refused as a folder failure.
    for (const char16_t* bad : {u"..", u"a/b", u"x\r\nDELE a.exe"}) {
        EXPECT_FALSE(connection.OpenFolder(bad));
        EXPECT_EQ(connection.GetFailure(), NFailure::folder);
    }
    // The file still existing shows that the delete never reached the server.
    EXPECT_TRUE(std::filesystem::exists(server_.Root() / "ZvUpgrade/Sonarklink/a.exe"));
}

TEST_F(UpdateConnectionErrors, RequestsWithoutAnOpenFolderFail)
{
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    connection.SetShowErrors(false);
    // List and ReadFile fail before any OpenFolder. Close returns the connection to that same
    // state.
    EXPECT_FALSE(connection.List());
    EXPECT_FALSE(connection.ReadFile(u"a.exe", [](std::string_view) { return true; }));
    ASSERT_TRUE(connection.OpenFolder());
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(connection.List());
}

TEST_F(UpdateConnectionErrors, RaisedAbortFlagStopsBeforeConnecting)
{
    // The flag is raised before OpenFolder, so it ends with aborted before any connect.
    std::atomic<bool> abort{true};
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    connection.SetErrorDisplay([this](const std::u16string& text) { shown_.push_back(text); });
    connection.SetAbortFlag(&abort);
    EXPECT_FALSE(connection.OpenFolder());
    EXPECT_EQ(connection.GetFailure(), NFailure::aborted);
    EXPECT_TRUE(shown_.empty());  // a stop is no error to show
}

TEST_F(UpdateConnectionErrors, AbortDuringATransferStopsIt)
{
    // 8 << 20 is 8,388,608 bytes, enough for many pieces, so the abort raised in the first one
    // takes effect well before the end.
    server_.AddFile("ZvUpgrade/Sonarklink/big.exe", std::string(8 << 20, 'b'));
    std::atomic<bool> abort{false};
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    connection.SetShowErrors(false);
    connection.SetAbortFlag(&abort);
    ASSERT_TRUE(connection.OpenFolder());
    std::size_t received = 0;
    EXPECT_FALSE(connection.ReadFile(u"big.exe", [&](std::string_view piece) {
        received += piece.size();
        abort = true;  // the progress check notices it at its next call
        return true;
    }));
    EXPECT_EQ(connection.GetFailure(), NFailure::aborted);
    // Fewer than all 8 MiB arrive, which shows the transfer stopped early.
    EXPECT_LT(received, std::size_t{8} << 20);
}

TEST(UpdateConnectionLimits, StalledTransferEndsWithATimeOut)
{
    updatetest::FtpServerOptions options;
    // The server stops sending after 1000 of the file's 100000 bytes, so only the stall limit can
    // end the read.
    options.stallAfter = 1000;
    updatetest::FtpServer server(options);
    server.AddFile("ZvUpgrade/Sonarklink/a.exe", std::string(100000, 'a'));
    CUpdateConnection connection(server.Account(), u"Sonarklink");
    connection.SetShowErrors(false);
    Update::SConnectionLimits limits;
    // A 300 ms stall limit keeps the test short. The failure must still come out as a transfer
    // failure.
    limits.stallTimeoutMs = 300;
    connection.SetLimits(limits);
    ASSERT_TRUE(connection.OpenFolder());
    std::size_t received = 0;
    EXPECT_FALSE(connection.ReadFile(u"a.exe", [&](std::string_view piece) {
        received += piece.size();
        return true;
    }));
    EXPECT_LE(received, 1000u);  // the hung server may not even get its first bytes out
    EXPECT_EQ(connection.GetFailure(), NFailure::transfer);
    EXPECT_NE(connection.GetError().find(u"(Error 28)"), std::u16string::npos) << Text::ToUtf8(connection.GetError());
}

}  // namespace

namespace {

// Explicit TLS: used when the server offers it, and a certificate that is
// not trusted stops the connection instead of falling back to plain text.
class UpdateConnectionTls : public ::testing::Test {
protected:
    static updatetest::FtpServerOptions Options(const testsupport::TempDir& dir)
    {
        updatetest::FtpServerOptions options;
        // The certificate lives in the temp folder. The tests that trust it point caFile at
        // "server.pem.crt" next to it.
        options.tlsCertificate = (dir.Path() / "server.pem").string();
        options.tlsRequired = true;  // a plain login would be refused
        return options;
    }

    // certificates_ is declared before server_, so the TempDir already exists when the server is
    // built with its path.
    UpdateConnectionTls() : server_(Options(certificates_))
    {
        server_.AddFile("ZvUpgrade/Sonarklink/Sonarklink_V_2_4_5_0.exe", std::string(70000, 't'));
    }

    testsupport::TempDir certificates_;
    updatetest::FtpServer server_;
};

TEST_F(UpdateConnectionTls, ServerOfferingTlsIsUsedWithTls)
{
    auto account = server_.Account();
    // Trusting the server's own certificate lets verification pass.
    account.caFile = (certificates_.Path() / "server.pem.crt").string();
    CUpdateConnection connection(account, u"Sonarklink");
    ASSERT_TRUE(connection.OpenFolder()) << Text::ToUtf8(connection.GetError());
    const auto entries = connection.List();
    ASSERT_TRUE(entries) << Text::ToUtf8(connection.GetError());
    ASSERT_EQ(entries->size(), 1u);
    std::size_t received = 0;
    EXPECT_TRUE(connection.ReadFile(u"Sonarklink_V_2_4_5_0.exe", [&](std::string_view piece) {
        received += piece.size();
        return true;
    }));
    // All 70000 bytes arrive through TLS.
    EXPECT_EQ(received, 70000u);
}

TEST_F(UpdateConnectionTls, UntrustedCertificateIsNoReasonToGoPlain)
{
    // No caFile is set, so the server's certificate is not trusted. The result is a connect
    // failure, not a plain-text retry and not insecure.
    CUpdateConnection connection(server_.Account(), u"Sonarklink");
    connection.SetShowErrors(false);
    EXPECT_FALSE(connection.OpenFolder());
    EXPECT_EQ(connection.GetFailure(), NFailure::connect);
    EXPECT_NE(connection.GetError().find(u"(Error 60)"), std::u16string::npos) << Text::ToUtf8(connection.GetError());
}

}  // namespace

namespace {

// The TLS rule against servers that require, offer or lack explicit TLS: a
// password travels only inside TLS unless the account allows plain FTP
// (UpdateTls=try); an anonymous check takes TLS when it is offered. The
// server's command log shows what reached it.
enum class NServerTls { none, offered, required };

// Each row describes the server, the account and the expected outcome of one TLS case.
struct STlsCase {
    const char* name;
    NServerTls server;
    bool withPassword;
    bool plainAllowed;
    bool works;
    bool inTls;  // the login and the data went inside TLS (PBSZ/PROT follow a granted AUTH)
};

class UpdateConnectionTlsRule : public ::testing::TestWithParam<STlsCase> {
protected:
    // The log holds one line per command that reached the server.
    static std::vector<std::string> Commands(const std::filesystem::path& log)
    {
        std::vector<std::string> commands;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) commands.push_back(line);
        return commands;
    }
    // Only whole lines match, so "PROT" is found only as a line of its own.
    static bool Has(const std::vector<std::string>& commands, const std::string& name)
    {
        return std::find(commands.begin(), commands.end(), name) != commands.end();
    }

    testsupport::TempDir dir_;
};

TEST_P(UpdateConnectionTlsRule, PasswordOnlyInsideTlsUnlessAllowed)
{
    const STlsCase& c = GetParam();
    updatetest::FtpServerOptions options;
    // A certificate is given only when the server offers or requires TLS.
    if (c.server != NServerTls::none) options.tlsCertificate = (dir_.Path() / "server.pem").string();
    options.tlsRequired = c.server == NServerTls::required;
    // Without a password the server accepts anonymous logins, so the anonymous account can log in.
    options.anonymous = !c.withPassword;
    options.commandLog = (dir_.Path() / "commands.log").string();
    updatetest::FtpServer server(options);
    server.AddFile("ZvUpgrade/Sonarklink/Sonarklink_V_2_4_5_0.exe", std::string(3000, 'x'));

    auto account = c.withPassword ? server.Account() : server.AnonymousAccount();
    account.plainAllowed = c.plainAllowed;
    // caFile is the certificate's ".crt" beside it, so the certificate is trusted whenever TLS is
    // in play.
    if (c.server != NServerTls::none) account.caFile = options.tlsCertificate + ".crt";
    std::vector<std::u16string> shown;
    CUpdateConnection connection(account, u"Sonarklink");
    connection.SetErrorDisplay([&](const std::u16string& t) { shown.push_back(t); });
    const bool opened = connection.OpenFolder();
    // The log is read only after OpenFolder has returned, so it holds every command of the login.
    const auto commands = Commands(options.commandLog);

    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), "AUTH");  // TLS is always asked for first
    // PROT appears exactly when TLS was granted and used for the data.
    EXPECT_EQ(Has(commands, "PROT"), c.inTls);
    if (c.works) {
        ASSERT_TRUE(opened) << Text::ToUtf8(connection.GetError());
        const auto entries = connection.List();
        ASSERT_TRUE(entries) << Text::ToUtf8(connection.GetError());
        EXPECT_EQ(entries->size(), 1u);
        EXPECT_TRUE(shown.empty());
        return;
    }
    // This branch is reached only by the table's one failing row: a password, no plain permission
    // and a server without TLS.
    EXPECT_FALSE(opened);
    EXPECT_EQ(connection.GetFailure(), NFailure::insecure);
    // The expected text is built from the same account, so it names the same server.
    EXPECT_EQ(connection.GetError(), Update::InsecureServerText(account));
    EXPECT_NE(connection.GetError().find(u"does not offer a secure connection (TLS)"), std::u16string::npos);
    EXPECT_EQ(shown, std::vector<std::u16string>{connection.GetError()});
    // Not even the user name went out.
    EXPECT_FALSE(Has(commands, "USER"));
    EXPECT_FALSE(Has(commands, "PASS"));
}

// With plain allowed, TLS is still used when offered. An anonymous check goes plain only when the
// server has no TLS.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateConnectionTlsRule,
    ::testing::Values(STlsCase{"PasswordServerRequiresTls", NServerTls::required, true, false, true, true},
                      STlsCase{"PasswordServerOffersTls", NServerTls::offered, true, false, true, true},
                      STlsCase{"PasswordServerWithoutTls", NServerTls::none, true, false, false, false},
                      STlsCase{"PasswordTryServerWithoutTls", NServerTls::none, true, true, true, false},
                      STlsCase{"PasswordTryServerOffersTls", NServerTls::offered, true, true, true, true},
                      STlsCase{"AnonymousServerWithoutTls", NServerTls::none, false, false, true, false},
                      STlsCase{"AnonymousServerOffersTls", NServerTls::offered, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
