// The server and account from the settings: only a host and a port may
// come from the server text, so nothing else can reach a URL.
#include "update/UpdateAccount.h"

#include <gtest/gtest.h>

#include "base/SettingsStore.h"

namespace {

TEST(UpdateAccount, ServerText)
{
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
        if (!address) continue;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
}

TEST(UpdateAccount, FromTheSettings)
{
    CMemorySettingsStore settings;
    EXPECT_FALSE(Update::ReadUpdateAccount(settings).HasServer());  // no built-in server

    settings.WriteString(Update::kSettingServer, u"ftp://127.0.0.1:2121/");
    settings.WriteString(Update::kSettingUser, u"zvuser");
    settings.WriteString(Update::kSettingPassword, u"pässword");
    const auto account = Update::ReadUpdateAccount(settings);
    EXPECT_EQ(account.host, "127.0.0.1");
    EXPECT_EQ(account.port, 2121);
    EXPECT_EQ(account.user, "zvuser");
    EXPECT_EQ(account.password, "p\xC3\xA4ssword");

    settings.WriteString(Update::kSettingServer, u"user:pw@host");
    EXPECT_FALSE(Update::ReadUpdateAccount(settings).HasServer());
}

TEST(UpdateAccount, ThisProduct)
{
    const auto product = Update::ThisProduct();
    EXPECT_EQ(product.name, u"Sonarklink");
    EXPECT_EQ(product.version, CVersion(SONARK_VERSION_MAJOR, SONARK_VERSION_MINOR, SONARK_VERSION_PATCH,
                                        SONARK_VERSION_TWEAK));
}

}  // namespace
