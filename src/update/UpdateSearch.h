#pragma once
// Searching a server folder listing for what is newer than what is
// installed: the program's installers and an instrument's firmware
// packages. Pure functions over the listing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Version.h"
#include "update/FtpListing.h"

namespace Update {

/// A program installer on the server.
struct SInstallerFile {
    std::u16string name;
    std::int64_t size = -1;   // -1 when the listing did not say
    CVersion version;
};

/// The newest installer newer than `current` (directories and names
/// without a version are ignored); nullopt when there is none.
std::optional<SInstallerFile> FindNewestInstaller(const std::vector<SFtpEntry>& entries, CVersion current);

/// One installed component of an instrument (kind 1 firmware, 2 OS).
struct SInstalledComponent {
    int kind = 1;
    CVersion version;
};

/// Newest versions found per kind; 0 when nothing newer.
struct SFirmwareFound {
    CVersion firmware;
    CVersion os;
    friend bool operator==(const SFirmwareFound&, const SFirmwareFound&) = default;
};

/// For each component of kind 1 or 2, the newest "*.lod" package whose
/// version for that kind is newer than the component's installed version.
SFirmwareFound FindNewestFirmware(const std::vector<SFtpEntry>& entries,
                                  const std::vector<SInstalledComponent>& components);

}  // namespace Update
