#pragma once
// Objects as the program shows them: the rows of the command line's object
// table (the grid's value texts, the date and time in the user's formats)
// and the JSON view of an object, whose keys are the same for every object
// version (fields the version lacks are null). Both follow the object
// fields' description (data/ObjectFields). Each value shows both forms
// where they differ: "stored" (the project's fixed-point integer),
// "value" (in the unit shown) with "unit", and "text" (the grid's text).

#include <string>
#include <vector>

#include "CliTable.h"
#include "JsonLayout.h"
#include "data/ObjectRowText.h"

class CSonarkData;

namespace cli {

/// The table's columns: Id, Name, Date & Time, Measurement Type, Time 1,
/// Distance, Velocity, Compressive Strength (extended projects), In summary.
std::vector<STableColumn> ObjectTableColumns(bool extended);
/// One row of the table for object `index`, cells in the order of the columns.
std::vector<std::string> ObjectTableRow(const CSonarkData& list, int index, bool extended,
                                        const SDateTimePictures& pictures);

/// The JSON view of object `index`.
ordered_json ObjectView(const CSonarkData& list, int index, const SDateTimePictures& pictures);

/// The user's date and time formats (DTFormat of the settings file).
SDateTimePictures UserDateTimePictures();

}  // namespace cli
