// The identification text on arbitrary bytes (taken as Latin-1, as the
// driver reads them): splitting, the ";;" rule and the signature checks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Text.h"
#include "device/lab/Identification.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = Text::FromLatin1(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto identity = Device::ParseIdentification(text);
    if (!identity) return 0;
    for (const auto& field : *identity) {
        if (field.find(u';') != std::u16string::npos || field.size() > text.size() + 1) std::abort();
    }
    const bool valid = Device::IsValidIdentity(*identity, 9);
    if (valid && (*identity)[itSignature].empty()) std::abort();
    (void)Device::ParseSignature((*identity)[itSignature]);
    return 0;
}
