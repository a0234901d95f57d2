/*
 * Chooses the stream class from the name's prefix, checking the COM form first, then RAM:, then
 * IP:, and falling back to a file stream.
 */
#include "streamio/OpenStream.h"

#include "base/Text.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/FileStream.h"
#include "streamio/PortTable.h"
#include "streamio/RamStream.h"
#include "streamio/Rs232Stream.h"

namespace StreamIO {
namespace {

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && Text::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::optional<int> ParseComPortName(std::u16string_view name)
{
    if (!StartsWithNoCase(name, u"COM")) return std::nullopt;
    std::size_t i = 3;
    int number = 0;
    // The loop stops at index 7, so at most four digits are read; four are then refused as too
    // many.
    while (i < name.size() && i < 7 && name[i] >= u'0' && name[i] <= u'9') {
        number = number * 10 + (name[i] - u'0');
        ++i;
    }
    const std::size_t digits = i - 3;
    // Needs 1 to 3 digits followed right away by a colon: "COM12:" gives 12, while "COM3" and
    // "COM0012:" give nothing.
    if (digits < 1 || digits > 3 || i >= name.size() || name[i] != u':') return std::nullopt;
    if (number < 1 || number > kMaxPortNumber) return std::nullopt;
    return number;
}

std::unique_ptr<CIoStream> OpenStream(std::u16string_view name, std::uint32_t flags)
{
    if (const auto port = ParseComPortName(name)) return std::make_unique<CRs232Stream>(*port, flags, nullptr);
    if (StartsWithNoCase(name, u"RAM:")) return std::make_unique<CRamStream>(name, flags);
    // Names with this prefix fail with error 2 before any stream is made.
    if (StartsWithNoCase(name, u"IP:")) throw CFileException(errFileNotFound, name);
    return std::make_unique<CFileStream>(name, flags);
}

}  // namespace StreamIO
