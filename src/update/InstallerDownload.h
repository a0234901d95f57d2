#pragma once
// Downloading the newest program installer from the update server and
// checking it before anything runs it: the installer counts as verified
// only when its SHA-256 matches the "<name>.sha256" file published beside
// it. An unverified installer is kept where it was saved so the user can
// be told where it is, but must not be started. Starting a verified one is
// the caller's job.

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "update/UpdateConnection.h"
#include "update/UpdateSearch.h"

namespace Update {

enum class NDownloadStatus {
    verified,      // saved, checksum matches: may be started
    notVerified,   // saved, but the checksum is missing or does not match: never start it
    failed,        // the server or the transfer failed (error text set)
    notWritable,   // neither the folder nor the chosen place could be written
    cancelled,     // the user chose no place, or the download was stopped
};

enum class NChecksumState { none, missing, mismatch };

struct SDownloadResult {
    NDownloadStatus status = NDownloadStatus::failed;
    std::filesystem::path path;      // where the installer was saved
    NChecksumState checksum = NChecksumState::none;
    std::u16string error;            // for failed
};

struct SDownloadCallbacks {
    /// Progress bar position 0-100; called when it changes.
    std::function<void(int percent)> percent;
    /// The progress text ("0", then "%s MB downloaded"); called when it changes.
    std::function<void(const std::u16string& text)> text;
    /// The folder cannot be written: another place for the installer named
    /// `name` (a full file path), or nullopt to give up.
    std::function<std::optional<std::filesystem::path>(const std::u16string& name)> choosePlace;
    /// While true the transfer stops within about a second (cancelled).
    const std::atomic<bool>* abort = nullptr;
};

/// Opens the product folder, saves `file` as folder / name (or at the place
/// the caller chooses when that cannot be created), fetches its checksum
/// file, closes the connection. The file is written under a ".part" name,
/// checked against the checksum, given its mode (0700 when verified, else
/// 0600) and only then renamed, so a broken download never leaves a file
/// that looks whole. The connection's own stop flag is back afterwards.
SDownloadResult DownloadInstaller(CUpdateConnection& connection, SInstallerFile file,
                                  const std::filesystem::path& folder, const SDownloadCallbacks& callbacks);

}  // namespace Update
