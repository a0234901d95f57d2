#pragma once
// Where the desktop program finds itself and its read-only data. The data
// folder is found relative to the executable (<prefix>/bin/sonarklink ->
// <prefix>/share/sonarklink), so a build tree (<build>/bin,
// <build>/share/sonarklink) runs as installed. The writable places are the
// core's (base/Places.h).

#include <QString>

/// The running program's file (absolute path).
QString ProgramFile();
/// The folder of the running program.
QString ProgramFolder();
/// <program folder>/../share/sonarklink: language packs, sounds, manual.
QString ReadOnlyDataFolder();
