#include "CliPaths.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/Text.h"

namespace cli {
namespace {

std::filesystem::path Home()
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
}

std::filesystem::path XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    // XDG base directories must be absolute; a relative value is ignored.
    if (value && *value == '/') return value;
    return Home() / fallback;
}

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string Unquote(const std::string& s)
{
    return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

}  // namespace

std::filesystem::path DataFolder()
{
    const char* own = std::getenv("SONARKLINK_DATA_DIR");
    if (own && *own) return own;
    return XdgFolder("XDG_DATA_HOME", ".local/share") / "Sonarklink";
}

std::filesystem::path CurveFolder()
{
    return DataFolder() / "ConvCurves";
}

std::filesystem::path SettingsFile()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config") / "Zelvar" / "Sonarklink.conf";
}

std::vector<StreamIO::SPortEntry> ReadConfiguredPorts(const std::filesystem::path& settingsFile)
{
    std::vector<StreamIO::SPortEntry> entries;
    std::ifstream in(settingsFile);
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            inGroup = line == "[SerialPorts]";
            continue;
        }
        const auto eq = line.find('=');
        if (!inGroup || eq == std::string::npos) continue;
        const std::string text = Trim(line.substr(0, eq)) + "=" + Unquote(Trim(line.substr(eq + 1)));
        if (const auto entry = StreamIO::ParsePortMapping(Text::FromUtf8(text))) entries.push_back(*entry);
    }
    return entries;
}

}  // namespace cli
