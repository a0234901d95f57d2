#pragma once
// The checksum published beside an installer on the update server:
// "<name>.sha256" holding the SHA-256 as 64 hexadecimal digits, optionally
// followed by the file name as sha256sum writes it ("<hex>  <name>" or
// "<hex> *<name>").

#include <optional>
#include <string>
#include <string_view>

namespace Update {

/// Largest checksum file read from the server.
inline constexpr std::size_t kMaxChecksumFileBytes = 4096;

/// Name of the checksum file of `installerName`.
std::u16string ChecksumFileName(std::u16string_view installerName);

/// The digest in lower case, or nullopt when the text does not start with
/// 64 hexadecimal digits, or names a file other than `installerName`.
std::optional<std::string> ParseChecksumFile(std::string_view content, std::u16string_view installerName);

}  // namespace Update
