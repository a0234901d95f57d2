/*
 * Reads the archive's location text as an SQLite file or a PostgreSQL URL, and prepares what libpq
 * gets for a URL. SplitPassword takes passwords out of the user part and the query. ServerFields
 * runs the rest through libpq's own parser and adds environment and built-in defaults to learn the
 * host, port, database and user. PasswordMayBeSent matches those against the password file, and
 * when a password may go out PostgresParameters demands verified TLS. ArchiveLocationFromSettings
 * adds the TLS setting and drops secrets that KeepsSecrets refuses.
 */
#include "archive/ArchiveLocation.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "base/Places.h"
#include "base/SettingsStore.h"
#include "base/NoCase.h"
#include "base/Text.h"

namespace Archive {
namespace {

// What a secret becomes in shown text; its length also tells WithoutSecret where to search on
// after a replacement.
constexpr std::string_view kHidden = "***";
constexpr int kConnectSeconds = 10;

bool IsServerUrl(std::string_view text)
{
    return Text::StartsWithNoCase(text, "postgresql://") || Text::StartsWithNoCase(text, "postgres://");
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' followed by two hex digits becomes that byte, so "p%40ss" gives "p@ss"; a '%' without two
// hex digits after it, as in "%zz" or a trailing "%4", is kept as written, and '+' stays '+'.
std::string PercentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A server URL taken apart where the password can sit: in the user part
// ("user:password@") and as a query parameter ("password=...").
struct SUrlParts {
    std::string withoutPassword;
    std::string password;     // decoded
    std::string sslPassword;  // the client key's, decoded
};

SUrlParts SplitPassword(std::string_view url)
{
    SUrlParts parts;
    const std::size_t schemeEnd = url.find("://");
    // Without "://" there is no authority to search, so the text stays whole and no password is
    // taken.
    if (schemeEnd == std::string_view::npos) {
        parts.withoutPassword = std::string(url);
        return parts;
    }
    const std::size_t authority = schemeEnd + 3;
    const std::size_t authorityEnd = std::min(url.find_first_of("/?", authority), url.size());
    std::string_view host = url.substr(authority, authorityEnd - authority);
    std::string out(url.substr(0, authority));
    // The last '@' ends the user part: a password may hold '@' unescaped.
    const std::size_t at = host.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view user = host.substr(0, at);
        // The first ':' splits user from password; a user part without one is kept whole and gives
        // no password.
        const std::size_t colon = user.find(':');
        if (colon != std::string_view::npos) {
            parts.password = PercentDecoded(user.substr(colon + 1));
            out += user.substr(0, colon);
        } else {
            out += user;
        }
        out += '@';
        host.remove_prefix(at + 1);
    }
    out += host;
    std::string_view rest = url.substr(authorityEnd);
    const std::size_t query = rest.find('?');
    out += rest.substr(0, query);
    if (query != std::string_view::npos) {
        std::string_view params = rest.substr(query + 1);
        std::string kept;
        while (!params.empty()) {
            const std::size_t amp = params.find('&');
            const std::string_view param = params.substr(0, amp);
            params = amp == std::string_view::npos ? std::string_view() : params.substr(amp + 1);
            // Secret parameters are matched without regard to case and never copied into the kept
            // query.
            if (Text::StartsWithNoCase(param, "password=")) {
                parts.password = PercentDecoded(param.substr(9));
                continue;
            }
            if (Text::StartsWithNoCase(param, "sslpassword=")) {
                parts.sslPassword = PercentDecoded(param.substr(12));
                continue;
            }
            // Empty parameters, as from "&&" or a trailing '&', are dropped; the rest keep their
            // order, and with none left the '?' goes too.
            if (param.empty()) continue;
            kept += kept.empty() ? "" : "&";
            kept += param;
        }
        if (!kept.empty()) out += "?" + kept;
    }
    parts.withoutPassword = out;
    return parts;
}

std::string EnvText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string OsUserName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
    return EnvText("USER");
}

std::filesystem::path HomeFolder()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return EnvText("HOME");
}

// What libpq makes of the URL, with its defaults from the environment: the
// fields a password file line is matched against.
struct SServerFields {
    std::vector<std::string> hosts;
    std::vector<std::string> ports;
    std::string database;
    std::string user;
    std::string passfile;
    std::string service;  // a service file's entry may hold a password too
};

