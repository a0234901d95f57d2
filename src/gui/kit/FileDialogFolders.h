#pragma once
// Where the file dialogs start, and the folders they remember. Three kinds
// of files keep a folder each in the settings, so that it outlasts the
// program: projects (open, add, save), exports (text, pictures, the PDF
// report) and curve files. A dialog starts in its kind's last folder, else
// in the open project's folder, else in the user's home folder; a folder
// that is gone (or a relative path written by hand) is passed over, and no
// dialog starts in the process's working folder. The choice is the pure
// ChooseStartFolder; CFileDialogFolders reads the settings and the disk
// around it. User-interface thread.

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

class CSonarkDoc;
class ISettingsStore;
class QFileDialog;

enum class NFolderKind { projects, exports, curves };

/// What decides a dialog's first folder.
struct SStartFolderFacts {
    QString remembered;   ///< the kind's last folder; empty when there is none
    QString projectFile;  ///< the open project's file; empty while it has none
    QString home;         ///< the user's home folder
};

/// The first of `remembered` and the project file's folder that is an
/// absolute path and a folder by `isFolder`; else `home`.
QString ChooseStartFolder(const SStartFolderFacts& facts, const std::function<bool(const QString&)>& isFolder);

/// The settings value (group "Settings") that holds `kind`'s last folder.
std::string_view FolderSetting(NFolderKind kind);

class CFileDialogFolders {
public:
    /// Nothing remembered and no project: every dialog starts at home.
    CFileDialogFolders() = default;
    /// `settings` and `doc` must outlive every copy.
    CFileDialogFolders(ISettingsStore& settings, const CSonarkDoc& doc);

    /// Where a dialog for `kind` starts now.
    QString StartFolder(NFolderKind kind) const;
    /// Keeps the folder of `chosenFile` (a file the user chose in a dialog)
    /// as `kind`'s folder.
    void Remember(NFolderKind kind, const QString& chosenFile);
    /// Runs `dialog` modally; the first chosen file, its folder remembered
    /// for `kind`, or nullopt when it was cancelled. The caller opens the
    /// dialog in StartFolder(kind) before it selects a file name.
    std::optional<QString> Run(QFileDialog& dialog, NFolderKind kind);

private:
    ISettingsStore* settings_ = nullptr;
    const CSonarkDoc* doc_ = nullptr;
};
