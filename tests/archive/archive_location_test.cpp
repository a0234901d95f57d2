// Where the archive lives and how its secrets are kept: locations as the
// setting and the command line give them, passwords taken out of every
// text that shows a location, a password in settings others can read left
// unused, TLS demanded whenever a password may be sent, and the texts the
// archive compares with their case ignored.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "archive/ArchiveLocation.h"
#include "archive/ArchiveText.h"
#include "base/SettingsStore.h"
#include "support/EnvScope.h"
#include "support/TempDir.h"

namespace {

using namespace Archive;

using CEnvScope = testsupport::EnvScope;

// Settings whose file others may read.
class CSharedSettings : public CMemorySettingsStore {
public:
    bool OthersCanRead() const override { return true; }
};

std::string Param(const std::vector<std::pair<std::string, std::string>>& params, const std::string& key)
{
    for (const auto& [k, v] : params)
        if (k == key) return v;
    return "(none)";
}

TEST(ArchiveLocation, TheSettingNamesAFileOrAServer)
{
    CEnvScope data("SONARKLINK_DATA_DIR", "/data/sonark");
    const struct {
        const char* text;
        NEngine engine;
        const char* shown;
        const char* password;
    } cases[] = {
        {"", NEngine::sqlite, "/data/sonark/archive.sqlite", ""},
        {"  ", NEngine::sqlite, "/data/sonark/archive.sqlite", ""},
        {"/srv/lab/archive.sqlite", NEngine::sqlite, "/srv/lab/archive.sqlite", ""},
        {"sqlite:/srv/lab/a.sqlite", NEngine::sqlite, "/srv/lab/a.sqlite", ""},
        {"sqlite:///srv/lab/b.sqlite", NEngine::sqlite, "/srv/lab/b.sqlite", ""},
        {"/srv/lab/../lab/c.sqlite", NEngine::sqlite, "/srv/lab/c.sqlite", ""},
        {"postgresql://db.lab.example/archive", NEngine::postgresql, "postgresql://db.lab.example/archive", ""},
        {"postgres://anna@db:5433/archive", NEngine::postgresql, "postgres://anna@db:5433/archive", ""},
        {"postgresql://anna:s3cret@db/archive", NEngine::postgresql, "postgresql://anna@db/archive", "s3cret"},
        {"postgresql://anna:p%40ss%3Aw@db/archive?sslrootcert=/etc/ca.pem", NEngine::postgresql,
         "postgresql://anna@db/archive?sslrootcert=/etc/ca.pem", "p@ss:w"},
        {"postgresql://db/archive?password=qu3ry&connect_timeout=5", NEngine::postgresql,
         "postgresql://db/archive?connect_timeout=5", "qu3ry"},
        {"postgresql://anna:a@b@db/archive", NEngine::postgresql, "postgresql://anna@db/archive", "a@b"},
        // The client key's password is a secret too: kept apart, never shown.
        {"postgresql://anna@db/archive?sslkey=/k.pem&sslpassword=k3y&sslmode=verify-full", NEngine::postgresql,
         "postgresql://anna@db/archive?sslkey=/k.pem&sslmode=verify-full", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto location = ParseArchiveLocation(c.text, error);
        ASSERT_TRUE(location) << c.text << ": " << error;
        EXPECT_EQ(location->engine, c.engine) << c.text;
        EXPECT_EQ(location->Shown(), c.shown) << c.text;
        EXPECT_EQ(location->password, c.password) << c.text;
        if (*c.password) {
            EXPECT_EQ(WithoutPassword(c.text).find(c.password), std::string::npos) << c.text;
        }
    }
    std::string error;
    const auto keyed = ParseArchiveLocation("postgresql://db/archive?sslpassword=k%26y", error);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->sslPassword, "k&y");
    EXPECT_EQ(Param(PostgresParameters(*keyed), "sslpassword"), "k&y");
    const auto home = ParseArchiveLocation("~/lab.sqlite", error);
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->file.is_absolute());
    EXPECT_EQ(home->file.filename(), "lab.sqlite");
}

