#include "gui/shell/UpgradeToolSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSettings>

#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// The file may hold the update password: a new one is its owner's only
// (QSettings keeps the mode of a file it rewrites).
void CreatePrivateFile(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace

bool WriteUpgradeToolSettings(const std::filesystem::path& settingsFile, const QString& workingFolder)
{
    CreatePrivateFile(settingsFile);
    QSettings settings(QString::fromStdString(settingsFile.string()), QSettings::IniFormat);
    settings.beginGroup(QString::fromLatin1(kUpgradeToolGroup));
    settings.setValue(QStringLiteral("Pfad"), workingFolder);
    settings.setValue(QStringLiteral("LanguageFile"),
                      workingFolder + QLatin1Char('/') + LoadString(StringId::upgradeToolFile));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}
