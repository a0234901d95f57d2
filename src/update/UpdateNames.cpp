/*
 * Reads versions and kinds out of server file names by plain text matching, and decides which
 * listed names may serve as file names. For FirmwarePackageVersion, Tokens splits the text after
 * "-V" and KindMatches maps the kind token to a component kind.
 */
#include "update/UpdateNames.h"

#include <vector>

#include "base/Text.h"

namespace Update {
namespace {

bool EndsWith(std::u16string_view s, std::u16string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool AllDigits(std::u16string_view s)
{
    if (s.empty()) return false;
    for (const char16_t c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Splits at "." and "_", dropping empty pieces: "1..2_" gives "1" and "2".
std::vector<std::u16string_view> Tokens(std::u16string_view text)
{
    std::vector<std::u16string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'.' && text[i] != u'_') continue;
        if (i > start) out.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return out;
}

bool KindMatches(std::u16string_view token, int kind)
{
    if (token.empty()) return kind == componentFirmware || kind == componentOs;
    if (token == u"FW" || token == u"APP") return kind == componentFirmware;
    if (token == u"OS") return kind == componentOs;
    return false;
}

}  // namespace

// For "A_V_2_4.exe", "_V_" is found at 1, so the version starts at 4; the first "." is at 7, so
// "2_4" becomes "2.4". A name with a "." before the version gives 0.
CVersion InstallerVersion(std::u16string_view name)
{
    if (name.size() <= 5 || !EndsWith(name, u".exe")) return {};
    const auto marker = name.find(u"_V_");
    if (marker == std::u16string_view::npos) return {};
    const std::size_t start = marker + 3;
    const std::size_t dot = name.find(u'.');
    // A "." before the version leaves no version text.
    if (dot == std::u16string_view::npos || dot <= start) return {};
    return CVersion(Text::ReplaceAll(name.substr(start, dot - start), u"_", u"."));
}

// "Lab-V1.2.5_FW.lod" gives the tokens "1", "2", "5", "FW" and "lod": version "1.2.5", kind "FW",
// so it counts only for firmware. "Lab-V3.lod" stops at "lod", leaves no kind and counts for both
// kinds.
CVersion FirmwarePackageVersion(std::u16string_view name, int kind)
{
    if (name.size() <= 3 || !EndsWith(name, u"lod")) return {};
    const auto marker = name.find(u"-V");
    if (marker == std::u16string_view::npos) return {};
    std::u16string versionText;
    std::u16string_view kindToken;
    for (const auto token : Tokens(name.substr(marker + 2))) {
        if (AllDigits(token)) {
            if (!versionText.empty()) versionText += u'.';
            versionText += token;
            continue;
        }
        if (token != u"lod") kindToken = token;
        break;
    }
    if (!KindMatches(kindToken, kind)) return {};
    return CVersion(versionText);
}

std::u16string TypeCodeText(std::uint32_t signature)
{
    return Text::Format(u"%08x", {static_cast<unsigned>(signature)});
}

// Control characters and "/" or "\" are refused, so a name can neither split a path nor hold a
// line break or similar.
bool IsSafeRemoteName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..") return false;
    for (const char16_t c : name)
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\') return false;
    return Text::ToUtf8(name).size() <= 255;
}

}  // namespace Update
