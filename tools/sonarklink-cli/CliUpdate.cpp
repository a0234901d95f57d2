// check-updates, download-update: the program and firmware checks and the
// installer download of the update subsystem, for scripts. The server and
// account come from the settings file ([Settings] UpdateServer, UpdateUser,
// UpdatePassword, UpdateCaFile, UpdateTls) or from --server/--user with the
// password in $SONARKLINK_FTP_PASSWORD. The password is never printed, goes
// only inside TLS unless UpdateTls=try, and one in a settings file that
// others can read is not used.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "CliCommands.h"
#include "CliSettings.h"
#include "base/Places.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/InstrumentFirmwareCheck.h"
#include "update/InstallerDownload.h"
#include "update/ProgramCheck.h"
#include "update/UpdateNames.h"

namespace cli {
namespace {

// The help text of check-updates, handed to the command list in AddUpdateCommands together with
// its options.
const char* const kCheckUpdatesUsage =
    "Usage: sonarklink-cli [--port N] [--device PATH] check-updates [--firmware]\n"
    "                      [--server ftp://host[:port]/ --user U]\n"
    "Looks on the update server for an installer newer than this program, or with\n"
    "--firmware for firmware and OS packages newer than the connected instrument's.\n"
    "  --firmware     check the connected instrument (searched as for identify)\n"
    "  --server URL   the update server; default: UpdateServer in the [Settings]\n"
    "                 group of $XDG_CONFIG_HOME/Zelvar/Sonarklink.conf\n"
    "  --user U       the account's user name; default: UpdateUser of the settings\n"
    "  The password is taken from $SONARKLINK_FTP_PASSWORD; without --server, else\n"
    "  from UpdatePassword of the settings, but only while the settings file is\n"
    "  readable by you alone (chmod 600). It is never shown, and it is sent only\n"
    "  inside explicit TLS unless UpdateTls=try in the settings allows plain FTP.\n"
    "  --json         the outcome as JSON: product, installed, newer, serverVersion,\n"
    "                 installer; with --firmware instrument, typeCode, components\n"
    "Exit status: 0 checked (newer version or not), 1 server not reached,\n"
    "2 wrong usage or no server set, 3 no instrument found, 4 port not opened.\n";

const char* const kDownloadUpdateUsage =
    "Usage: sonarklink-cli download-update -o DIR\n"
    "                      [--server ftp://host[:port]/ --user U]\n"
    "Downloads the newest installer newer than this program into DIR and checks it\n"
    "against the SHA-256 published beside it (<name>.sha256). Nothing is run.\n"
    "  -o, --output DIR  where the installer is saved\n"
    "  --server, --user  as for check-updates; the password as there\n"
    "  --json            the outcome as JSON: newer, file, verified\n"
    "Exit status: 0 saved and verified, or no newer installer; 1 server or transfer\n"
    "failed, folder not writable, or the installer is NOT verified (it is kept, but\n"
    "must not be run); 2 wrong usage or no server set.\n";

// The options of both commands. firmware is read only by check-updates, and output only by
// download-update.
struct SOptions {
    bool firmware = false;
    std::optional<std::string> server;
    std::optional<std::string> user;
    std::optional<std::string> output;
};

// An absent option leaves its field empty, which ResolveAccount reads as "keep the settings" and
// RunDownloadUpdate as missing.
SOptions OptionsFrom(const CArgs& args)
{
    return SOptions{args.Has("--firmware"), args.Value("--server"), args.Value("--user"), args.Value("--output")};
}

// A result line, for people only: with --json the document says it.
void Out(const std::u16string& text)
{
    // Lines go to standard output only without --json; the JSON document given to Finish carries
    // the same outcome.
    if (!OutputMode().json) PrintOut(Text::ToUtf8(text) + "\n");
}

// A string-table text with "\r\n" line breaks as plain lines without the blanks around them.
std::u16string Lines(const std::u16string& text)
{
    // For example, u"  New version \r\n  found  " becomes u"New version\nfound": line breaks are
    // unified first, then each line loses its spaces at both ends.
    const std::u16string plain = Text::ReplaceAll(text, u"\r\n", u"\n");
    std::u16string out;
    std::size_t start = 0;
    for (;;) {
        // find gives npos on the last line, and min turns that into the text's end, which is also
        // what ends the loop.
        const std::size_t end = std::min(plain.find(u'\n', start), plain.size());
        std::u16string_view line = std::u16string_view(plain).substr(start, end - start);
        while (!line.empty() && line.front() == u' ') line.remove_prefix(1);
        while (!line.empty() && line.back() == u' ') line.remove_suffix(1);
        out += line;
        if (end == plain.size()) return out;
        out += u'\n';
        start = end + 1;
    }
}

std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

// The account: the settings, or --server/--user with the password from the environment.
std::optional<Update::SUpdateAccount> ResolveAccount(const SOptions& o, const ISettingsStore& settings,
                                                     const std::string& command, int& status)
{
    Update::SUpdateAccount account = Update::ReadUpdateAccount(settings);
    // --server replaces host and port; the user from the settings stays unless --user is given
    // too.
    if (o.server) {
        const auto address = Update::ParseServerText(*o.server);
        if (!address) {
            status = UsageError(command, "--server needs ftp://host[:port]/");
            return std::nullopt;
        }
        account.host = address->host;
        account.port = address->port;
        account.password.clear();  // the configured password is for the configured server only
        account.passwordWithheld = false;
    }
    if (o.user) account.user = *o.user;
    // The environment password wins over the settings and lifts passwordWithheld. An empty
    // variable counts as unset.
    if (const char* password = std::getenv("SONARKLINK_FTP_PASSWORD"); password && *password) {
        account.password = password;
        account.passwordWithheld = false;
    }
    // Someone may have read it: the owner is told to fix the mode.
    if (account.passwordWithheld) Warn(Update::WithheldPasswordText());
    // Checked last, so a server given only by --server or only by the settings both pass. On
    // failure, status gets UsageError's code and the caller returns it.
    if (!account.HasServer()) {
        status = UsageError(command, "no update server: give --server or set UpdateServer in " + Places::SettingsFile().string());
        return std::nullopt;
    }
    return account;
}

// Searches the newest installer; on no answer or nothing newer it tells the
// user and sets `exit`, returning no search.
std::optional<Update::SInstallerSearch> SearchNewer(Update::CUpdateConnection& connection,
                                                    const Update::SProductInfo& product, int& exit)
{
    // With the connection's own error showing turned off, a failure is reported here once, through
    // Fail with GetError.
    connection.SetShowErrors(false);
    Update::SInstallerSearch search = Update::SearchInstaller(connection, product.version);
    // An unreached server gives exitFailed. A server that answers with nothing newer gives exitOk
    // with a note, so a script sees being up to date as success.
    if (!search.reached) {
        Fail(connection.GetError());
        exit = exitFailed;
        return std::nullopt;
    }
    if (!search.newest) {
        Out(Lines(Text::Format(Strings::Load(StringId::noUpdateAvailable), {product.name})));
        exit = exitOk;
        return std::nullopt;
    }
    return search;
}

// Compares ThisProduct's version with the server's newest installer. The JSON carries the same
// keys whether or not one was found.
int CheckProgram(const Update::SUpdateAccount& account)
{
    const Update::SProductInfo product = Update::ThisProduct();
    Update::CUpdateConnection connection(account, product.name);
    int exit = exitOk;
    const auto search = SearchNewer(connection, product, exit);
    // The report starts as newer=false with null serverVersion and installer, which is exactly
    // what an empty search returns, together with the exit status SearchNewer set.
    ordered_json report = {{"product", Utf8(product.name)}, {"installed", Utf8(product.version.ToString(4))}};
    report["newer"] = search.has_value();
    report["serverVersion"] = nullptr;
    report["installer"] = nullptr;
    if (!search) return Finish(exit, std::move(report));
    Out(Lines(Text::Format(Strings::Load(StringId::newerVersionFound),
                           {product.name, search->newest->version.ToString(4), product.version.ToString(4)})));
    Out(u"Installer: " + search->newest->name + u" (" + Text::FromUtf8(std::to_string(search->newest->size)) +
        u" bytes)");
    report["serverVersion"] = Utf8(search->newest->version.ToString(4));
    report["installer"] = {{"name", Utf8(search->newest->name)}, {"size", search->newest->size}};
    return Finish(exitOk, std::move(report));
}

// A zero version from the firmware check is printed as nothing newer on the server.
std::u16string VersionOrNone(CVersion v) { return v.IsZero() ? u"none newer" : v.ToString(4); }

int CheckFirmware(const SGlobalOptions& global, const Update::SUpdateAccount& account, ISettingsStore& settings)
{
    std::optional<Update::SFirmwareTarget> target;
    {
        // The instrument context lives only inside this block; only the target read from it is
        // kept for the server check.
        CCliContext context(global);
        if (!context.Connect()) return Finish(context.NotConnectedExit());
        target = context.Run(context.Flows().ReadFirmwareTarget());
    }
    if (!target) {
        Fail(std::string("The instrument did not answer."));
        return Finish(exitNoInstrument);
    }
    Update::SFirmwareFound found;
    Update::SFirmwareReports reports;
    // found keeps what the found callback last delivered. If it never fires, its versions stay as
    // SFirmwareFound default-constructs them, and they print as none newer.
    reports.found = [&found](Update::SFirmwareFound f) { found = f; };
    reports.advise = [](const std::u16string& text) { Warn(text); };
    Out(u"Instrument: " + target->deviceName + u" (type code " + target->typeCode + u")");
    const Update::NFirmwareCheck outcome = Update::RunFirmwareCheck(account, *target, settings, reports);
    // Any outcome but reached fails. insecure gets InsecureServerText for the account, and every
    // other outcome gets the generic connect failure.
    if (outcome != Update::NFirmwareCheck::reached) {
        Fail(outcome == Update::NFirmwareCheck::insecure ? Update::InsecureServerText(account)
                                                         : Strings::Load(StringId::ftpConnectFailed));
        return Finish(exitFailed);
    }
    ordered_json components = ordered_json::array();
    for (const auto& component : target->components) {
        // Only firmware and OS components are listed. Other kinds in the target are skipped in
        // both the lines and the JSON.
        if (component.kind != Update::componentFirmware && component.kind != Update::componentOs) continue;
        const bool isFirmware = component.kind == Update::componentFirmware;
        const CVersion server = isFirmware ? found.firmware : found.os;
        Out(std::u16string(isFirmware ? u"Firmware" : u"OS") + u" installed: " + component.version.ToString(4) +
            u", on the server: " + VersionOrNone(server));
        // newer is null when the server version is zero, else the server's version string.
        components.push_back({{"kind", isFirmware ? "firmware" : "os"},
                              {"installed", Utf8(component.version.ToString(4))},
                              {"newer", server.IsZero() ? ordered_json(nullptr) : ordered_json(Utf8(server.ToString(4)))}});
    }
    return Finish(exitOk, {{"instrument", Utf8(target->deviceName)},
                           {"typeCode", Utf8(target->typeCode)},
                           {"components", std::move(components)}});
}

// Progress on standard error: on a terminal one line redrawn, else only
// where it ends.
Update::SDownloadCallbacks ProgressOnStandardError(std::u16string& lastText)
{
    Update::SDownloadCallbacks callbacks;
    // Without a terminal on standard error, or in quiet output mode, only the 100% line is
    // written, as a note.
    const bool terminal = ::isatty(STDERR_FILENO) != 0 && !OutputMode().quiet;
    // The callbacks hold lastText by reference, so it must outlive the download. Download keeps it
    // on its stack until DownloadInstaller returns.
    callbacks.text = [&lastText](const std::u16string& text) { lastText = text; };
    callbacks.percent = [&lastText, terminal](int percent) {
        const std::string line = std::to_string(percent) + "%  " + Text::ToUtf8(lastText);
        if (terminal) {
            // \r returns to the line start, and \033[K clears what a longer earlier line left. At
            // 100% the line is ended with a newline.
            std::fprintf(stderr, "\r%s\033[K%s", line.c_str(), percent == 100 ? "\n" : "");
            std::fflush(stderr);
        } else if (percent == 100) {
            Note(line);
        }
    };
    return callbacks;
}

// Searches, downloads and maps each download status to a message, a JSON report and an exit
// status.
int Download(const SOptions& o, const Update::SUpdateAccount& account)
{
    // output is set and non-empty here, because RunDownloadUpdate checks it before calling.
    const std::filesystem::path folder = *o.output;
    const Update::SProductInfo product = Update::ThisProduct();
    Update::CUpdateConnection connection(account, product.name);
    int exit = exitOk;
    const auto found = SearchNewer(connection, product, exit);
    // No newer installer, or no server reached: the same report with newer false, and the exit
    // status from SearchNewer.
    if (!found) return Finish(exit, {{"newer", false}, {"file", nullptr}, {"verified", false}});
    const Update::SInstallerSearch& search = *found;
    Note(Text::Format(Strings::Load(StringId::downloadingFile), {search.newest->name}));
    std::u16string lastText;
    const Update::SDownloadResult result =
        Update::DownloadInstaller(connection, *search.newest, folder, ProgressOnStandardError(lastText));
    const std::u16string path = Text::FromUtf8(result.path.string());
    const std::u16string checksumName = search.newest->name + u".sha256";
    // verified starts false and is set only in the verified case, so an unverified file that was
    // saved reports false.
    ordered_json report = {{"newer", true}, {"file", result.path.string()}, {"verified", false}};
    switch (result.status) {
    case Update::NDownloadStatus::verified:
        Out(u"Saved and verified: " + path);
        report["verified"] = true;
        return Finish(exitOk, std::move(report));
    case Update::NDownloadStatus::notVerified:
        Out(u"Saved but NOT verified: " + path);
        // The notVerified texts tell a missing checksum file apart from a mismatching one; both
        // end with exitFailed.
        Fail(result.checksum == Update::NChecksumState::missing
                 ? u"The server publishes no checksum (" + checksumName + u") for it. Do not run it."
                 : u"Its SHA-256 does not match " + checksumName + u" on the server. Do not run it.");
        return Finish(exitFailed, std::move(report));
    case Update::NDownloadStatus::notWritable:
        Fail(u"Cannot write to " + Text::FromUtf8(folder.string()) + u".");
        return Finish(exitFailed);
    // Cancelled and failed downloads share the generic failure below, which uses the transfer's
    // own error text when it has one.
    case Update::NDownloadStatus::cancelled:
    case Update::NDownloadStatus::failed:
        break;
    }
    Fail(result.error.empty() ? Strings::Load(StringId::ftpConnectFailed) : result.error);
    return Finish(exitFailed);
}

int RunCheckUpdates(const CArgs& args, const SGlobalOptions& global)
{
    // Extra arguments end the command with the status RefuseArguments gives.
    if (const auto refused = RefuseArguments(args, "check-updates")) return *refused;
    const SOptions o = OptionsFrom(args);
    // The settings stay open past ResolveAccount, because CheckFirmware hands them on to
    // RunFirmwareCheck.
    const std::unique_ptr<ISettingsStore> settings = OpenSettings();
    int status = exitOk;
    const auto account = ResolveAccount(o, *settings, "check-updates", status);
    if (!account) return status;
    // --firmware picks the instrument check; otherwise only the program's own version is checked,
    // and no instrument is opened.
    return o.firmware ? CheckFirmware(global, *account, *settings) : CheckProgram(*account);
}

int RunDownloadUpdate(const CArgs& args, const SGlobalOptions& global)
{
    if (const auto refused = RefuseArguments(args, "download-update")) return *refused;
    // The global instrument options are refused: --port or --device given to download-update is a
    // usage error.
    if (global.port != 0 || !global.device.empty())
        return UsageError("download-update", "the program's installer needs no instrument");
    const SOptions o = OptionsFrom(args);
    // -o is checked before the settings are read, so a missing folder fails without contacting the
    // server.
    if (!o.output || o.output->empty()) return UsageError("download-update", "-o DIR is needed");
    const std::unique_ptr<ISettingsStore> settings = OpenSettings();
    int status = exitOk;
    const auto account = ResolveAccount(o, *settings, "download-update", status);
    if (!account) return status;
    return Download(o, *account);
}

}  // namespace

void AddUpdateCommands(std::vector<SCommand>& list)
{
    // server and user are shared by both commands; --output also takes the short spelling -o.
    const SOptionSpec server{"--server", true, ""};
    const SOptionSpec user{"--user", true, ""};
    // Each entry gives the name, a one-line summary, the help text, the accepted options and the
    // handler.
    list.push_back({"check-updates", "look for a newer program or firmware on the update server",
                    kCheckUpdatesUsage, {{"--firmware", false, ""}, server, user}, RunCheckUpdates});
    list.push_back({"download-update", "download and verify the newest program installer",
                    kDownloadUpdateUsage, {{"--output", true, "-o"}, server, user}, RunDownloadUpdate});
}

}  // namespace cli
