/*
 * Starts the installer as a detached process with its own folder as working directory; on failure
 * QProcess's error text goes into `error`.
 */
#include "gui/dialogs/update/InstallerStart.h"

#include <QProcess>

bool StartInstallerDetached(const std::filesystem::path& installer, QString& error)
{
    QProcess process;
    process.setProgram(QString::fromStdString(installer.string()));
    process.setWorkingDirectory(QString::fromStdString(installer.parent_path().string()));
    if (process.startDetached()) return true;
    error = process.errorString();
    return false;
}
