/*
 * Parses and checks the identification text. ParseIdentification splits the text into tokens and
 * assigns them to identity slots in kFieldOrder. IsValidIdentity then requires five non-empty
 * slots and uses ParseSignature to compare the signature's top byte with the family.
 */
#include "device/lab/Identification.h"

#include <vector>

#include "base/Text.h"

namespace Device {
namespace {

// Fields in the order the instrument sends them.
constexpr NIdentityText kFieldOrder[] = {itDeviceName, itHardwareRevision, itSerialNumber,
                                         itSignature, itSoftwareVersion, itExtra};
constexpr std::size_t kRequiredFields = 5;
constexpr int kFamilyShift = 24;   // the signature's top byte names the instrument family

// Tokens between separators; empty ones are dropped.
std::vector<std::u16string_view> Tokens(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string_view> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // find returns npos when no separator follows; min turns that into the text's end, so the
        // last token is still taken.
        const auto end = std::min(text.find(separator, pos), text.size());
        if (end > pos) tokens.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return tokens;
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

std::optional<TIdentity> ParseIdentification(std::u16string_view text)
{
    // Example: "A;;C;D;E" becomes "A;-;C;D;E", so C keeps the serial number slot and the hardware
    // revision is "-"; without this, only four tokens would remain and the parse would fail.
    const std::u16string filled = Text::ReplaceAll(text, u";;", u";-;");
    const auto tokens = Tokens(filled, u';');
    if (tokens.size() < kRequiredFields) return std::nullopt;
    TIdentity identity;
    for (std::size_t i = 0; i < std::size(kFieldOrder) && i < tokens.size(); ++i) {
        identity[kFieldOrder[i]] = std::u16string(tokens[i]);
    }
    return identity;
}

std::optional<std::uint32_t> ParseSignature(std::u16string_view text)
{
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) text.remove_prefix(2);
    // At most eight digits, so the value always fits in 32 bits.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char16_t c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

bool IsValidIdentity(const TIdentity& identity, std::uint8_t family)
{
    for (const NIdentityText field : {itDeviceName, itSoftwareVersion, itSerialNumber, itHardwareRevision, itSignature}) {
        if (identity[field].empty()) return false;
    }
    const auto signature = ParseSignature(identity[itSignature]);
    // Example: "0x09001234" gives 0x09001234, whose top byte is 9, the Lab family. A "-"
    // placeholder counts as present.
    return signature && (*signature >> kFamilyShift) == family;
}

}  // namespace Device
