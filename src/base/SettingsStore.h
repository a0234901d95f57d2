#pragma once
// How the core reads and writes the program's settings: values by name in
// the program's "Settings" group, held as text, and whole groups of
// key/value pairs (such as the serial-port table). The GUI and the command
// line implement it over QSettings (src/base/ui), tests with
// CMemorySettingsStore.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The group that holds the named values.
inline constexpr std::string_view kSettingsGroup = "Settings";

/// One key and its value of a settings group.
struct SSettingEntry {
    std::string key;
    std::u16string value;

    bool operator==(const SSettingEntry&) const = default;
};

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    /// The value's text; nullopt when the value does not exist.
    /// Implementations must allow calls from any thread.
    virtual std::optional<std::u16string> ReadString(std::string_view name) const = 0;
    virtual void WriteString(std::string_view name, std::u16string_view value) = 0;
    /// Every key of `group` with its value, ordered by key; empty when the
    /// group does not exist. ReadGroup(kSettingsGroup) lists the named values.
    virtual std::vector<SSettingEntry> ReadGroup(std::string_view group) const = 0;
    /// Sets one key of `group` (a path such as "ZvUpgrade/Settings/ConnWizard",
    /// see SettingsKey.h), creating the group; false when it could not be
    /// stored. Implementations must allow calls from any thread.
    virtual bool WriteGroupValue(std::string_view group, std::string_view key, std::u16string_view value) = 0;
    /// True when people other than the user may read the stored values (a
    /// settings file that its group or others can read): a secret found in
    /// them must not be used.
    virtual bool OthersCanRead() const { return false; }
    /// True when people other than the user may change the stored values (a
    /// settings file someone else owns, or that others, or a group not the
    /// user's own, may write; or a folder where they may put another file in
    /// its place): a password or a program to run found there must not be used.
    virtual bool OthersCanChange() const { return false; }

    /// A value held as decimal text (optional sign, blanks around it allowed);
    /// nullopt when it is missing, not a number or outside the int range.
    std::optional<int> ReadInt(std::string_view name) const;
    /// Writes the number as decimal text.
    void WriteInt(std::string_view name, int value);
};

/// Whether a secret (a password) may be taken from `settings`: no one else
/// can read or change them.
inline bool KeepsSecrets(const ISettingsStore& settings)
{
    return !settings.OthersCanRead() && !settings.OthersCanChange();
}

/// Settings held in memory, for tests and for front ends that do not keep
/// what they change. Any thread.
class CMemorySettingsStore : public ISettingsStore {
public:
    std::optional<std::u16string> ReadString(std::string_view name) const override;
    void WriteString(std::string_view name, std::u16string_view value) override;
    std::vector<SSettingEntry> ReadGroup(std::string_view group) const override;
    /// Always stored (WriteString is the same for kSettingsGroup).
    bool WriteGroupValue(std::string_view group, std::string_view key, std::u16string_view value) override;

private:
    using CGroup = std::map<std::string, std::u16string, std::less<>>;
    mutable std::mutex mutex_;
    std::map<std::string, CGroup, std::less<>> groups_;
};

/// Reads decimal text as ISettingsStore::ReadInt does.
std::optional<int> ParseDecimalSetting(std::u16string_view text);
