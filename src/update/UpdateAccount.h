#pragma once
// Where the update server is and how to log in: settings of the
// deployment, never built in. An empty host means no update check runs.
//
// A password travels only inside explicit TLS; a user who sets
// UpdateTls=try lets it go in plain FTP to a server that offers no TLS.
// A password in a settings file that other users can read is not taken:
// someone may have read it already.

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
inline constexpr std::string_view kSettingTls = "UpdateTls";             // "try": plain FTP when the server has no TLS
inline constexpr std::string_view kSettingFailCount = "FwUpdateFailCount";
inline constexpr std::string_view kSettingFailCountMax = "FwUpdateFailCountMax";

struct SUpdateAccount {
    std::string host;        // name or address; "[...]" for IPv6; empty: no check
    int port = 21;
    std::string user;
    std::string password;    // never logged, shown or put into a URL
    std::string caFile;      // empty: the system's trusted CAs only
    bool plainAllowed = false;      // UpdateTls=try: the password may go in plain FTP
    bool passwordWithheld = false;  // the settings held a password that was not taken

    bool HasServer() const { return !host.empty(); }
    /// A password is sent only inside explicit TLS, unless the user allowed
    /// plain FTP; without a password TLS is used when the server offers it.
    bool RequiresTls() const { return !password.empty() && !plainAllowed; }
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
/// When others can read the settings, a password found there is left out
/// and `passwordWithheld` is set, so that the user can be told why.
SUpdateAccount ReadUpdateAccount(const ISettingsStore& settings);

/// Why a password of the settings was not used (the settings file's path in
/// it, with what to do).
std::u16string WithheldPasswordText();
/// A server that offers no TLS while the password needs it: what happened
/// and how the user may allow plain FTP.
std::u16string InsecureServerText(const SUpdateAccount& account);

/// The program as the update server knows it.
struct SProductInfo {
    std::u16string name;   // the folder name of its installers
    CVersion version;
};

/// This program: "Sonarklink" with the version it was built as.
SProductInfo ThisProduct();

}  // namespace Update
