#pragma once
// An object's fields as the rows of a table show them: the heading of each
// column and the text an object's row shows in it (the value texts with
// their units, the date and time in the user's formats). For every front
// end that lists objects as rows: the command line's table, the report;
// which fields are columns comes from data/ObjectFields. Formatting never
// changes the list. User-interface thread only.

#include <cstdint>
#include <string>

#include "data/ObjectFields.h"

class CSonarkData;

/// The pictures of the user's date and time formats ("MM/dd/yyyy", "h:mm tt").
struct SDateTimePictures {
    std::u16string date;
    std::u16string time;
};

/// The pictures of a date and time format code ("DTFormat"): the date
/// format's index in bits 8-15 and the time format's in bits 0-7, indexes
/// above 3 counting as 0; the pictures are strings 1022-1025 and 1030-1033.
SDateTimePictures DateTimePicturesOfCode(int code);

/// Local date and time of `seconds` as the grid shows them: the date, a
/// blank, the time.
std::u16string DateTimeText(std::int64_t seconds, const SDateTimePictures& pictures);

/// The field's column heading (string table); empty for a field that is never a column.
std::u16string ColumnHeading(NObjectField field);

/// The text of object `index`'s field as the grid's main row shows it;
/// empty at or beyond the end, and for a field without a text.
std::u16string ColumnText(const CSonarkData& list, int index, NObjectField field,
                          const SDateTimePictures& pictures);
