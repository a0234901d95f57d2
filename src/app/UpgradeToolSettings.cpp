/*
 * Writes the working folder and a language-file path under "Pfad" and "LanguageFile" in the
 * upgrade tool's own settings file, then reads both back to decide whether they were stored.
 */
#include "app/UpgradeToolSettings.h"

#include "app/QtText.h"
#include "base/Places.h"
#include "base/ui/QtSettingsStore.h"

std::filesystem::path UpgradeToolSettingsFile()
{
    return Places::SettingsFile().parent_path() / "ZvUpgrade.conf";
}

bool WriteUpgradeToolSettings(const QString& workingFolder)
{
    CQtSettingsStore store(UpgradeToolSettingsFile());
    const std::u16string folder = FromQString(workingFolder);
    const std::u16string language = FromQString(workingFolder + QLatin1Char('/') + LoadString(163));
    store.WriteString("Pfad", folder);
    store.WriteString("LanguageFile", language);
    // Success is judged only by this read-back, so a store that silently drops a write yields
    // false.
    return store.ReadString("Pfad") == folder && store.ReadString("LanguageFile") == language;
}
