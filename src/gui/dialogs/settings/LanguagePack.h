#pragma once
// Language packs: Sonarklink_<lang>.qm files in the read-only data folder,
// id-based Qt translation files looked up by string id, carrying their
// version information as reserved messages (FileVersionInfo.h). A pack is
// used and listed only when the major and minor parts of its version equal
// the program's.

#include <QString>

#include <vector>

#include "gui/kit/FileVersionInfo.h"

/// True when `path` names a language pack: it holds ".qm" after its second
/// character (case-sensitive, so "x.QM" is no pack and means the built-in
/// language).
bool NamesLanguagePack(const QString& path);

/// The pattern of pack files: string 161 with ".qm" for ".dll"
/// ("Sonarklink_*.qm").
QString LanguagePackPattern();

struct SLanguagePack {
    QString path;  ///< absolute
    CFileVersionInfo info;
};

/// The packs in `folder` that match the pattern, can be read and whose
/// version matches `program`'s, in file-name order.
std::vector<SLanguagePack> FindLanguagePacks(const QString& folder, const CFileVersionInfo& program);
