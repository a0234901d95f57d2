#pragma once
// Where the desktop program finds itself and its language packs. Read-only
// data is found relative to the executable (<prefix>/bin/sonarklink ->
// <prefix>/share/sonarklink), so a build tree (<build>/bin,
// <build>/share/sonarklink) runs as installed. The writable places are the
// core's (base/Places.h).

#include <QString>

/// The running program's file (absolute path): "LanguageFile" names it for
/// the built-in language.
QString ProgramFile();
/// <program folder>/../share/sonarklink, where the language packs are.
QString LanguagePackFolder();
