#pragma once
// The separate upgrade tool's settings, written before the tool starts. Its
// key "Software\Zelvar\ZvUpgrade\Settings" is the group "ZvUpgrade/Settings"
// of our settings file (keys of the maker's other programs keep their
// program name as the first part of the group), which is also where the
// device selection wizard keeps its "ConnWizard" values, below it.

#include <QString>

#include <filesystem>

/// The group of the tool's settings in our settings file.
inline constexpr const char* kUpgradeToolGroup = "ZvUpgrade/Settings";

/// Writes "Pfad" = `workingFolder` and "LanguageFile" = the working folder,
/// "/" and string 163 (a path that is no language pack, so the tool uses
/// its own built-in language) into the group of `settingsFile`, creating
/// the file for its owner only when missing. False when it could not.
bool WriteUpgradeToolSettings(const std::filesystem::path& settingsFile, const QString& workingFolder);
