// check-updates, download-update: the program and firmware checks and the
// installer download of the update subsystem, for scripts. The server and
// account come from the settings file ([Settings] UpdateServer, UpdateUser,
// UpdatePassword, UpdateCaFile) or from --server/--user with the password in
// $SONARKLINK_FTP_PASSWORD. The password is never printed.
#include "CliUpdate.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "device/SonarkLabDevice.h"
#include "resources/StringTable.h"
#include "streamio/FileException.h"
#include "streamio/PortTable.h"
#include "streamio/Rs232Stream.h"
#include "update/FirmwareCheck.h"
#include "update/InstallerDownload.h"
#include "update/ProgramCheck.h"
#include "update/UpdateNames.h"

namespace cli {

const char* const kCheckUpdatesUsage =
    "Usage: sonarklink-cli check-updates [--firmware] [--server ftp://host[:port]/ --user U]\n"
    "                                    [--device PATH | --port N]\n"
    "Looks on the update server for an installer newer than this program, or with\n"
    "--firmware for firmware and OS packages newer than the connected instrument's.\n"
    "  --firmware     check the instrument (found on --device PATH or port --port N)\n"
    "  --server URL   the update server; default: UpdateServer in the [Settings] group\n"
    "                 of $XDG_CONFIG_HOME/Zelvar/Sonarklink.conf\n"
    "  --user U       the account's user name; default: UpdateUser of the settings\n"
    "  The password is taken from $SONARKLINK_FTP_PASSWORD; without --server, else\n"
    "  from UpdatePassword of the settings. It is never shown.\n"
    "Exit status: 0 checked (newer version or not), 1 server not reached,\n"
    "2 wrong usage or no server set, 3 no instrument.\n";

const char* const kDownloadUpdateUsage =
    "Usage: sonarklink-cli download-update -o DIR [--server ftp://host[:port]/ --user U]\n"
    "Downloads the newest installer newer than this program into DIR and checks it\n"
    "against the SHA-256 published beside it (<name>.sha256). Nothing is run.\n"
    "  -o, --output DIR  where the installer is saved\n"
    "  --server, --user  as for check-updates; the password as there\n"
    "Exit status: 0 saved and verified, or no newer installer; 1 server or transfer\n"
    "failed, folder not writable, or the installer is NOT verified (it is kept, but\n"
    "must not be run); 2 wrong usage or no server set.\n";

namespace {

enum NExitStatus : int { statusOk = 0, statusFailed = 1, statusUsage = 2, statusNoInstrument = 3 };

constexpr int kTextNoUpdate = 22007;
constexpr int kTextFound = 22009;
constexpr int kTextDownloading = 22010;
constexpr int kDevicePortNumber = 256;  // the port number --device is entered under

struct SOptions {
    bool help = false;
    bool firmware = false;
    std::optional<std::string> server;
    std::optional<std::string> user;
    std::optional<std::string> output;
    std::optional<std::string> device;
    std::optional<std::string> port;
};

int Usage(const char* command, const std::string& message)
{
    std::fprintf(stderr, "sonarklink-cli %s: %s\nTry 'sonarklink-cli %s --help'.\n", command, message.c_str(), command);
    return statusUsage;
}

void Out(const std::u16string& text) { std::fputs((Text::ToUtf8(text) + "\n").c_str(), stdout); }
void Err(const std::u16string& text) { std::fputs((Text::ToUtf8(text) + "\n").c_str(), stderr); }

// A string-table text with "\r\n" line breaks as plain lines without the blanks around them.
std::u16string Lines(const std::u16string& text)
{
    const std::u16string plain = Text::ReplaceAll(text, u"\r\n", u"\n");
    std::u16string out;
    std::size_t start = 0;
    for (;;) {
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

bool Refuse(std::string& error, std::string message)
{
    error = std::move(message);
    return false;
}

// Options "--name value", "--name=value", "-o value"; false with a message otherwise.
bool ParseOptions(const std::vector<std::string>& args, bool download, SOptions& o, std::string& error)
{
    const std::map<std::string, std::optional<std::string>*> valued = {
        {"--server", &o.server}, {"--user", &o.user}, {"--device", &o.device}, {"--port", &o.port},
        {"--output", &o.output}, {"-o", &o.output}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if ((name == "--help" || name == "-h") && !value) {
            o.help = true;
        } else if (name == "--firmware" && !download && !value) {
            o.firmware = true;
        } else if (const auto it = valued.find(name); it != valued.end()) {
            if ((name == "-o" || name == "--output") && !download) return Refuse(error, "unknown option " + name);
            if (!value) {
                if (i + 1 >= args.size()) return Refuse(error, name + " needs a value");
                value = args[++i];
            }
            *it->second = *value;
        } else {
            return Refuse(error, (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + name);
        }
    }
    return true;
}

std::filesystem::path SettingsFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = (config && *config == '/') ? std::filesystem::path(config)
                                       : std::filesystem::path(home && *home ? home : ".") / ".config";
    return base / "Zelvar" / "Sonarklink.conf";
}

// A value as the settings file holds it: plain, or quoted with backslash escapes.
std::string IniValue(std::string value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 2 < value.size()) {
            c = value[++i];
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        out.push_back(c);
    }
    return out;
}

// The [Settings] group of the settings file, read once; changes stay in memory.
void LoadSettings(const std::filesystem::path& file, CMemorySettingsStore& settings)
{
    std::ifstream in(file);
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == ';' || line[first] == '#') continue;
        line.erase(0, first);
        if (line.front() == '[') {
            inGroup = line == "[Settings]";
            continue;
        }
        const auto eq = line.find('=');
        if (!inGroup || eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        const auto valueStart = line.find_first_not_of(" \t", eq + 1);
        settings.WriteString(key, Text::FromUtf8(IniValue(valueStart == std::string::npos ? "" : line.substr(valueStart))));
    }
}

// The account: the settings, or --server/--user with the password from the environment.
std::optional<Update::SUpdateAccount> ResolveAccount(const SOptions& o, const ISettingsStore& settings,
                                                     const char* command, int& status)
{
    Update::SUpdateAccount account = Update::ReadUpdateAccount(settings);
    if (o.server) {
        const auto address = Update::ParseServerText(*o.server);
        if (!address) {
            status = Usage(command, "--server needs ftp://host[:port]/");
            return std::nullopt;
        }
        account.host = address->host;
        account.port = address->port;
        account.password.clear();  // the configured password is for the configured server only
    }
    if (o.user) account.user = *o.user;
    if (const char* password = std::getenv("SONARKLINK_FTP_PASSWORD")) account.password = password;
    if (!account.HasServer()) {
        status = Usage(command, "no update server: give --server or set UpdateServer in " + SettingsFilePath().string());
        return std::nullopt;
    }
    return account;
}

int CheckProgram(const Update::SUpdateAccount& account)
{
    const Update::SProductInfo product = Update::ThisProduct();
    Update::CUpdateConnection connection(account, product.name);
    connection.SetShowErrors(false);
    const Update::SInstallerSearch search = Update::SearchInstaller(connection, product.version);
    if (!search.reached) {
        Err(connection.GetError());
        return statusFailed;
    }
    if (!search.newest) {
        Out(Lines(Text::Format(Strings::Load(kTextNoUpdate), {product.name})));
        return statusOk;
    }
    Out(Lines(Text::Format(Strings::Load(kTextFound),
                           {product.name, search.newest->version.ToString(4), product.version.ToString(4)})));
    Out(u"Installer: " + search.newest->name + u" (" + Text::FromUtf8(std::to_string(search.newest->size)) +
        u" bytes)");
    return statusOk;
}

// The instrument on --device PATH or port --port N, identified.
std::unique_ptr<Device::CSonarkLabDevice> ConnectInstrument(const SOptions& o, int& status)
{
    int port = 0;
    if (o.device) {
        auto table = std::make_shared<StreamIO::CPortTable>();
        table->SetEntry(kDevicePortNumber, Text::FromUtf8(*o.device));
        StreamIO::SetPortTable(table);
        port = kDevicePortNumber;
    } else if (o.port) {
        char* end = nullptr;
        const long n = std::strtol(o.port->c_str(), &end, 10);
        if (o.port->empty() || *end != '\0' || n < 1 || n > StreamIO::kMaxPortNumber) {
            status = Usage("check-updates", "--port needs a port number from 1 to 256");
            return nullptr;
        }
        port = static_cast<int>(n);
    } else {
        status = Usage("check-updates", "--firmware needs the instrument: --device PATH or --port N");
        return nullptr;
    }
    auto lab = std::make_unique<Device::CSonarkLabDevice>();
    try {
        std::unique_ptr<StreamIO::CIoStream> stream = std::make_unique<StreamIO::CRs232Stream>(
            port, StreamIO::ioRead | StreamIO::ioWrite, lab->GetSerialSettings());
        if (lab->Attach(stream, Device::portSerial)) return lab;
    } catch (const StreamIO::CFileException&) {
    }
    Err(u"No instrument on " + (o.device ? Text::FromUtf8(*o.device) : u"COM" + Text::FromUtf8(*o.port)) + u".");
    status = statusNoInstrument;
    return nullptr;
}

std::u16string VersionOrNone(CVersion v) { return v.IsZero() ? u"none newer" : v.ToString(4); }

int CheckFirmware(const SOptions& o, const Update::SUpdateAccount& account, CMemorySettingsStore& settings)
{
    int status = statusOk;
    auto lab = ConnectInstrument(o, status);
    if (!lab) return status;
    const auto target = Update::ReadFirmwareTarget(*lab);
    lab.reset();
    StreamIO::SetPortTable(nullptr);
    if (!target) {
        Err(u"The instrument did not answer.");
        return statusNoInstrument;
    }
    Update::SFirmwareFound found;
    Update::SFirmwareReports reports;
    reports.found = [&found](Update::SFirmwareFound f) { found = f; };
    reports.advise = [](const std::u16string& text) { Err(text); };
    Out(u"Instrument: " + target->deviceName + u" (type code " + target->typeCode + u")");
    if (Update::RunFirmwareCheck(account, *target, settings, reports) != Update::NFirmwareCheck::reached) {
        Err(Strings::Load(25003));
        return statusFailed;
    }
    for (const auto& component : target->components) {
        if (component.kind != Update::componentFirmware && component.kind != Update::componentOs) continue;
        const bool isFirmware = component.kind == Update::componentFirmware;
        Out(std::u16string(isFirmware ? u"Firmware" : u"OS") + u" installed: " + component.version.ToString(4) +
            u", on the server: " + VersionOrNone(isFirmware ? found.firmware : found.os));
    }
    return statusOk;
}

// Progress on standard error: one line per percent, or one updated line on a terminal.
Update::SDownloadCallbacks ProgressOnStandardError(std::u16string& lastText)
{
    Update::SDownloadCallbacks callbacks;
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    callbacks.text = [&lastText](const std::u16string& text) { lastText = text; };
    callbacks.percent = [&lastText, terminal](int percent) {
        const std::string line = std::to_string(percent) + "%  " + Text::ToUtf8(lastText);
        std::fprintf(stderr, terminal ? "\r%s\033[K" : "%s\n", line.c_str());
        if (terminal && percent == 100) std::fputc('\n', stderr);
    };
    return callbacks;
}

int Download(const SOptions& o, const Update::SUpdateAccount& account)
{
    const std::filesystem::path folder = *o.output;
    const Update::SProductInfo product = Update::ThisProduct();
    Update::CUpdateConnection connection(account, product.name);
    connection.SetShowErrors(false);
    const Update::SInstallerSearch search = Update::SearchInstaller(connection, product.version);
    if (!search.reached) {
        Err(connection.GetError());
        return statusFailed;
    }
    if (!search.newest) {
        Out(Lines(Text::Format(Strings::Load(kTextNoUpdate), {product.name})));
        return statusOk;
    }
    Err(Text::Format(Strings::Load(kTextDownloading), {search.newest->name}));
    std::u16string lastText;
    const Update::SDownloadResult result =
        Update::DownloadInstaller(connection, *search.newest, folder, ProgressOnStandardError(lastText));
    const std::u16string path = Text::FromUtf8(result.path.string());
    const std::u16string checksumName = search.newest->name + u".sha256";
    switch (result.status) {
    case Update::NDownloadStatus::verified:
        Out(u"Saved and verified: " + path);
        return statusOk;
    case Update::NDownloadStatus::notVerified:
        Out(u"Saved but NOT verified: " + path);
        Err(result.checksum == Update::NChecksumState::missing
                ? u"The server publishes no checksum (" + checksumName + u") for it. Do not run it."
                : u"Its SHA-256 does not match " + checksumName + u" on the server. Do not run it.");
        return statusFailed;
    case Update::NDownloadStatus::notWritable:
        Err(u"Cannot write to " + Text::FromUtf8(folder.string()) + u".");
        return statusFailed;
    case Update::NDownloadStatus::cancelled:
    case Update::NDownloadStatus::failed:
        break;
    }
    Err(result.error.empty() ? Strings::Load(25003) : result.error);
    return statusFailed;
}

}  // namespace

int RunCheckUpdates(const std::vector<std::string>& args)
{
    SOptions o;
    std::string error;
    if (!ParseOptions(args, false, o, error)) return Usage("check-updates", error);
    if (o.help) {
        std::fputs(kCheckUpdatesUsage, stdout);
        return statusOk;
    }
    CMemorySettingsStore settings;
    LoadSettings(SettingsFilePath(), settings);
    int status = statusOk;
    const auto account = ResolveAccount(o, settings, "check-updates", status);
    if (!account) return status;
    return o.firmware ? CheckFirmware(o, *account, settings) : CheckProgram(*account);
}

int RunDownloadUpdate(const std::vector<std::string>& args)
{
    SOptions o;
    std::string error;
    if (!ParseOptions(args, true, o, error)) return Usage("download-update", error);
    if (o.help) {
        std::fputs(kDownloadUpdateUsage, stdout);
        return statusOk;
    }
    if (!o.output || o.output->empty()) return Usage("download-update", "-o DIR is needed");
    if (o.device || o.port) return Usage("download-update", "no instrument is needed for the program's installer");
    CMemorySettingsStore settings;
    LoadSettings(SettingsFilePath(), settings);
    int status = statusOk;
    const auto account = ResolveAccount(o, settings, "download-update", status);
    if (!account) return status;
    return Download(o, *account);
}

}  // namespace cli
