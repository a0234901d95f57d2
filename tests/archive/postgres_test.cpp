// The archive on a PostgreSQL server: a password goes only inside TLS with
// the server's certificate checked against its name, libpq's password file
// is honoured (and ignored when others may read it, as libpq does), no text
// shows the password, and a connection that breaks during an add leaves the
// archive as it was.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "archive/Archive.h"
#include "archive/ArchiveEntries.h"
#include "archive/PostgresDb.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "streamio/StreamRegistry.h"
#include "support/ArchiveObjects.h"
#include "support/PostgresServer.h"
#include "support/EnvScope.h"
#include "support/TempDir.h"

namespace {

using namespace Archive;
using testsupport::CPostgresServer;

std::string U8(const std::u16string& text)
{
    // Converted to UTF-8 so that gtest can print the text and std::string::find can search it.
    return Text::ToUtf8(text);
}

using CEnvScope = testsupport::EnvScope;

class ArchivePostgres : public ::testing::Test {
protected:
    ArchivePostgres()
    {
        // The stream types are registered before any archive is opened.
        StreamIO::InitStreams();
        database_ = server_.NewDatabase().url;
        // Keeps only the part after the last slash, the database name, which AnnaUrl and the
        // password file line need.
        database_ = database_.substr(database_.rfind('/') + 1);
    }

    // anna's URL of the test's database, with `password` in it when given.
    std::string AnnaUrl(const std::string& password, const std::string& query = "") const
    {
        return "postgresql://anna" + (password.empty() ? "" : ":" + password) + "@127.0.0.1:" +
               std::to_string(server_.Port()) + "/" + database_ + query;
    }

    SArchiveLocation Location(const std::string& url, bool tlsTry = false) const
    {
        std::string error;
        auto location = ParseArchiveLocation(url, error);
        EXPECT_TRUE(location) << error;
        // Setting tlsTry lets a case relax the certificate check without changing the URL.
        location->tlsTry = tlsTry;
        return *location;
    }

