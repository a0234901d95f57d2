#pragma once
// The text of each column of an object's main row, from the object
// model's formatters in their display form (the object's own units, with
// unit texts). Pure: the date and time come from the caller's formatter.

#include <QString>
#include <cstdint>
#include <functional>

class CSonarkData;

/// A time stamp (seconds since 1970 UTC) as the user's local date and time.
using FDateTimeText = std::function<QString(std::int64_t seconds)>;

/// The text of column `col` (NGridColumn) for object `index` of `list`: the
/// value text of the field the column shows; empty outside the columns.
QString ObjectCellText(const CSonarkData& list, int index, int col, const FDateTimeText& dateTime);
