// Fuzz target: a curve file (header and curve record) on arbitrary bytes.
// Damaged input must end in CFileException and nothing else.

#include <cstddef>
#include <cstdint>

#include "FuzzRam.h"
#include "curves/CurveArchive.h"
#include "streamio/FileException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        fuzz::WithLoadingArchive(data, size, [](StreamIO::CZVArchive& ar) {
            if (ar.ReadString() != u"Zelvar Sonarklink curve file") return;
            const TConvCurve curve = ReadCurveRecord(ar);
            (void)EvaluateCurve(curve, 3000.0, 40.0, 1.0);
            (void)curve.version.ToString(2);
        });
    } catch (const StreamIO::CFileException&) {
        // Damaged input: the expected outcome.
    }
    return 0;
}
