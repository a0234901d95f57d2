/*
 * Parses checksum text of at most 4096 bytes: an optional UTF-8 BOM and leading white space,
 * exactly 64 hexadecimal digits returned in lower case, then an optional name on the first line,
 * which may carry sha256sum's binary marker '*' and must equal the installer name.
 */
#include "update/ChecksumFile.h"

#include "base/Text.h"

namespace Update {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::u16string ChecksumFileName(std::u16string_view installerName)
{
    return std::u16string(installerName) + u".sha256";
}

std::optional<std::string> ParseChecksumFile(std::string_view content, std::u16string_view installerName)
{
    if (content.size() > kMaxChecksumFileBytes) return std::nullopt;
    if (content.size() >= 3 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    while (!content.empty() && IsSpace(content.front())) content.remove_prefix(1);
    if (content.size() < 64) return std::nullopt;
    std::string digest;
    for (const char c : content.substr(0, 64)) {
        if (!IsHex(c)) return std::nullopt;
        digest.push_back(c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    std::string_view rest = content.substr(64);
    // A 65th digit or any other non-space character directly after the digits rejects the text.
    if (!rest.empty() && !IsSpace(rest.front())) return std::nullopt;  // more than 64 digits

    // The first line may name the file; then it must be this installer.
    rest = rest.substr(0, rest.find('\n'));
    while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '*') rest.remove_prefix(1);
    // An empty name after trimming is accepted, so a bare digest passes; otherwise the name is
    // compared as UTF-16.
    if (!rest.empty() && Text::FromUtf8(rest) != installerName) return std::nullopt;
    return digest;
}

}  // namespace Update
