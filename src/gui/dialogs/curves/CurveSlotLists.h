#pragma once
// The curve lists the upload dialog hands to the slot writes: for one slot
// i, i empty records followed by the curve; for all five, one curve per
// slot; for deleting, five empty records. Plain C++.

#include <optional>
#include <vector>

#include "curves/ConvCurve.h"

inline constexpr int kCurveSlots = 5;

/// A write of the slots: the start slot, the list, whether all five go.
struct SSlotWrite {
    int start = 0;
    std::vector<TConvCurve> curves;
    bool all = false;
    bool deleting = false;
};

SSlotWrite UploadOne(int slot, const TConvCurve& curve);
/// `chosen` holds one entry per slot (nullopt: nothing chosen, an empty record goes).
SSlotWrite UploadAll(const std::vector<std::optional<TConvCurve>>& chosen);
SSlotWrite DeleteOne(int slot);
SSlotWrite DeleteAll();
