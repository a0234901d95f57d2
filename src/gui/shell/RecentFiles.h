#pragma once
// CRecentFiles: the projects the user opened or saved last, newest first,
// at most kMaxRecentFiles, kept in the settings ("RecentFile1" ...). The
// list logic is pure (AddRecentFile) so tests call it without settings.

#include <QString>
#include <QStringList>

class ISettingsStore;

/// `list` with `path` in front; an equal entry is moved rather than
/// repeated, and the list is cut to kMaxRecentFiles.
QStringList AddRecentFile(QStringList list, const QString& path);

/// The menu text of entry `index` (0-based): "&1 <path>", ampersands in
/// the path doubled and a long path shortened in its middle.
QString RecentFileLabel(int index, const QString& path);

class CRecentFiles {
public:
    /// Reads the list from `settings`, which must outlive this object.
    explicit CRecentFiles(ISettingsStore& settings);

    const QStringList& Files() const { return files_; }
    /// Puts `path` in front and writes the list.
    void Add(const QString& path);
    /// Takes `path` out (a file that is gone) and writes the list.
    void Remove(const QString& path);

private:
    void Write() const;

    ISettingsStore& settings_;
    QStringList files_;
};
