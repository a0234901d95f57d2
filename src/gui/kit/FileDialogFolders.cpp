/*
 * Chooses the folder a file dialog starts in and remembers the folder the user picked, one
 * settings value per kind of file. StartFolder gathers the remembered folder, the project file and
 * the home folder, then lets ChooseStartFolder test them against the disk. Run shows the dialog
 * and passes the chosen file to Remember.
 */
#include "gui/kit/FileDialogFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "base/SettingsStore.h"
#include "data/SonarkDoc.h"
#include "gui/paint/QtText.h"

QString ChooseStartFolder(const SStartFolderFacts& facts, const std::function<bool(const QString&)>& isFolder)
{
    const auto usable = [&isFolder](const QString& folder) {
        // Empty, relative and non-folder paths are all passed over.
        return !folder.isEmpty() && QDir::isAbsolutePath(folder) && isFolder(folder);
    };
    // cleanPath normalises the path first, so "/a/b/../c/" is tried as "/a/c".
    if (const QString last = QDir::cleanPath(facts.remembered); usable(last)) return last;
    if (!facts.projectFile.isEmpty()) {
        // A project at "/p/x.snk" offers "/p".
        if (const QString folder = QFileInfo(QDir::cleanPath(facts.projectFile)).path(); usable(folder)) return folder;
    }
    // The home folder is returned without any check.
    return facts.home;
}

std::string_view FolderSetting(NFolderKind kind)
{
    switch (kind) {
    case NFolderKind::projects: return "LastProjectFolder";
    case NFolderKind::exports: return "LastExportFolder";
    case NFolderKind::curves: break;
    }
    return "LastCurveFolder";
}

CFileDialogFolders::CFileDialogFolders(ISettingsStore& settings, const CSonarkDoc& doc)
    : settings_(&settings), doc_(&doc)
{
}

QString CFileDialogFolders::StartFolder(NFolderKind kind) const
{
    SStartFolderFacts facts;
    // A missing setting gives an empty folder, which ChooseStartFolder passes over.
    if (settings_) facts.remembered = ToQString(settings_->ReadString(FolderSetting(kind)).value_or(u""));
    if (doc_) facts.projectFile = ToQString(doc_->GetPath());
    facts.home = QDir::homePath();
    // The real test asks the disk whether the path is an existing folder.
    return ChooseStartFolder(facts, [](const QString& folder) { return QFileInfo(folder).isDir(); });
}

void CFileDialogFolders::Remember(NFolderKind kind, const QString& chosenFile)
{
    // A default-constructed object has no settings, so it remembers nothing. An empty file name is
    // ignored too.
    if (!settings_ || chosenFile.isEmpty()) return;
    // absolutePath stores the folder as an absolute path, even when the chosen name is relative.
    settings_->WriteString(FolderSetting(kind), FromQString(QFileInfo(chosenFile).absolutePath()));
}

std::optional<QString> CFileDialogFolders::Run(QFileDialog& dialog, NFolderKind kind)
{
    // On Cancel or an empty selection, nothing is remembered.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    Remember(kind, chosen);
    return chosen;
}
