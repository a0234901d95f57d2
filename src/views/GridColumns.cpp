/*
 * Holds the object grid's fixed column table and looks up one column's header string and its two
 * sort modes.
 */
#include "views/GridColumns.h"

#include <array>

#include "data/SortMode.h"

namespace {

// The entries are in NGridColumn order, so the index is the column. The curve column uses smKeep
// both ways, so a header click keeps the current order.
constexpr std::array<SObjectColumn, kExtendedColumns> kColumns{{
    {1300, smIdAscending, smIdDescending},
    {1303, smNameAscending, smNameDescending},
    {1306, smDateAscending, smDateDescending},
    {1314, smTypeAscending, smTypeDescending},
    {1315, smVelocityAscending, smVelocityDescending},
    {1316, smTime1Ascending, smTime1Descending},
    {1319, smTime2Ascending, smTime2Descending},
    {1322, smDistanceAscending, smDistanceDescending},
    {1325, smCrackDepthAscending, smCrackDepthDescending},
    {1328, smCorrectionAscending, smCorrectionDescending},
    {1321, smTemperatureAscending, smTemperatureDescending},
    {1317, smStrengthAscending, smStrengthDescending},
    {1318, smKeep, smKeep},
    {1320, smReboundAscending, smReboundDescending},
}};

}  // namespace

const SObjectColumn& ObjectColumn(int col)
{
    // An index outside 0..13 falls back to the id column, so ObjectColumn(20) returns the same
    // entry as ObjectColumn(0).
    return kColumns[static_cast<std::size_t>(col < 0 || col >= kExtendedColumns ? 0 : col)];
}
