// Fuzz target: the project reader on arbitrary bytes. Damaged input must end
// in CFileException; anything read must survive being written and read again
// with the same object counts and the same test points.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzRam.h"
#include "data/ProjectFile.h"
#include "data/TestPoint.h"
#include "streamio/FileException.h"

namespace {

void ExpectSameCount(const CSonarkData& a, const CSonarkData& b)
{
    if (a.GetCount() != b.GetCount()) std::abort();
}

void ExpectSamePoints(const CSonarkData& a, const CSonarkData& b)
{
    for (int i = 0; i < a.GetCount(); ++i)
        if (TestPointOf(a.At(i)) != TestPointOf(b.At(i))) std::abort();
}

// Writes what was read with our writer and reads it back: our own output
// must always be readable.
void RoundTrip(const SProjectImage& image)
try {
    const auto bytes = fuzz::StoredBytes([&](StreamIO::CZVArchive& out) {
        SProjectSource source;
        source.originalData = image.hasOriginal ? &image.original : nullptr;
        source.objects = &image.objects;
        source.extended = image.kind == 2;
        source.curves = &image.curves;
        WriteProject(out, source);
    });
    SProjectImage again;
    const CSonarkData none;
    fuzz::WithLoadingArchive(bytes.data(), bytes.size(),
                             [&](StreamIO::CZVArchive& in) { ReadProject(in, none, none, again); });
    if (image.hasOriginal) ExpectSameCount(image.original, again.original);
    ExpectSameCount(image.objects, again.objects);
    ExpectSamePoints(image.objects, again.objects);
    if (image.kind == 2 && again.curves.size() != image.curves.size()) std::abort();
} catch (const StreamIO::CFileException&) {
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        SProjectImage image;
        const CSonarkData none;
        fuzz::WithLoadingArchive(data, size, [&](StreamIO::CZVArchive& ar) { ReadProject(ar, none, none, image); });
        RoundTrip(image);
    } catch (const StreamIO::CFileException&) {
        // Damaged input: the expected outcome.
    }
    return 0;
}