    // One server is shared by every test, and each fixture gets a database of its own.
    CPostgresServer& server_ = CPostgresServer::Shared();
    std::string database_;
    // The password file points nowhere, and PGPASSWORD and PGSSLROOTCERT are cleared. This way a
    // password or root certificate from the caller's environment cannot make a case pass.
    CEnvScope noPassFile_{"PGPASSFILE", "/nonexistent/pgpass"};
    CEnvScope noPassword_{"PGPASSWORD", std::nullopt};
    CEnvScope noRoot_{"PGSSLROOTCERT", std::nullopt};
};

TEST_F(ArchivePostgres, APasswordGoesOnlyInsideCheckedTls)
{
    const std::string password = CPostgresServer::kPassword;
    const std::string trusted = "?sslrootcert=" + server_.RootCertificate();
    testsupport::TempDir other;
    const std::string stranger = (other.Path() / "other.crt").string();
    // The file has a certificate's framing but is not the server's certificate.
    std::ofstream(stranger) << "-----BEGIN CERTIFICATE-----\nMIIBnotacertificate\n-----END CERTIFICATE-----\n";
    const struct {
        const char* what;
        std::string url;
        bool tlsTry;
        bool opens;
        const char* says;
    } cases[] = {
        {"the server's certificate checked", AnnaUrl(password, trusted), false, true, ""},
        {"no certificate to check it by", AnnaUrl(password), false, false, "root certificate"},
        {"a certificate that is not the server's", AnnaUrl(password, "?sslrootcert=" + stranger), false, false, ""},
        {"ArchiveTls=try", AnnaUrl(password), true, true, ""},
        {"a wrong password", AnnaUrl("Wr0ng-" + password, trusted), false, false, "password authentication failed"},
    };
    for (const auto& c : cases) {
        SArchiveError error;
        const SArchiveLocation location = Location(c.url, c.tlsTry);
        auto archive = CArchive::Open(location, {}, error);
        EXPECT_EQ(archive != nullptr, c.opens) << c.what << ": " << U8(error.message);
        // Only the failures have a message to check.
        if (c.opens) continue;
        const std::string message = U8(error.message);
        EXPECT_EQ(error.code, NArchiveError::cannotOpen) << c.what;
        // The password must never show in an error, though the URL carried it.
        EXPECT_EQ(message.find(password), std::string::npos) << message;
        EXPECT_NE(message.find(location.Shown()), std::string::npos) << message;
        // A case with an empty phrase always passes this line, because find("") returns 0.
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
}

TEST_F(ArchivePostgres, ThePasswordFileIsHonouredWhenOnlyItsOwnerMayReadIt)
{
    testsupport::TempDir folder;
    const auto passfile = folder.Path() / "pgpass";
    // A line in libpq's host:port:database:user:password form that matches this connection
    // exactly.
    std::ofstream(passfile) << "127.0.0.1:" << server_.Port() << ":" << database_ << ":anna:"
                            << CPostgresServer::kPassword << "\n";
    // With mode 0600 only the owner may read the file, so libpq uses it.
    chmod(passfile.c_str(), 0600);
    CEnvScope passEnv("PGPASSFILE", passfile.string());
    const SArchiveLocation location = Location(AnnaUrl("", "?sslrootcert=" + server_.RootCertificate()));
    // The URL names a root certificate, so a password may be sent.
    ASSERT_TRUE(PasswordMayBeSent(location));
    SArchiveError error;
    EXPECT_TRUE(CArchive::Open(location, {}, error)) << U8(error.message);

    // Mode 0644 lets others read the file, so libpq ignores it and the server reports that no
    // password was supplied.
    chmod(passfile.c_str(), 0644);
    EXPECT_FALSE(CArchive::Open(location, {}, error));
    EXPECT_NE(U8(error.message).find("no password supplied"), std::string::npos) << U8(error.message);
}

TEST_F(ArchivePostgres, ABrokenConnectionDuringAnAddLeavesTheArchiveAsItWas)
{
    const SArchiveLocation location = Location(server_.Url(database_));
    SArchiveError error;
    auto archive = CArchive::Open(location, {}, error);
    ASSERT_TRUE(archive) << U8(error.message);
    CSonarkData day, fresh;
    archivetest::Fill(day, archivetest::LabDay());
    for (std::uint32_t i = 1; i <= 20; ++i)
        fresh.Append(archivetest::MakeObject({.id = i, .serial = u"SL-NEW", .when = 1718000000 + i}));
    SAddResult result;
    // Add returns an error that is empty on success, so this asserts that the first add worked.
    ASSERT_FALSE(archive->Add(ArchiveEntries(day, Grading::DefaultTable(), u"day.zvl"), {}, result));

    // The server ends this connection's process while the add runs.
    const int process = dynamic_cast<CPostgresDb&>(archive->Database()).ServerProcess();
    error = archive->Add(ArchiveEntries(fresh, Grading::DefaultTable(), u"fresh.zvl"), {}, result,
                         [&](int done, int) {
                             if (done == 5)
                                 server_.Sql("SELECT pg_terminate_backend(" + std::to_string(process) + ")");
                         });
    EXPECT_EQ(error.code, NArchiveError::connection) << U8(error.message);
    EXPECT_NE(U8(error.message).find("the connection to the server was lost"), std::string::npos)
        << U8(error.message);
    // The broken add reports no totals at all.
    EXPECT_EQ(result.Total(), 0);

    // A new connection is needed, since the old one was ended.
    auto again = CArchive::Open(location, {}, error);
    ASSERT_TRUE(again) << U8(error.message);
    SArchiveInfo info;
    ASSERT_FALSE(again->Info(info));
    // Five is the archive's state before the broken add. None of the objects that were written
    // before the break are kept.
    EXPECT_EQ(info.measurements, 5);
    EXPECT_EQ(info.records, 5);
}

}  // namespace
