#pragma once
// The advanced settings' changes to a settings record that need no window:
// the curve choice with its slot rule and the rebound value.

#include <optional>
#include <string>

#include "base/Version.h"
#include "curves/ConvCurve.h"
#include "device/lab/SonarkSettings.h"

namespace AdvancedRules {

/// The curve name kept in slot `k`.
std::u16string SlotName(const TSonarkSettings& settings, int k);
/// Whether slot `k` holds a SONREB curve.
bool SlotIsSonReb(const TSonarkSettings& settings, int k);
/// The slot whose name equals `name` exactly, or nothing.
std::optional<int> SlotNamed(const TSonarkSettings& settings, std::u16string_view name);

/// OK of a Lab+: `rebound` (tenths) goes to the current slot; with a chosen
/// curve a slot that already holds its name becomes current (and takes the
/// rebound value too), else the curve is written into the current slot in
/// the encoding for `firmware`.
void ApplyCurveChoice(TSonarkSettings& settings, const TConvCurve* chosen, std::uint16_t rebound,
                      const CVersion& firmware);

}  // namespace AdvancedRules
