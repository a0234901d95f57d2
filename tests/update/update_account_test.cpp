// The server and account from the settings: only a host and a port may
// come from the server text, so nothing else can reach a URL.
#include "update/UpdateAccount.h"

#include <gtest/gtest.h>

#include "base/Places.h"
#include "base/SettingsStore.h"
#include "base/Text.h"

namespace {

TEST(UpdateAccount, ServerText)
{
    // Each case gives the server text, whether it is accepted, and the expected host and port.
    const struct {
        const char* text;
        bool valid;
        const char* host;
        int port;
    } cases[] = {
        {"ftp.zelvar.invalid", true, "ftp.zelvar.invalid", 21},
        {"ftp://ftp.zelvar.invalid/", true, "ftp.zelvar.invalid", 21},
        {"FTP://127.0.0.1:2121/", true, "127.0.0.1", 2121},
        {" 127.0.0.1:2121 ", true, "127.0.0.1", 2121},
        {"[::1]:2121", true, "[::1]", 2121},
        {"ftp://[::1]/", true, "[::1]", 21},
        {"", false, "", 0},
        {"ftp://", false, "", 0},
        {"user:secret@host", false, "", 0},       // no account inside the text
        {"ftp://host/ZvUpgrade/", false, "", 0},  // no path
        {"http://host/", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:", false, "", 0},
        {"host:21x", false, "", 0},
        {"ho st", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
        {"[zz]", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto address = Update::ParseServerText(c.text);
        ASSERT_EQ(address.has_value(), c.valid) << c.text;
        // Host and port are only checked for accepted texts.
        if (!address) continue;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
}

TEST(UpdateAccount, FromTheSettings)
{
    CMemorySettingsStore settings;
    // An empty store yields no server.
    EXPECT_FALSE(Update::ReadUpdateAccount(settings).HasServer());  // no built-in server

    settings.WriteString(Update::kSettingServer, u"ftp://127.0.0.1:2121/");
    settings.WriteString(Update::kSettingUser, u"zvuser");
    settings.WriteString(Update::kSettingPassword, u"pässword");
    const auto account = Update::ReadUpdateAccount(settings);
    EXPECT_EQ(account.host, "127.0.0.1");
    EXPECT_EQ(account.port, 2121);
    EXPECT_EQ(account.user, "zvuser");
    // The password is stored as UTF-16 and returned as UTF-8 bytes in the account.
    EXPECT_EQ(account.password, "p\xC3\xA4ssword");

    settings.WriteString(Update::kSettingServer, u"user:pw@host");
    // An invalid server text leaves the account without any server, rather than with part of a
    // host.
    EXPECT_FALSE(Update::ReadUpdateAccount(settings).HasServer());
}

// A settings file that its group or others can read.
class CSharedSettingsStore : public CMemorySettingsStore {
public:
    // Overriding only the permission query lets the test simulate an exposed file without touching
    // real file modes.
    bool OthersCanRead() const override { return true; }
};

// One that others can change (write, or replace through its folder).
class CWritableSettingsStore : public CMemorySettingsStore {
public:
    // Being changeable by others is handled like being readable by them, as the last part of the
    // withheld-password test shows.
    bool OthersCanChange() const override { return true; }
};

TEST(UpdateAccount, TlsRuleFromTheSettings)
{
    const struct {
        const char16_t* tls;  // UpdateTls; null: not set
        const char16_t* password;
        bool requiresTls;
    } cases[] = {
        {nullptr, u"secret", true},
        {u"required", u"secret", true},
        {u"", u"secret", true},
        {u"try", u"secret", false},
        {u"TRY", u"secret", false},
        {u"tryharder", u"secret", true},
        {nullptr, u"", false},  // anonymous: TLS when offered
        {u"try", u"", false},
    };
    for (const auto& c : cases) {
        CMemorySettingsStore settings;
        settings.WriteString(Update::kSettingServer, u"127.0.0.1");
        settings.WriteString(Update::kSettingPassword, c.password);
        // A null value skips the write, so the key stays unset, which is distinct from the empty
        // string.
        if (c.tls) settings.WriteString(Update::kSettingTls, c.tls);
        const auto account = Update::ReadUpdateAccount(settings);
        const std::string label = c.tls ? Text::ToUtf8(c.tls) : "(unset)";
        EXPECT_EQ(account.RequiresTls(), c.requiresTls) << label << " " << Text::ToUtf8(c.password);
        // A plain memory store reports no outside access, so the password is never withheld here.
        EXPECT_FALSE(account.passwordWithheld);
    }
}

TEST(UpdateAccount, PasswordInSettingsOthersCanReadIsWithheld)
{
    CSharedSettingsStore shared;
    shared.WriteString(Update::kSettingServer, u"127.0.0.1");
    shared.WriteString(Update::kSettingUser, u"zvuser");
    // Without a password there is nothing to withhold, so the flag stays false.
    EXPECT_FALSE(Update::ReadUpdateAccount(shared).passwordWithheld);  // nothing to withhold

    shared.WriteString(Update::kSettingPassword, u"secret");
    // The withheld password is dropped but the user is kept; the account then behaves like the
    // anonymous case, with no TLS requirement.
    const auto account = Update::ReadUpdateAccount(shared);
    EXPECT_TRUE(account.password.empty());
    EXPECT_TRUE(account.passwordWithheld);
    EXPECT_EQ(account.user, "zvuser");
    EXPECT_FALSE(account.RequiresTls());

    const std::string told = Text::ToUtf8(Update::WithheldPasswordText());
    const std::string file = Places::SettingsFile().string();
    EXPECT_NE(told.find("UpdatePassword in " + file + " is not used: other users can read or change the file"),
              std::string::npos)
        << told;
    // The text names the settings file and includes a chmod 600 command for it.
    EXPECT_NE(told.find("(chmod 600 " + file + ";"), std::string::npos) << told;

    CWritableSettingsStore writable;
    writable.WriteString(Update::kSettingServer, u"127.0.0.1");
    writable.WriteString(Update::kSettingPassword, u"secret");
    // A file others can change has its password withheld just like one they can read.
    EXPECT_TRUE(Update::ReadUpdateAccount(writable).password.empty());
    EXPECT_TRUE(Update::ReadUpdateAccount(writable).passwordWithheld);
}

TEST(UpdateAccount, InsecureServerTextSaysWhatToDo)
{
    Update::SUpdateAccount account;
    account.host = "ftp.zelvar.invalid";
    account.port = 2121;
    account.password = "secret";
    // The text gives the host and port, points to UpdateTls=try and the settings file, and never
    // contains the password.
    const std::string text = Text::ToUtf8(Update::InsecureServerText(account));
    EXPECT_NE(text.find("ftp.zelvar.invalid:2121 does not offer a secure connection (TLS)"), std::string::npos) << text;
    EXPECT_NE(text.find("UpdateTls=try"), std::string::npos) << text;
    EXPECT_NE(text.find(Places::SettingsFile().string()), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
}

TEST(UpdateAccount, ThisProduct)
{
    const auto product = Update::ThisProduct();
    EXPECT_EQ(product.name, u"Sonarklink");
    // The expected version comes from the build's version macros.
    EXPECT_EQ(product.version, CVersion(SONARK_VERSION_MAJOR, SONARK_VERSION_MINOR, SONARK_VERSION_PATCH,
                                        SONARK_VERSION_TWEAK));
}

}  // namespace