// Appends each comma-separated piece, empty ones included: "a,,b" gives "a", "", "b", and an empty
// text gives one empty piece, so the lists built from it are never empty.
void SplitList(const std::string& text, std::vector<std::string>& out)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// Nothing when libpq cannot parse the text; its error message is freed and not passed on, so no
// part of the URL reaches the caller through it.
std::optional<SServerFields> ServerFields(const std::string& url)
{
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(PQconninfoParse(url.c_str(), &error),
                                                                          PQconninfoFree);
    if (error != nullptr) PQfreemem(error);
    if (!options) return std::nullopt;
    std::string host, port, hostaddr;
    SServerFields fields;
    for (const PQconninfoOption* o = options.get(); o->keyword != nullptr; ++o) {
        const std::string_view key = o->keyword;
        const std::string value = o->val ? o->val : "";
        if (key == "host") host = value;
        else if (key == "port") port = value;
        else if (key == "dbname") fields.database = value;
        else if (key == "user") fields.user = value;
        else if (key == "passfile") fields.passfile = value;
        else if (key == "hostaddr") hostaddr = value;
        else if (key == "service") fields.service = value;
    }
    // Each field the URL leaves out falls back to its PG environment variable; the user then falls
    // back to the OS user, the database to the user, and the password file to ~/.pgpass.
    if (host.empty()) host = EnvText("PGHOST");
    // libpq matches the password file on the address when no name is given.
    if (host.empty()) host = hostaddr.empty() ? EnvText("PGHOSTADDR") : hostaddr;
    if (fields.service.empty()) fields.service = EnvText("PGSERVICE");
    if (port.empty()) port = EnvText("PGPORT");
    if (fields.user.empty()) fields.user = EnvText("PGUSER");
    if (fields.user.empty()) fields.user = OsUserName();
    if (fields.database.empty()) fields.database = EnvText("PGDATABASE");
    if (fields.database.empty()) fields.database = fields.user;
    if (fields.passfile.empty()) fields.passfile = EnvText("PGPASSFILE");
    if (fields.passfile.empty()) fields.passfile = (HomeFolder() / ".pgpass").string();
    SplitList(host, fields.hosts);
    // With no port anywhere 5432 is used. For hosts "a,b" and port "6000" the lists are [a, b] and
    // [6000]; PassFileMatches then gives b the last port, 6000.
    SplitList(port.empty() ? std::string("5432") : port, fields.ports);
    // A socket folder, or no host at all, is "localhost" to the password file.
    for (std::string& h : fields.hosts)
        if (h.empty() || h.front() == '/') h = "localhost";
    for (std::string& p : fields.ports)
        if (p.empty()) p = "5432";
    return fields;
}

// One field of a password file line, with its backslash escapes undone;
// `line` moves past it and its colon.
std::string NextPassField(std::string_view& line)
{
    std::string field;
    std::size_t i = 0;
    for (; i < line.size() && line[i] != ':'; ++i) {
        // A backslash makes the next character literal, so "\:" puts a colon into the field; a
        // backslash at the end of the line is kept itself.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        field += line[i];
    }
    line.remove_prefix(std::min(i + 1, line.size()));
    return field;
}

bool FieldMatches(const std::string& pattern, const std::string& value)
{
    return pattern == "*" || pattern == value;
}

