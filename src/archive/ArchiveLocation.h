#pragma once
// Where the measurement archive lives: an SQLite file (by default
// archive.sqlite in the program's data folder) or a PostgreSQL server
// named by a URL ("postgresql://host[:port]/db"). The setting ArchiveUrl
// holds either; the command line's --archive overrides it.
//
// Secrets: a password written into the URL is taken out of it at once and
// kept apart; every text that shows a location shows it without the
// password. A password in a settings file that others can read or change is
// not used (the user is told why). libpq's own password sources (the
// password file, PGPASSWORD) are honoured. Whenever a password may be sent
// the connection asks for TLS with the server's certificate checked
// against its name (sslmode=verify-full), unless ArchiveTls=try, which keeps
// what the URL says (libpq's default tries TLS first).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/ArchiveDb.h"

class ISettingsStore;

namespace Archive {

/// Names of the settings values.
inline constexpr std::string_view kSettingUrl = "ArchiveUrl";
inline constexpr std::string_view kSettingTls = "ArchiveTls";  // "try": no TLS demanded
inline constexpr std::string_view kSettingAddDownloads = "ArchiveDownloads";  // 1: every download is archived

struct SArchiveLocation {
    NEngine engine = NEngine::sqlite;
    std::filesystem::path file;  // SQLite
    std::string url;             // PostgreSQL, without its password
    std::string password;        // from the URL; never shown, logged or put back into a URL
    std::string sslPassword;     // the client key's, from the URL; kept as the password is
    bool tlsTry = false;         // ArchiveTls=try
    bool passwordWithheld = false;  // the settings held a password that was not taken

    /// The file's path, or the URL without its password.
    std::string Shown() const;
};

/// archive.sqlite in the program's data folder.
std::filesystem::path DefaultArchiveFile();

/// Reads a location as the setting and --archive give it: empty for the
/// default file; "postgresql://..." or "postgres://..." for a server;
/// "sqlite:PATH", "sqlite:///PATH" or a path for a file ("~/" is the home
/// folder). Nothing for a server URL that cannot be read; `error` then says
/// why, without the password.
std::optional<SArchiveLocation> ParseArchiveLocation(std::string_view text, std::string& error);

/// The location of the settings (ArchiveUrl, ArchiveTls). When others can
/// read or change the settings a password in the URL is left out and
/// `passwordWithheld` is set. A URL that cannot be read gives nothing, with
/// `error`.
std::optional<SArchiveLocation> ArchiveLocationFromSettings(const ISettingsStore& settings, std::string& error);

/// Whether every download is to be added to the archive (ArchiveDownloads=1).
bool ArchiveDownloadsOn(const ISettingsStore& settings);

/// `url` with the password of its user part taken out (for showing any URL).
std::string WithoutPassword(std::string_view url);

/// The connection parameters libpq gets for `location`: the URL without its
/// password, then the password, the TLS demand and the time limits, each
/// overriding what the URL says.
std::vector<std::pair<std::string, std::string>> PostgresParameters(const SArchiveLocation& location);

/// Whether libpq may send a password for `location`: the URL has one, or
/// PGPASSWORD is set, or the password file (PGPASSFILE or ~/.pgpass, used
/// by libpq only when no one else may read it) has a line that matches the
/// server, port, database and user.
bool PasswordMayBeSent(const SArchiveLocation& location);

/// Text with every occurrence of `secret` replaced by "***" (for texts that
/// come from a library that may have seen the secret).
std::string WithoutSecret(std::string text, std::string_view secret);

}  // namespace Archive
