#pragma once
// The command line's view of the user's settings file
// ($XDG_CONFIG_HOME/Zelvar/Sonarklink.conf): read through the same store as
// the desktop program, never written. What a command changes there (the
// firmware check's failure counter) lasts as long as the process.

#include <memory>

#include "base/SettingsStore.h"

namespace cli {

/// The settings file as it is now; changes stay in memory.
std::unique_ptr<ISettingsStore> OpenSettings();

}  // namespace cli
