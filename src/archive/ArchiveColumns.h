#pragma once
// The columns of a find's results, described once: their headings from
// the string table and the text of each record's value. The desktop
// program's results grid, the command line's table and the results' CSV
// export are driven from here. Values are metric (the archive keeps them
// so); dates are local time.

#include <span>
#include <string>

#include "archive/ArchiveRecord.h"

namespace Archive {

struct SResultColumn {
    int heading = 0;  // string id
    std::u16string (*text)(const SArchiveRecord& record) = nullptr;
    bool numeric = false;  // right-aligned
    bool brief = false;    // also in the command line's table
};

/// Every column, in order.
std::span<const SResultColumn> ResultColumns();

/// "2024-06-01 14:07:30": a date and time in local time, as the results show it.
std::u16string ResultDateText(std::int64_t seconds);

/// The results as the CSV export writes them: a line of headings, then one
/// line per record, the values separated by tabs (a tab or line break in a
/// text becomes a blank).
std::u16string ResultsCsvText(std::span<const SArchiveRecord> records);

/// Writes ResultsCsvText as UTF-16LE with a byte order mark (the program's
/// CSV files) beside `path` and renames it over it. Throws
/// StreamIO::CFileException when it cannot be written; the old file stays then.
void WriteResultsCsv(const std::u16string& path, std::span<const SArchiveRecord> records);

}  // namespace Archive
