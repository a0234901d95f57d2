/*
 * Builds the SSlotWrite records that the upload dialog hands to the slot writes. The one-slot
 * forms carry the slot as start; the all-slot forms start at 0 with `all` set.
 */
#include "gui/dialogs/curves/CurveSlotLists.h"

SSlotWrite UploadOne(int slot, const TConvCurve& curve)
{
    // Slot 2 gives two default records followed by the curve, three records in all.
    SSlotWrite w{slot, std::vector<TConvCurve>(static_cast<std::size_t>(slot)), false, false};
    w.curves.push_back(curve);
    return w;
}

SSlotWrite UploadAll(const std::vector<std::optional<TConvCurve>>& chosen)
{
    SSlotWrite w{0, {}, true, false};
    for (int i = 0; i < kCurveSlots; ++i) {
        const auto k = static_cast<std::size_t>(i);
        w.curves.push_back(k < chosen.size() && chosen[k] ? *chosen[k] : TConvCurve{});
    }
    return w;
}

SSlotWrite DeleteOne(int slot)
{
    return {slot, std::vector<TConvCurve>(kCurveSlots), false, true};
}

SSlotWrite DeleteAll()
{
    return {0, std::vector<TConvCurve>(kCurveSlots), true, true};
}
