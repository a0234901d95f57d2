#pragma once
// Where the update server is and how to log in: settings of the
// deployment, never built in. An empty host means no update check runs.

#include <optional>
#include <string>
#include <string_view>

#include "base/Version.h"

class ISettingsStore;

namespace Update {

/// Names of the settings values the update check reads and writes.
inline constexpr std::string_view kSettingServer = "UpdateServer";       // "host", "host:port" or "ftp://host[:port]/"
inline constexpr std::string_view kSettingUser = "UpdateUser";
inline constexpr std::string_view kSettingPassword = "UpdatePassword";
inline constexpr std::string_view kSettingCaFile = "UpdateCaFile";       // PEM file of extra trusted CAs (optional)
inline constexpr std::string_view kSettingFailCount = "FwUpdateFailCount";
inline constexpr std::string_view kSettingFailCountMax = "FwUpdateFailCountMax";

struct SUpdateAccount {
    std::string host;        // name or address; "[...]" for IPv6; empty: no check
    int port = 21;
    std::string user;
    std::string password;    // never logged, shown or put into a URL
    std::string caFile;      // empty: the system's trusted CAs only

    bool HasServer() const { return !host.empty(); }
};

struct SServerAddress {
    std::string host;
    int port = 21;
};

/// Reads "host", "host:port", "[v6]:port" or "ftp://host[:port]/". Text
/// with a user part, a path, another scheme or characters that do not
/// belong in a host name gives nullopt, so that nothing but a host and a
/// port ever reaches a URL.
std::optional<SServerAddress> ParseServerText(std::string_view text);

/// The account from the settings; an unreadable server text gives no host.
SUpdateAccount ReadUpdateAccount(const ISettingsStore& settings);

/// The program as the update server knows it.
struct SProductInfo {
    std::u16string name;   // the folder name of its installers
    CVersion version;
};

/// This program: "Sonarklink" with the version it was built as.
SProductInfo ThisProduct();

}  // namespace Update
