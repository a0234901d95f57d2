#pragma once
// The object grid's columns: which value each shows, its header text and
// the sort orders a click on its header chooses. The last four columns
// belong to the extended (Lab+) data set.

#include <cstdint>

enum NGridColumn : int {
    colId = 0,
    colName,
    colDateTime,
    colType,
    colVelocity,
    colTime1,
    colTime2,
    colDistance,
    colCrackDepth,
    colCorrection,
    colTemperature,
    colStrength,
    colCurve,
    colRebound,
};

struct SObjectColumn {
    int headerId;               // string id of the header text
    std::uint8_t ascending;     // sort mode; 0 = the column chooses none
    std::uint8_t descending;
};

inline constexpr int kBasicColumns = 10;
inline constexpr int kExtendedColumns = 14;

/// Column `col` (0..13).
const SObjectColumn& ObjectColumn(int col);
/// 14 columns for the extended data set, else 10.
inline int ObjectColumnCount(bool extended)
{
    return extended ? kExtendedColumns : kBasicColumns;
}
