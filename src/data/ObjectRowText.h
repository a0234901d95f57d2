#pragma once
// The object grid's columns as texts: the header of each column and the
// text an object's main row shows in it (values with their units, the date
// and time in the user's formats). For every front end that lists objects
// as rows: the grid, the command line's table. Formatting never changes
// the list. User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

class CSonarkData;

/// The grid's columns, in grid order.
enum class NObjectColumn {
    id,
    name,
    dateTime,
    measurementType,
    velocity,
    time1,
    time2,
    distance,
    crackDepth,
    correctionFactor,
    temperature,  // from here on: extended projects only
    strength,
    curve,
    rebound,
};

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

/// The grid's columns: all 14 for an extended project, else the first 10.
std::vector<NObjectColumn> GridColumns(bool extended);

/// The column's header text (string table).
std::u16string ColumnHeader(NObjectColumn column);

/// The text of object `index` in the column, as the grid's main row shows
/// it; empty at or beyond the end.
std::u16string ColumnText(const CSonarkData& list, int index, NObjectColumn column,
                          const SDateTimePictures& pictures);
