#pragma once
// Where a settings key written as a Windows registry path lives in the
// settings store. "HKCU\Software\Zelvar\" is the settings folder; the
// program's own key "Software\Zelvar\Sonarklink\..." is its settings file,
// so "Software\Zelvar\Sonarklink\Settings\LiveView" is the group
// "Settings/LiveView". Keys of the maker's other programs keep their
// program name as the first part of the group path:
// "Software\Zelvar\ZvUpgrade\Settings\ConnWizard" is the group
// "ZvUpgrade/Settings/ConnWizard" of the same file.

#include <string>
#include <string_view>

/// The store group of `registryKey` (backslashes become slashes, empty parts
/// are dropped, the prefixes above compare without regard to ASCII case).
/// Empty when the key names no group.
std::string SettingsGroupOfKey(std::u16string_view registryKey);
