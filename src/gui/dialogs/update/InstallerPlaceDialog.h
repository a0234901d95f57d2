#pragma once
// Asking the user where to save the installer when the program's folder
// cannot be written: a save dialog in the download folder, the installer's
// name proposed, ".exe" added when no extension is typed.

#include <QString>

#include <filesystem>
#include <optional>

class QWidget;

/// The chosen file, or nullopt when the dialog was cancelled. Modal over `parent`.
std::optional<std::filesystem::path> AskInstallerPlace(QWidget* parent, const QString& installerName);
