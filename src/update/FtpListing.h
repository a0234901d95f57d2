#pragma once
// Reads the folder listings an FTP server sends: MLSD lines (RFC 3659) and
// the LIST formats in common use (Unix "ls -l" and the DOS style). The
// listing is outside input: every line is taken apart within its own
// bounds, lines that do not fit a format are skipped, and nothing is
// assumed about the server beyond what it sent.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Update {

struct SFtpEntry {
    std::u16string name;       // as the server spelled it (UTF-8 on the wire)
    bool isDirectory = false;
    std::int64_t size = -1;    // bytes; -1 when the listing does not say
};

/// Entries of an MLSD reply. The current and parent folder entries are left out.
std::vector<SFtpEntry> ParseMlsdListing(std::string_view listing);

/// Entries of a LIST reply in Unix or DOS style; "." and ".." are left out,
/// a symbolic link is listed under its own name.
std::vector<SFtpEntry> ParseListListing(std::string_view listing);

}  // namespace Update
