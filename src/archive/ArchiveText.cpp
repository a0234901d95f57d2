#include "archive/ArchiveText.h"

#include "base/Text.h"

namespace Archive {
namespace {

char16_t Lower(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c < 0xC0) return c;
    if (c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);  // À..Þ but ×
    if (c == 0x178) return 0xFF;  // Ÿ: its small letter is in Latin-1
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capitals and small letters; the odd block
        // 0x139-0x148 and 0x179-0x17E starts its pairs one later.
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2 == (shifted ? 1 : 0)) ? static_cast<char16_t>(c + 1) : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 0x20);  // Greek
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);                 // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
    return c;
}

}  // namespace

std::string FoldCase(std::u16string_view text)
{
    std::u16string folded(text);
    for (char16_t& c : folded) c = Lower(c);
    return Text::ToUtf8(folded);
}

std::string ContainsPattern(std::u16string_view text)
{
    std::string pattern = "%";
    for (const char c : FoldCase(text)) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace Archive
