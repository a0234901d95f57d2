#pragma once
// The grading editor's rows without a window: the texts typed (name, lower
// bound in km/s) and the colour of each row read into a grading table, the
// first fault found with its row, and a bound shown in km/s.

#include <cstdint>
#include <string>
#include <vector>

#include "data/Grading.h"

/// One row as the editor holds it.
struct SGradingRowText {
    std::u16string name;
    std::u16string lowerKmPerSecond;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

/// The table read from the rows, or the first fault and its row.
struct SGradingRowsResult {
    TGradingTable table;
    NGradingCheck check = gcOk;
    int row = -1;  // the faulty row; -1 for a fault of the whole table
};

/// Reads the rows from the best band down: names must not be blank, bounds
/// are plain numbers of 0 or more with "." as separator (blanks around
/// allowed), each below the one before. `enabled` becomes the table's flag.
SGradingRowsResult ReadGradingRows(const std::vector<SGradingRowText>& rows, bool enabled);

/// A band's rows for the editor: its bound in km/s without trailing zeros ("4.5", "0").
std::vector<SGradingRowText> GradingRowsOf(const TGradingTable& table);
