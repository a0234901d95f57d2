/*
 * Finds the newest versions in a listing by comparing each entry with the best found so far,
 * starting from the installed version, so only newer files can win.
 */
#include "update/UpdateSearch.h"

#include "update/UpdateNames.h"

namespace Update {
namespace {

bool IsPackageFile(const SFtpEntry& entry)
{
    const std::u16string_view name = entry.name;
    return !entry.isDirectory && name.size() >= 4 && name.substr(name.size() - 4) == u".lod";
}

}  // namespace

// The comparison is strict: a version equal to current gives nullopt, and among equal versions the
// first listed is kept.
std::optional<SInstallerFile> FindNewestInstaller(const std::vector<SFtpEntry>& entries, CVersion current)
{
    std::optional<SInstallerFile> best;
    for (const SFtpEntry& entry : entries) {
        if (entry.isDirectory) continue;
        const CVersion version = InstallerVersion(entry.name);
        if (version > (best ? best->version : current)) best = SInstallerFile{entry.name, entry.size, version};
    }
    return best;
}

// Components of the same kind share one result, so the highest over them is kept, each still
// measured against its own installed version. Only names ending in ".lod" are read, although
// FirmwarePackageVersion itself checks only for "lod".
SFirmwareFound FindNewestFirmware(const std::vector<SFtpEntry>& entries,
                                  const std::vector<SInstalledComponent>& components)
{
    SFirmwareFound found;
    for (const SInstalledComponent& component : components) {
        if (component.kind != componentFirmware && component.kind != componentOs) continue;
        CVersion& best = component.kind == componentFirmware ? found.firmware : found.os;
        for (const SFtpEntry& entry : entries) {
            if (!IsPackageFile(entry)) continue;
            const CVersion version = FirmwarePackageVersion(entry.name, component.kind);
            // The newest wins, whatever order the server lists the files in.
            if (!version.IsZero() && version > component.version && version > best) best = version;
        }
    }
    return found;
}

}  // namespace Update