bool PassFileMatches(const SServerFields& fields)
{
    struct stat st{};
    if (::stat(fields.passfile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // libpq ignores a password file that others may read or write.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) return false;
    std::ifstream in(fields.passfile);
    if (!in) return false;
    std::string text;
    while (std::getline(in, text)) {
        std::string_view line = text;
        // A carriage return from CRLF line ends is dropped; blank lines and lines starting with
        // '#' are skipped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string host = NextPassField(line);
        const std::string port = NextPassField(line);
        const std::string database = NextPassField(line);
        // Only the four fields compared are read; the password after them is never read here.
        const std::string user = NextPassField(line);
        if (!FieldMatches(database, fields.database) || !FieldMatches(user, fields.user)) continue;
        // Each host is tried with its own port, or with the last port when fewer ports than hosts
        // were given.
        for (std::size_t k = 0; k < fields.hosts.size(); ++k) {
            const std::string& p = fields.ports[std::min(k, fields.ports.size() - 1)];
            if (FieldMatches(host, fields.hosts[k]) && FieldMatches(port, p)) return true;
        }
    }
    return false;
}

}  // namespace

std::string SArchiveLocation::Shown() const
{
    return engine == NEngine::sqlite ? file.string() : url;
}

std::filesystem::path DefaultArchiveFile()
{
    return Places::DataFolder() / "archive.sqlite";
}

std::optional<SArchiveLocation> ParseArchiveLocation(std::string_view given, std::string& error)
{
    const std::string_view text = Trimmed(given);
    SArchiveLocation location;
    if (text.empty()) {
        location.file = DefaultArchiveFile();
        return location;
    }
    if (IsServerUrl(text)) {
        SUrlParts parts = SplitPassword(text);
        // A server URL is accepted only if libpq can parse it; the error repeats only the
        // password-free form.
        if (!ServerFields(parts.withoutPassword)) {
            error = "not a PostgreSQL URL: " + parts.withoutPassword;
            return std::nullopt;
        }
        location.engine = NEngine::postgresql;
        location.url = std::move(parts.withoutPassword);
        location.password = std::move(parts.password);
        location.sslPassword = std::move(parts.sslPassword);
        return location;
    }
    std::string_view path = text;
    if (Text::StartsWithNoCase(path, "sqlite://")) path.remove_prefix(9);
    else if (Text::StartsWithNoCase(path, "sqlite:")) path.remove_prefix(7);
    if (path.empty()) {
        location.file = DefaultArchiveFile();
        return location;
    }
    if (path.find("://") != std::string_view::npos || path.find("password=") != std::string_view::npos) {
        // Another scheme, or connection words that are no URL: never taken
        // for a file name, and not repeated (they may hold a password).
        error = "neither a postgresql:// URL nor the path of an archive file";
        return std::nullopt;
    }
    // Only "~" and "~/..." name the home folder; "~name" stays a relative path. Normalising then
    // folds "~/a/../b.sqlite" to b.sqlite in the home folder.
    if (path == "~" || path.starts_with("~/"))
        location.file = HomeFolder() / std::string(path.substr(std::min<std::size_t>(path.size(), 2)));
    else
        location.file = std::string(path);
    location.file = location.file.lexically_normal();
    return location;
}

std::optional<SArchiveLocation> ArchiveLocationFromSettings(const ISettingsStore& settings, std::string& error)
{
    const std::string url = Text::ToUtf8(settings.ReadString(kSettingUrl).value_or(u""));
    auto location = ParseArchiveLocation(url, error);
    if (!location) return std::nullopt;
    // Only "try", in any case, sets tlsTry; a missing or other value leaves TLS demanded whenever
    // a password may be sent.
    location->tlsTry = Text::EqualsNoCase(settings.ReadString(kSettingTls).value_or(u""), u"try");
    // The location is still used, only without its secrets; passwordWithheld lets the caller tell
    // the user why.
    if ((!location->password.empty() || !location->sslPassword.empty()) && !KeepsSecrets(settings)) {
        location->password.clear();
        location->sslPassword.clear();
        location->passwordWithheld = true;
    }
    return location;
}

bool ArchiveDownloadsOn(const ISettingsStore& settings)
{
    return settings.ReadInt(kSettingAddDownloads).value_or(0) == 1;
}

std::string WithoutPassword(std::string_view url)
{
    return SplitPassword(url).withoutPassword;
}

bool PasswordMayBeSent(const SArchiveLocation& location)
{
    // A URL password or a non-empty PGPASSWORD settles it without parsing the URL.
    if (!location.password.empty() || !EnvText("PGPASSWORD").empty()) return true;
    const auto fields = ServerFields(location.url);
    // A URL libpq cannot read is refused before any password goes out.
    return fields && (!fields->service.empty() || PassFileMatches(*fields));
}

std::vector<std::pair<std::string, std::string>> PostgresParameters(const SArchiveLocation& location)
{
    std::vector<std::pair<std::string, std::string>> params;
    // The URL comes first; the entries after it are the ones meant to take precedence over what it
    // says.
    params.emplace_back("dbname", location.url);
    if (!location.password.empty()) params.emplace_back("password", location.password);
    if (!location.sslPassword.empty()) params.emplace_back("sslpassword", location.sslPassword);
    // With no password possible no sslmode is added, and the URL's own setting or libpq's default
    // applies.
    if (!location.tlsTry && PasswordMayBeSent(location)) params.emplace_back("sslmode", "verify-full");
    params.emplace_back("connect_timeout", std::to_string(kConnectSeconds));
    // A link that dies while a statement waits is noticed within a minute,
    // unless the URL says how itself.
    if (location.url.find("keepalives") == std::string::npos) {
        params.emplace_back("keepalives", "1");
        params.emplace_back("keepalives_idle", "30");
        params.emplace_back("keepalives_interval", "10");
        params.emplace_back("keepalives_count", "3");
    }
    params.emplace_back("application_name", "Sonarklink");
    params.emplace_back("client_encoding", "UTF8");
    return params;
}

// An empty secret changes nothing. The search goes on past each inserted "***": with secret "ab",
// "xabyab" becomes "x***y***".
std::string WithoutSecret(std::string text, std::string_view secret)
{
    if (secret.empty()) return text;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kHidden.size()))
        text.replace(at, secret.size(), kHidden);
    return text;
}

}  // namespace Archive
