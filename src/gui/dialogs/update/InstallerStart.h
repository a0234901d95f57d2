#pragma once
// Starting a verified installer: a process of its own that outlives this
// program, which ends right afterwards so that the installer can replace it.

#include <QString>

#include <filesystem>
#include <functional>

/// Starts `installer`; false with the reason in `error`.
using InstallerStarter = std::function<bool(const std::filesystem::path& installer, QString& error)>;

/// Runs the installer detached, in its own folder.
bool StartInstallerDetached(const std::filesystem::path& installer, QString& error);
