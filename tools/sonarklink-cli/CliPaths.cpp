/*
 * Reads the settings file as INI text. ReadIniGroup collects one group's key=value pairs, trimmed
 * and with quoted values unescaped, and ReadConfiguredPorts turns the [SerialPorts] pairs into
 * port entries.
 */
#include "CliPaths.h"

#include <fstream>
#include <string>

#include "base/Text.h"

namespace cli {
namespace {

std::string Trim(const std::string& s)
{
    // CR counts as blank, so lines with CR LF endings trim cleanly; an all-blank line gives an
    // empty string.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A value as the settings file holds it: plain, or quoted with backslash escapes.
std::string IniValue(const std::string& value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        char c = value[i];
        // A backslash just before the closing quote is kept as it is. "a\tb" in quotes gives a, a
        // tab and b, and any other escaped character stands for itself, so \" gives a quote.
        if (c == '\\' && i + 2 < value.size()) {
            c = value[++i];
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ReadIniGroup(const std::filesystem::path& file,
                                                              const std::string& group)
{
    std::vector<std::pair<std::string, std::string>> values;
    std::ifstream in(file);
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            // Each header line decides whether the lines after it belong to the group. Lines
            // before any header and lines without '=' are never taken, and a group that appears
            // twice is read both times.
            inGroup = line == "[" + group + "]";
            continue;
        }
        const auto eq = line.find('=');
        if (inGroup && eq != std::string::npos)
            values.emplace_back(Trim(line.substr(0, eq)), IniValue(Trim(line.substr(eq + 1))));
    }
    return values;
}

std::vector<StreamIO::SPortEntry> ReadConfiguredPorts(const std::filesystem::path& settingsFile)
{
    std::vector<StreamIO::SPortEntry> entries;
    for (const auto& [key, value] : ReadIniGroup(settingsFile, "SerialPorts"))
        if (const auto entry = StreamIO::ParsePortMapping(Text::FromUtf8(key + "=" + value))) entries.push_back(*entry);
    return entries;
}

}  // namespace cli
