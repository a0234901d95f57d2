#pragma once
// The text of each column of an object's main row, from the object
// model's formatters in their display form (the object's own units, with
// unit texts). Pure: the date and time come from the caller's formatter.

#include <QString>
#include <cstdint>
#include <functional>

class CSonarkData;
enum class NObjectField : std::uint8_t;

/// A time stamp (seconds since 1970 UTC) as the user's local date and time.
using FDateTimeText = std::function<QString(std::int64_t seconds)>;

/// The text a column showing `field` has for object `index` of `list`: the
/// field's value text; empty beyond the end.
QString ObjectCellText(const CSonarkData& list, int index, NObjectField field, const FDateTimeText& dateTime);
