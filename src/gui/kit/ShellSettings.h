#pragma once
// CShellSettings: the shell's values in the settings group "Settings" -
// "LanguageFile", "DataFolder", "DTFormat", "Pfad" - read at start-up and
// created with their defaults when missing, held in memory, and written
// when the settings dialog changes them. User-interface thread.

#include <QString>

#include <vector>

class ISettingsStore;

/// Defaults of a first start.
struct SShellDefaults {
    /// "LanguageFile": the program's own path means the built-in language.
    QString programFile;
    /// "Pfad": the working folder, created when it becomes the value.
    QString workingFolder;
};

/// What is wrong with a working folder.
enum class NFolderProblem {
    none,
    wrong,     ///< cannot be read, or is no folder: message 1002
    readOnly,  ///< exists, but the user may not write into it: message 1003
};

/// Checks the working folder as the upgrade tool will use it. A text of
/// three characters ending in ":\" (a drive root of settings written on
/// Windows) is accepted unread.
NFolderProblem CheckWorkingFolder(const QString& folder);
/// The message of a problem: 1002, 1003, or 0 for none.
int FolderProblemText(NFolderProblem problem);

class CShellSettings {
public:
    explicit CShellSettings(ISettingsStore& store);

    /// Reads the four values in their order; each missing one gets its
    /// default, which is kept in memory and written. Then checks the working
    /// folder. Returns the messages to show, in order: 1000 (a value could
    /// not be written; once), 1002 or 1003 (the working folder).
    std::vector<int> Load(const SShellDefaults& defaults);

    const QString& LanguageFile() const { return languageFile_; }
    const QString& DataFolder() const { return dataFolder_; }
    int DateTimeFormat() const { return dateTimeFormat_; }
    const QString& WorkingFolder() const { return workingFolder_; }

    /// Stores the value in memory and in the settings; false when it could
    /// not be written (message 1000), the value is kept in memory then.
    bool SetLanguageFile(const QString& path);
    bool SetDateTimeFormat(int code);
    bool SetWorkingFolder(const QString& folder);

private:
    bool Write(const char* name, const QString& value);
    /// The stored text, or the default written (noting a failed write).
    QString ReadOrCreate(const char* name, const QString& fallback, bool& writeFailed);

    ISettingsStore& store_;
    QString languageFile_;
    QString dataFolder_;
    int dateTimeFormat_ = 0;
    QString workingFolder_;
};
