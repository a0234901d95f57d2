/*
 * Finds help files in the working folder, then the data folder. Reads page addresses and the
 * upgrade tool's path from settings, with fallbacks.
 */
#include "gui/shell/HelpFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "base/SettingsStore.h"
#include "gui/paint/QtText.h"

namespace {

const QString kDefaultUpgradeTool = QStringLiteral("zvupgrade");

QString Setting(const ISettingsStore& settings, std::string_view name)
{
    const std::optional<std::u16string> value = settings.ReadString(name);
    // A missing setting gives an empty string; trimming makes a setting of only spaces count as
    // empty too.
    return value ? ToQString(*value).trimmed() : QString();
}

}  // namespace

QString ReadOnlyDataFolder()
{
    // For example, the program folder "/opt/x/bin" gives "/opt/x/share/sonarklink".
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/sonarklink"));
}

QString FindHelpFile(const QString& workingFolder, const QString& dataFolder, const QString& name)
{
    for (const QString& folder : {workingFolder, dataFolder}) {
        // An empty folder is skipped rather than read as the current directory.
        if (folder.isEmpty()) continue;
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

QUrl PageAddress(const ISettingsStore& settings, std::string_view name, int defaultTextId)
{
    // The address goes to the desktop's opener: a setting may name a page,
    // never a file or a program to run.
    const QUrl chosen(Setting(settings, name), QUrl::StrictMode);
    const bool web = chosen.isValid() && (chosen.scheme() == QLatin1String("https") ||
                                          chosen.scheme() == QLatin1String("http"));
    // An empty or non-web setting has no http or https scheme, so the string table's default is
    // used.
    return web ? chosen : QUrl(LoadString(defaultTextId));
}

QString UpgradeToolPath(const ISettingsStore& settings, const QString& programFolder)
{
    QString tool = Setting(settings, kUpgradeToolSetting);
    // Only a named tool is refused here; with no setting, the default below is still used.
    if (!tool.isEmpty() && settings.OthersCanChange()) return {};
    if (tool.isEmpty()) tool = kDefaultUpgradeTool;
    // An absolute setting is kept; a relative one counts from programFolder. For example,
    // "/opt/x/bin" with "zvupgrade" gives "/opt/x/bin/zvupgrade".
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(tool));
}
