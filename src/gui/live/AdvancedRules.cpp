/*
 * Applies a curve choice to a settings record's slots, finding slots by the curve name each one
 * holds.
 */
#include "gui/live/AdvancedRules.h"

#include "curves/CurveSlot.h"

namespace AdvancedRules {

std::u16string SlotName(const TSonarkSettings& settings, int k) { return SlotToCurve(settings.CurveSlot(k)).name; }

bool SlotIsSonReb(const TSonarkSettings& settings, int k) { return settings.CurveSlot(k)[1] == ctSonReb; }

std::optional<int> SlotNamed(const TSonarkSettings& settings, std::u16string_view name)
{
    for (int k = 0; k < kCurveSlotCount; ++k)
        if (SlotName(settings, k) == name) return k;
    return std::nullopt;
}

void ApplyCurveChoice(TSonarkSettings& settings, const TConvCurve* chosen, std::uint16_t rebound,
                      const CVersion& firmware)
{
    // An out-of-range current index is treated as slot 0, both for the rebound and for the slot
    // that gets overwritten.
    const int current = settings.CurveIndex() < kCurveSlotCount ? settings.CurveIndex() : 0;
    settings.SetReboundValue(current, rebound);
    if (!chosen) return;
    // On a name match, the old current slot has already taken the rebound too, and it keeps its
    // curve.
    if (const auto k = SlotNamed(settings, chosen->name)) {
        settings.SetCurveIndex(static_cast<std::uint8_t>(*k));
        settings.SetReboundValue(*k, rebound);
        return;
    }
    CurveToSlot(*chosen, firmware, settings.CurveSlot(current));
}

}  // namespace AdvancedRules
