/*
 * Finds the language packs in a folder and tells whether a path names one. FindLanguagePacks lists
 * the readable files that match LanguagePackPattern, in name order. It reads each file's version
 * information and keeps only the files whose version matches the program's.
 */
#include "gui/dialogs/settings/LanguagePack.h"

#include <QDir>

#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

bool NamesLanguagePack(const QString& path)
{
    // ".qm" at position 0 or 1 does not count, and the match is case-sensitive.
    return path.indexOf(QLatin1String(".qm")) >= 2;
}

QString LanguagePackPattern()
{
    QString pattern = LoadString(StringId::languageLibraryPattern);
    pattern.replace(QLatin1String(".dll"), QLatin1String(".qm"));
    return pattern;
}

std::vector<SLanguagePack> FindLanguagePacks(const QString& folder, const CFileVersionInfo& program)
{
    std::vector<SLanguagePack> packs;
    const QDir dir(folder);
    // The pattern is matched case-sensitively, as the language file's test is.
    const QStringList names = dir.entryList({LanguagePackPattern()}, QDir::Files | QDir::Readable | QDir::CaseSensitive,
                                            QDir::Name);
    for (const QString& name : names) {
        SLanguagePack pack{dir.absoluteFilePath(name), {}};
        // A file that cannot be read, or whose version does not match, is left out without any
        // message.
        if (pack.info.Read(pack.path) && VersionsMatch(pack.info, program)) packs.push_back(std::move(pack));
    }
    return packs;
}
