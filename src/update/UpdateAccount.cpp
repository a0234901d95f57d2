/*
 * Builds the update account from the settings store and produces texts about it. ParseServerText
 * checks the server setting and splits it into host and port. ReadUpdateAccount combines that with
 * the user, password, CA file and TLS mode, and drops the password when KeepsSecrets refuses. The
 * text functions format messages that name the server or the settings file.
 */
#include "update/UpdateAccount.h"

#include <charconv>

#include "base/Places.h"
#include "base/SettingsStore.h"
#include "base/NoCase.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace Update {
namespace {

bool IsHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool IsV6Char(char c)
{
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

std::string Utf8Setting(const ISettingsStore& settings, std::string_view name)
{
    const auto value = settings.ReadString(name);
    return value ? Text::ToUtf8(*value) : std::string();
}

}  // namespace

std::optional<SServerAddress> ParseServerText(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (Text::StartsWithNoCase(text, "ftp://")) text.remove_prefix(6);
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    SServerAddress out;
    std::string_view portText;
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        // close < 3 requires at least two characters between the brackets, so "[:]" is refused and
        // "[::]" passes.
        if (close == std::string_view::npos || close < 3) return std::nullopt;
        for (const char c : text.substr(1, close - 1))
            if (!IsV6Char(c)) return std::nullopt;
        // The host keeps its brackets, and InsecureServerText shows it with them.
        out.host = std::string(text.substr(0, close + 1));
        text.remove_prefix(close + 1);
        if (!text.empty()) {
            if (text.front() != ':') return std::nullopt;
            portText = text.substr(1);
            if (portText.empty()) return std::nullopt;
        }
    } else {
        const std::size_t colon = text.find(':');
        const std::string_view host = text.substr(0, colon);
        if (host.empty() || host.size() > 253) return std::nullopt;
        for (const char c : host)
            if (!IsHostChar(c)) return std::nullopt;
        out.host = std::string(host);
        if (colon != std::string_view::npos) {
            portText = text.substr(colon + 1);
            if (portText.empty()) return std::nullopt;
        }
    }
    if (!portText.empty()) {
        int port = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars rejects signs and blanks, and the end test rejects trailing text such as
        // "21a"; only 1 to 65535 is a port. Without a port text, out.port keeps its default.
        if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return std::nullopt;
        out.port = port;
    }
    return out;
}

SUpdateAccount ReadUpdateAccount(const ISettingsStore& settings)
{
    SUpdateAccount account;
    // A server setting that cannot be parsed leaves host and port at their defaults rather than
    // failing the whole read.
    if (const auto address = ParseServerText(Utf8Setting(settings, kSettingServer))) {
        account.host = address->host;
        account.port = address->port;
    }
    account.user = Utf8Setting(settings, kSettingUser);
    account.password = Utf8Setting(settings, kSettingPassword);
    account.caFile = Utf8Setting(settings, kSettingCaFile);
    // Plain FTP is allowed only when the TLS setting is "try", in any case; a missing setting
    // gives false.
    account.plainAllowed = Text::EqualsNoCase(settings.ReadString(kSettingTls).value_or(u""), u"try");
    if (!account.password.empty() && !KeepsSecrets(settings)) {
        account.password.clear();
        account.passwordWithheld = true;
    }
    return account;
}

std::u16string WithheldPasswordText()
{
    const std::u16string file = Text::FromUtf8(Places::SettingsFile().string());
    return Text::Format(Strings::Load(StringId::passwordWithheld), {file, file});
}

std::u16string InsecureServerText(const SUpdateAccount& account)
{
    const std::u16string server = Text::FromUtf8(account.host + ":" + std::to_string(account.port));
    return Text::Format(Strings::Load(StringId::serverWithoutTls),
                        {server, Text::FromUtf8(Places::SettingsFile().string())});
}

SProductInfo ThisProduct()
{
    return SProductInfo{u"Sonarklink", CVersion(SONARK_VERSION_MAJOR, SONARK_VERSION_MINOR, SONARK_VERSION_PATCH,
                                                SONARK_VERSION_TWEAK)};
}

}  // namespace Update
