#pragma once
// How the core reads and writes the program's settings: values by name in
// the program's "Settings" group, held as text. The GUI implements it over
// QSettings, the command line over its read-only view of the settings file,
// tests with CMemorySettingsStore.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    /// The value's text; nullopt when the value does not exist.
    /// Implementations must allow calls from any thread.
    virtual std::optional<std::u16string> ReadString(std::string_view name) const = 0;
    virtual void WriteString(std::string_view name, std::u16string_view value) = 0;

    /// A value held as decimal text (optional sign, blanks around it allowed);
    /// nullopt when it is missing, not a number or outside the int range.
    std::optional<int> ReadInt(std::string_view name) const;
    /// Writes the number as decimal text.
    void WriteInt(std::string_view name, int value);
};

/// Settings held in memory, for tests and for front ends that do not keep
/// what they change. Any thread.
class CMemorySettingsStore : public ISettingsStore {
public:
    std::optional<std::u16string> ReadString(std::string_view name) const override;
    void WriteString(std::string_view name, std::u16string_view value) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::u16string, std::less<>> values_;
};

/// Reads decimal text as ISettingsStore::ReadInt does.
std::optional<int> ParseDecimalSetting(std::u16string_view text);
