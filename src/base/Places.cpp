/*
 * Resolves the program's data and settings paths from environment variables, falling back to
 * folders under the home directory.
 */
#include "base/Places.h"

#include <cstdlib>

namespace Places {
namespace {

std::filesystem::path Home()
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the current folder.
    return home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
}

std::filesystem::path XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    // XDG base directories must be absolute; a relative value is ignored.
    if (value && *value == '/') return value;
    return Home() / fallback;
}

}  // namespace

std::filesystem::path DataFolder()
{
    const char* own = std::getenv("SONARKLINK_DATA_DIR");
    // Any non-empty value is used as given, even a relative one.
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

}  // namespace Places
