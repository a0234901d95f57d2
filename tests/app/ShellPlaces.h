#pragma once
// A fresh home for the shell's tests: XDG_CONFIG_HOME and XDG_DATA_HOME
// point into a temporary folder (SONARKLINK_DATA_DIR is unset) for the
// lifetime of the object, so settings are created as on a first start.
// Set up before any settings store is made.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/EnvScope.h"
#include "support/TempDir.h"

namespace shelltest {

/// Sets (or, with nullopt, unsets) an environment variable; restores it.
using ScopedEnv = testsupport::EnvScope;

class ShellPlaces {
public:
    const std::filesystem::path& Root() const { return dir_.Path(); }
    std::filesystem::path ConfigHome() const { return dir_.Path() / "config"; }
    std::filesystem::path DataHome() const { return dir_.Path() / "data"; }
    std::filesystem::path SettingsFile() const { return ConfigHome() / "Zelvar" / "Sonarklink.conf"; }

private:
    testsupport::TempDir dir_;
    ScopedEnv config_{"XDG_CONFIG_HOME", (dir_.Path() / "config").string()};
    ScopedEnv data_{"XDG_DATA_HOME", (dir_.Path() / "data").string()};
    ScopedEnv own_{"SONARKLINK_DATA_DIR", std::nullopt};
};

}  // namespace shelltest
