// The update server's folder listings (MLSD and LIST) and its checksum
// files on arbitrary bytes: every parsed name lies within the input, and
// the names the search then uses pass through the same rules.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/ChecksumFile.h"
#include "update/FtpListing.h"
#include "update/UpdateNames.h"
#include "update/UpdateSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& entries : {Update::ParseMlsdListing(text), Update::ParseListListing(text)}) {
        for (const auto& e : entries) {
            if (e.name.empty() || e.name.size() > size || e.size < -1) std::abort();
            (void)Update::IsSafeRemoteName(e.name);
        }
        (void)Update::FindNewestInstaller(entries, CVersion(2, 4, 4, 0));
        (void)Update::FindNewestFirmware(entries, {{1, CVersion(1, 0, 0, 0)}, {2, CVersion()}});
    }
    const auto digest = Update::ParseChecksumFile(text, u"Sonarklink_V_2_4_5_0.exe");
    if (digest && digest->size() != 64) std::abort();
    return 0;
}
