#pragma once
// What the names of files on the update server mean: the version of a
// program installer, the version and kind of a firmware package, the
// folder of an instrument type. Pure functions; names come from the server
// and are taken as outside text.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Version.h"

namespace Update {

/// Component kinds of an instrument.
enum NComponentKind : int { componentFirmware = 1, componentOs = 2 };

/// Version of a program installer named like "Sonarklink_V_2_4_5_0.exe":
/// longer than 5 characters, ending in ".exe", holding "_V_"; the text
/// between "_V_" and the first "." of the name, "_" read as ".", is the
/// version. Any other name gives 0.
CVersion InstallerVersion(std::u16string_view name);

/// Version of a firmware package named like "Lab-V1.2.5_FW.lod" for the
/// component `kind`: longer than 3 characters, ending in "lod", holding
/// "-V". After the first "-V" the text is split at "." and "_" (empty
/// pieces skipped); the leading all-digit tokens are the version, the next
/// token is the kind ("lod" there means none). "FW" and "APP" count for
/// firmware, "OS" for the operating system, no kind for both; any other
/// kind, and any other name, gives 0.
CVersion FirmwarePackageVersion(std::u16string_view name, int kind);

/// The folder name of an instrument type: its signature as eight
/// lower-case hexadecimal digits.
std::u16string TypeCodeText(std::uint32_t signature);

/// True when a name taken from a server listing can be used as one file
/// name, both on the server and on this computer: not empty, not "." or
/// "..", no "/" or "\", no control character, at most 255 UTF-8 bytes.
bool IsSafeRemoteName(std::u16string_view name);

}  // namespace Update
