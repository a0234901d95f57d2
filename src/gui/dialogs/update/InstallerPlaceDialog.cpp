/*
 * Asks where to save the installer through a save dialog that opens in the user's download folder,
 * or the home folder when Qt reports none, with the installer's name filled in.
 */
#include "gui/dialogs/update/InstallerPlaceDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

QString DownloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

}  // namespace

std::optional<std::filesystem::path> AskInstallerPlace(QWidget* parent, const QString& installerName)
{
    QFileDialog dialog(parent, LoadString(StringId::saveInstallerAs), DownloadFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("exe"));
    dialog.setNameFilter(LoadString(StringId::installerFilter));
    dialog.selectFile(installerName);
    // A cancelled dialog and an accepted one with no selected file both give nullopt; otherwise
    // the first selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}
