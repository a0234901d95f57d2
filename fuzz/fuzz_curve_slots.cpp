// The five curve slots of a Lab+ settings record as `curves read` takes
// them, on arbitrary bytes: each slot decoded, every curve that is not
// "none" kept in a curve library, the library reloaded. Input layout: byte 0
// picks the firmware the slots are encoded back for (bit 0: 2.2.9 or later,
// floats; else 2.2.8, integers), then the settings record (missing bytes are
// zero). A name from the instrument never becomes a path of its own: every
// file lands in the curve folder under a safe name. A decoded slot encodes
// back to the same name, kind and speed range.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "ScratchFolder.h"
#include "curves/CurveLibrary.h"
#include "curves/CurveSlot.h"
#include "device/lab/SonarkSettings.h"

namespace {

const fuzz::CScratchFolder scratch("sonark-fuzz-curves-");

void ExpectSameAfterEncoding(const TConvCurve& curve, std::span<const std::uint8_t, kCurveSlotSize> sent,
                             const CVersion& firmware)
{
    std::array<std::uint8_t, kCurveSlotSize> slot{};
    std::copy(sent.begin(), sent.end(), slot.begin());
    CurveToSlot(curve, firmware, slot);
    const TConvCurve again = SlotToCurve(slot);
    if (again.name != curve.name || again.type != curve.type || again.vMin != curve.vMin || again.vMax != curve.vMax)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const CVersion firmware = (data[0] & 1) != 0 ? CVersion(2, 2, 9, 0) : CVersion(2, 2, 8, 0);
    TSonarkSettings record;
    std::copy_n(data + 1, std::min(size - 1, record.bytes.size()), record.bytes.begin());

    const std::filesystem::path folder = scratch.Fresh("ConvCurves");
    CCurveLibrary library(folder, nullptr);
    for (int k = 0; k < kCurveSlotCount; ++k) {
        const TConvCurve curve = SlotToCurve(record.CurveSlot(k));
        if (curve.name.size() > 10) std::abort();
        ExpectSameAfterEncoding(curve, record.CurveSlot(k), firmware);
        if (curve.type != ctNone) library.AddDownloadedCurve(curve);
    }
    library.LoadLocalCurves();

    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
        if (entry.path() != folder) std::abort();   // nothing beside the curve folder
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().parent_path() != folder) std::abort();
        if (!CCurveLibrary::IsSafeName(entry.path().stem().u16string())) std::abort();
    }
    for (const TConvCurve& c : library.GetCurves()) {
        if (!CCurveLibrary::IsSafeName(c.name)) std::abort();
    }
    return 0;
}
