#include "base/ui/QtSettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace {

QString ToQt(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FileName(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

// An unquoted value with commas reads as a list; the user meant the text.
std::u16string ValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',').toStdU16String();
    return value.toString().toStdU16String();
}

// The first writer creates the file for its owner only; an existing file
// keeps the mode its owner gave it.
void CreatePrivateFile(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace

CQtSettingsStore::CQtSettingsStore(std::filesystem::path file) : file_(std::move(file))
{
}

const std::vector<SSettingEntry>& CQtSettingsStore::CachedGroup(std::string_view group) const
{
    // The file is parsed once for as long as it stays the same, however many
    // values are asked for (a large file took seconds for each).
    // QSettings replaces the file when it writes; another program's editor
    // changes at least its time.
    const SFileStamp now = FileStampOf(file_);
    if (!(now == stamp_)) {
        groups_.clear();
        stamp_ = now;
    }
    const std::string name(group);
    if (const auto found = groups_.find(name); found != groups_.end()) return found->second;
    QSettings settings(FileName(file_), QSettings::IniFormat);
    settings.beginGroup(ToQt(group));
    std::vector<SSettingEntry> entries;
    for (const QString& key : settings.childKeys())
        entries.push_back({key.toStdString(), ValueText(settings.value(key))});
    return groups_.emplace(name, std::move(entries)).first->second;
}

std::optional<std::u16string> CQtSettingsStore::ReadString(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    for (const SSettingEntry& entry : CachedGroup(kSettingsGroup))
        if (entry.key == name) return entry.value;
    return std::nullopt;
}

void CQtSettingsStore::WriteString(std::string_view name, std::u16string_view value)
{
    WriteGroupValue(kSettingsGroup, name, value);
}

bool CQtSettingsStore::WriteGroupValue(std::string_view group, std::string_view key, std::u16string_view value)
{
    std::lock_guard lock(mutex_);
    CreatePrivateFile(file_);
    QSettings settings(FileName(file_), QSettings::IniFormat);
    settings.setValue(ToQt(group) + u'/' + ToQt(key),
                      QString::fromUtf16(value.data(), static_cast<qsizetype>(value.size())));
    settings.sync();
    groups_.clear();  // read again from what is on disk now
    stamp_ = {};
    return settings.status() == QSettings::NoError;
}

std::vector<SSettingEntry> CQtSettingsStore::ReadGroup(std::string_view group) const
{
    std::lock_guard lock(mutex_);
    return CachedGroup(group);
}

namespace {

// Others may write: always for "other"; for the group only when it is not
// the user's own (a private group of one, as most systems give each user).
bool WritableByOthers(const struct stat& st)
{
    return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != ::getegid());
}

}  // namespace

bool CQtSettingsStore::OthersCanChange() const
{
    struct stat file {};
    if (::stat(file_.c_str(), &file) == 0 && (file.st_uid != ::geteuid() || WritableByOthers(file))) return true;
    struct stat folder {};
    const std::filesystem::path parent = file_.parent_path();
    if (::stat(parent.empty() ? "." : parent.c_str(), &folder) != 0) return false;
    return WritableByOthers(folder) && (folder.st_mode & S_ISVTX) == 0;
}

bool CQtSettingsStore::OthersCanRead() const
{
    struct stat st {};
    return ::stat(file_.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
}