TEST(ArchiveLocation, TextThatIsNeitherIsRefusedWithoutRepeatingIt)
{
    for (const char* text : {"mysql://root:hunter2@db/archive", "host=db password=hunter2", "postgresql://anna:hunter2@[::1"}) {
        std::string error;
        EXPECT_FALSE(ParseArchiveLocation(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    }
}

TEST(ArchiveLocation, APasswordInSettingsOthersCanReadIsNotUsed)
{
    CMemorySettingsStore own;
    own.WriteString(kSettingUrl, u"postgresql://anna:s3cret@db/archive");
    std::string error;
    const auto kept = ArchiveLocationFromSettings(own, error);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->password, "s3cret");
    EXPECT_FALSE(kept->passwordWithheld);
    EXPECT_FALSE(kept->tlsTry);

    CSharedSettings shared;
    shared.WriteString(kSettingUrl, u"postgresql://anna:s3cret@db/archive?sslpassword=k3y");
    shared.WriteString(kSettingTls, u"Try");
    const auto withheld = ArchiveLocationFromSettings(shared, error);
    ASSERT_TRUE(withheld);
    EXPECT_EQ(withheld->password, "");
    EXPECT_EQ(withheld->sslPassword, "");
    EXPECT_TRUE(withheld->passwordWithheld);
    EXPECT_TRUE(withheld->tlsTry);
    EXPECT_EQ(withheld->url, "postgresql://anna@db/archive");
}

TEST(ArchiveLocation, TlsIsDemandedWheneverAPasswordMayBeSent)
{
    testsupport::TempDir folder;
    const auto passfile = folder.Path() / "pgpass";
    std::ofstream(passfile) << "# host:port:database:user:password\n"
                               "other.example:5432:*:anna:x\n"
                               "db.lab.example:*:archive:anna:fr0mf1le\n"
                               "10.1.2.3:*:*:anna:byaddr3ss\n";
    chmod(passfile.c_str(), 0600);
    CEnvScope passEnv("PGPASSFILE", passfile.string());
    CEnvScope passwordEnv("PGPASSWORD", std::nullopt);
    CEnvScope userEnv("PGUSER", std::nullopt);
    CEnvScope hostEnv("PGHOST", std::nullopt);
    CEnvScope addressEnv("PGHOSTADDR", std::nullopt);
    CEnvScope serviceEnv("PGSERVICE", std::nullopt);

    const struct {
        const char* url;
        bool tlsTry;
        const char* sslmode;
    } cases[] = {
        {"postgresql://anna:s3cret@db.lab.example/archive", false, "verify-full"},
        {"postgresql://anna:s3cret@db.lab.example/archive?sslmode=disable", false, "verify-full"},
        {"postgresql://anna:s3cret@db.lab.example/archive", true, "(none)"},
        // From the password file: its line for this server, database and user.
        {"postgresql://anna@db.lab.example:6543/archive", false, "verify-full"},
        {"postgresql://anna@db.lab.example/other", false, "(none)"},
        {"postgresql://bert@db.lab.example/archive", false, "(none)"},
        {"postgresql://anna@elsewhere.example/archive", false, "(none)"},
        // Without a host name libpq matches the file on the address.
        {"postgresql:///archive?hostaddr=10.1.2.3&user=anna", false, "verify-full"},
        {"postgresql:///archive?hostaddr=10.1.2.4&user=anna", false, "(none)"},
        // A service file's entry may hold a password: TLS is demanded.
        {"postgresql://anna@elsewhere.example/archive?service=lab", false, "verify-full"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto location = ParseArchiveLocation(c.url, error);
        ASSERT_TRUE(location) << c.url;
        location->tlsTry = c.tlsTry;
        const auto params = PostgresParameters(*location);
        EXPECT_EQ(Param(params, "sslmode"), c.sslmode) << c.url;
        // The URL libpq gets never holds the password; the password goes apart.
        EXPECT_EQ(Param(params, "dbname").find("s3cret"), std::string::npos) << c.url;
        EXPECT_EQ(Param(params, "password"), location->password.empty() ? "(none)" : location->password) << c.url;
        // sslmode=verify-full comes after the URL, so it wins over the URL's own.
        EXPECT_EQ(params.front().first, "dbname");
    }

    // libpq does not use a password file others may read: nothing comes from it.
    chmod(passfile.c_str(), 0644);
    std::string error;
    auto location = ParseArchiveLocation("postgresql://anna@db.lab.example/archive", error);
    EXPECT_FALSE(PasswordMayBeSent(*location));
    // PGPASSWORD is a password too.
    CEnvScope password("PGPASSWORD", "env");
    EXPECT_TRUE(PasswordMayBeSent(*location));
}

TEST(ArchiveLocation, SecretsAreTakenOutOfTexts)
{
    EXPECT_EQ(WithoutSecret("password authentication failed; s3cret s3cret", "s3cret"),
              "password authentication failed; *** ***");
    EXPECT_EQ(WithoutSecret("nothing to hide", ""), "nothing to hide");
    EXPECT_EQ(WithoutSecret("aaaa", "aa"), "******");
}

TEST(ArchiveText, CaseIsFoldedAlikeOnEveryEngine)
{
    const struct {
        const char16_t* text;
        const char* folded;
    } cases[] = {
        {u"Pier 3 NORTH", "pier 3 north"},
        {u"ÖFFNUNG Straße", "öffnung straße"},
        {u"ÀÉÎÕÜ×Ø", "àéîõü×ø"},
        {u"ŁÓDŹ ŚWIĘTO", "łódź święto"},
        {u"ŸSER ŽŻ", "ÿser žż"},
        {u"ΣΩ Δ", "σω δ"},
        {u"МОСТ Ёж", "мост ёж"},
        {u"µm 50%", "µm 50%"},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldCase(c.text), c.folded) << c.folded;
    EXPECT_EQ(ContainsPattern(u"50%_A\\"), "%50\\%\\_a\\\\%");
    EXPECT_EQ(ContainsPattern(u""), "%%");
}

}  // namespace
