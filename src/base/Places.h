#pragma once
// Where the program keeps its files at run time, after the XDG base
// directory rules: every front end (program, command line, tests) asks here.

#include <filesystem>

namespace Places {

/// The program's writable data folder and default working folder:
/// $SONARKLINK_DATA_DIR when set, else $XDG_DATA_HOME/Sonarklink
/// (default ~/.local/share/Sonarklink). Not created here.
std::filesystem::path DataFolder();
/// DataFolder()/ConvCurves: the local curve library.
std::filesystem::path CurveFolder();
/// $XDG_CONFIG_HOME/Zelvar/Sonarklink.conf (default ~/.config/...).
std::filesystem::path SettingsFile();

}  // namespace Places
