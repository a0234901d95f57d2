#pragma once
// Test points as a text file of "id,element,x,y" lines, as a survey's
// points come from and go to a spreadsheet. x and y are lengths in each
// object's own unit (metres, or feet for an imperial object), as the grid
// shows them.
//
// Reading (pure, all or nothing): UTF-8 with or without a byte order mark
// (bytes that are no UTF-8 are read as Latin-1, as older spreadsheets
// write); a first line "id,element,x,y" is a header and may be left out;
// empty lines are skipped; fields in double quotes may hold the separator,
// quotes (doubled) and line ends. A file whose first line holds a ';' is
// separated by ';' and may write its decimals with ','. The first fault
// ends the reading with its line named; nothing is taken from such a file.
//
// Matching to the objects: a line names an object by its id. An id that no
// object has leaves its line out; an id that several objects carry (a
// project put together from several instruments) gives its lines to those
// objects in the project's order, the first line to the first object; lines
// beyond them are left out. The caller tells the user of each (ImportNotes).
//
// Writing: a header, then one line per object with a test point, in the
// project's order, at most five decimals, "." as the decimal separator.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/TestPoint.h"

class CSonarkData;

/// One line of a test point file as read.
struct SPointLine {
    int line = 0;  // from 1; where the line's first field starts
    std::uint32_t id = 0;
    std::u16string element;
    double x = 0;  // in the unit of the object the line names
    double y = 0;

    friend bool operator==(const SPointLine&, const SPointLine&) = default;
};

struct SPointFile {
    std::vector<SPointLine> lines;
    std::u16string error;  // empty: read; else the fault with its line
};

/// Reads the bytes of a test point file.
SPointFile ReadPointFile(std::string_view bytes);

/// What an import does to the objects of a list.
struct SPointImport {
    std::vector<STestPointEdit> edits;      // in file order
    std::vector<std::uint32_t> unknownIds;  // ids of lines no object has, each once, in file order
    std::vector<std::uint32_t> sharedIds;   // ids several objects carry, each once
    std::vector<std::uint32_t> surplusIds;  // ids named by more lines than objects carry them
    int replaced = 0;                       // objects whose point the file changes
    std::u16string error;                   // a coordinate out of reach: nothing is imported
};

/// The import of `lines` into `list`.
SPointImport PlanPointImport(const CSonarkData& list, const std::vector<SPointLine>& lines);

/// The sentences that tell of the left-out and the shared ids (string
/// table), one per line; empty when every line found its own object.
std::u16string ImportNotes(const SPointImport& import);

/// The file of the test points of `objects` (indexes of `list`; those
/// without a point are passed over), UTF-8.
std::string TestPointCsv(const CSonarkData& list, const std::vector<int>& objects);
