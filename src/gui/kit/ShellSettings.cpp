/*
 * Loads the shell's four settings, writing each missing one with its default, and checks the
 * working folder with POSIX stat and access calls. Every write is verified by reading it back.
 * Load gathers write failures and the folder problem into message ids for the caller to show. The
 * setters change the cached value even when the write fails.
 */
#include "gui/kit/ShellSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "base/SettingsStore.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr const char* kLanguageFile = "LanguageFile";
constexpr const char* kDataFolder = "DataFolder";
constexpr const char* kDateTimeFormat = "DTFormat";
constexpr const char* kWorkingFolder = "Pfad";

}  // namespace

NFolderProblem CheckWorkingFolder(const QString& folder)
{
    // For example, "D:\" returns none at once, while "D:\data" goes on to the checks.
    if (folder.size() == 3 && folder.endsWith(QLatin1String(":\\"))) return NFolderProblem::none;
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    // An empty text, a path that stat cannot resolve, or anything other than a directory counts as
    // wrong.
    if (folder.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return NFolderProblem::wrong;
    // The effective rights decide whether a file can be written there.
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0) return NFolderProblem::readOnly;
    return NFolderProblem::none;
}

int FolderProblemText(NFolderProblem problem)
{
    switch (problem) {
    case NFolderProblem::wrong: return StringId::workingFolderWrong;
    case NFolderProblem::readOnly: return StringId::workingFolderReadOnly;
    case NFolderProblem::none: break;
    }
    return 0;
}

CShellSettings::CShellSettings(ISettingsStore& store) : store_(store)
{
}

std::vector<int> CShellSettings::Load(const SShellDefaults& defaults)
{
    bool writeFailed = false;
    languageFile_ = ReadOrCreate(kLanguageFile, defaults.programFile, writeFailed);
    dataFolder_ = ReadOrCreate(kDataFolder, QString(), writeFailed);
    const QString code = ReadOrCreate(kDateTimeFormat, QStringLiteral("0"), writeFailed);
    // A code that does not parse falls back to 0 in memory, while the stored text is left as it
    // is.
    dateTimeFormat_ = ParseDecimalSetting(FromQString(code)).value_or(0);
    // The default folder is created only when no value is stored, and before ReadOrCreate writes
    // that value; a stored folder is never created here.
    if (!store_.ReadString(kWorkingFolder)) QDir().mkpath(defaults.workingFolder);
    workingFolder_ = ReadOrCreate(kWorkingFolder, defaults.workingFolder, writeFailed);

    std::vector<int> messages;
    // writeFailed is shared by all four reads, so 1000 is listed once however many writes fail.
    if (writeFailed) messages.push_back(1000);
    if (const int text = FolderProblemText(CheckWorkingFolder(workingFolder_))) messages.push_back(text);
    return messages;
}

bool CShellSettings::SetLanguageFile(const QString& path)
{
    languageFile_ = path;
    return Write(kLanguageFile, path);
}

bool CShellSettings::SetDateTimeFormat(int code)
{
    dateTimeFormat_ = code;
    return Write(kDateTimeFormat, QString::number(code));
}

bool CShellSettings::SetWorkingFolder(const QString& folder)
{
    workingFolder_ = folder;
    return Write(kWorkingFolder, folder);
}

// The store does not say whether its file could be saved; reading the value
// back does.
bool CShellSettings::Write(const char* name, const QString& value)
{
    const std::u16string text = FromQString(value);
    store_.WriteString(name, text);
    // A store that ignores the write, or keeps an older value, makes this false.
    return store_.ReadString(name) == text;
}

QString CShellSettings::ReadOrCreate(const char* name, const QString& fallback, bool& writeFailed)
{
    if (const auto stored = store_.ReadString(name)) return ToQString(*stored);
    if (!Write(name, fallback)) writeFailed = true;
    return fallback;
}
