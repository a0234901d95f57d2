#pragma once
// The program's settings file through QSettings (INI): the named values in
// its group "Settings", other groups (SerialPorts, the wizard's
// ZvUpgrade/Settings/ConnWizard) read whole and written key by key. The desktop
// program and the command line share it; the core sees ISettingsStore.
//
// Each call works on a QSettings of its own under one lock, so any thread
// may call, and nothing is left queued on an object another thread uses.
// What was read is kept until the file changes on disk: a value asked for
// again costs a stat, not a parse.
// The file may hold the update password: whoever writes it first creates
// it readable by its owner only (0600); QSettings keeps that mode when it
// replaces the file.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/FileStamp.h"
#include "base/SettingsStore.h"

class CQtSettingsStore : public ISettingsStore {
public:
    /// Nothing is read or created until a value is asked for or written.
    explicit CQtSettingsStore(std::filesystem::path file);

    std::optional<std::u16string> ReadString(std::string_view name) const override;
    /// Creates the file (0600) and its folder when missing, then saves.
    void WriteString(std::string_view name, std::u16string_view value) override;
    std::vector<SSettingEntry> ReadGroup(std::string_view group) const override;
    /// Creates the file (0600) and its folder when missing, then saves;
    /// false when the file could not be written.
    bool WriteGroupValue(std::string_view group, std::string_view key, std::u16string_view value) override;
    /// The file grants read access to its group or to others.
    bool OthersCanRead() const override;
    /// Someone else owns the file, others (or a group not the user's own)
    /// may write it, or may write its folder without the sticky bit.
    bool OthersCanChange() const override;

    const std::filesystem::path& File() const { return file_; }

private:
    /// The group's entries, parsed when the file changed since (mutex held).
    const std::vector<SSettingEntry>& CachedGroup(std::string_view group) const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    mutable SFileStamp stamp_;
    mutable std::map<std::string, std::vector<SSettingEntry>> groups_;
};
