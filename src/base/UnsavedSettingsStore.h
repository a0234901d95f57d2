#pragma once
// Settings read from a saved store with every change kept in memory only,
// for a front end that must not write into the user's settings file (the
// command line): a change, such as the firmware check's failure counter,
// lasts as long as the process.

#include <memory>

#include "base/SettingsStore.h"

class CUnsavedSettingsStore : public ISettingsStore {
public:
    /// `saved` must not be null; it is only read.
    explicit CUnsavedSettingsStore(std::unique_ptr<const ISettingsStore> saved);

    /// The changed value, else the saved one. Any thread.
    std::optional<std::u16string> ReadString(std::string_view name) const override;
    /// Kept in memory. Any thread.
    void WriteString(std::string_view name, std::u16string_view value) override;
    /// The saved group with the changes over it, ordered by key. Any thread.
    std::vector<SSettingEntry> ReadGroup(std::string_view group) const override;
    /// Kept in memory; always true. Any thread.
    bool WriteGroupValue(std::string_view group, std::string_view key, std::u16string_view value) override;
    bool OthersCanRead() const override { return saved_->OthersCanRead(); }
    bool OthersCanChange() const override { return saved_->OthersCanChange(); }

private:
    std::unique_ptr<const ISettingsStore> saved_;
    CMemorySettingsStore changes_;
};
