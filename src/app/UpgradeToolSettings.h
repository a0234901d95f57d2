#pragma once
// The separate upgrade tool's settings, written before the tool starts: a
// settings file of its own beside ours ($XDG_CONFIG_HOME/Zelvar/ZvUpgrade.conf,
// as QSettings names the tool's "Zelvar/ZvUpgrade"), whose group "Settings"
// stands for the tool's key "Software\Zelvar\ZvUpgrade\Settings"; the
// wizard's "ConnWizard" values go below it ("Settings/ConnWizard/...").

#include <QString>

#include <filesystem>

/// Zelvar/ZvUpgrade.conf in the folder of our settings file.
std::filesystem::path UpgradeToolSettingsFile();

/// "Pfad" = `workingFolder`; "LanguageFile" = the working folder, "/" and
/// string 163 - a path that is no language pack, so the tool uses its own
/// built-in language. False when the file could not be written.
bool WriteUpgradeToolSettings(const QString& workingFolder);
