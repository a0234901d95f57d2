#pragma once
// The fields of a measurement object, each described once: its name (the
// TObject member's), its stored value, its value text and unit, its column
// heading and sort orders, its key in the command line's JSON view and its
// heading in the text export; and below, which fields the grid, the
// command line's table, the report and the text export show as columns,
// in their order. Those views are driven from here. The byte layouts of the
// project file (ProjectFile) and of the instrument's record
// (SonarkDataDevice) stay written out where they are; the fields are
// enumerated in the project file's record order, which the stored-field
// listing follows, and end with the survey's test point, which the project
// keeps after its curves (TestPoint.h), not in the record. The fields are also what an edit reports as changed and
// what the recompute table reads and computes (ObjectValues.h,
// DerivedValues.h).
//
// Adding a measured value: its member in TObject, its place in the project
// file and the instrument record, an entry here (and in the column lists
// that show it), its heading in the string table; a value computed from
// others also its row in the recompute table and its place in kDerivedFields.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/ObjectText.h"
#include "data/SortMode.h"

class CSonarkData;
struct TObject;

enum class NObjectField : std::uint8_t {
    version,
    deviceName,
    serialNumber,
    softwareVersion,
    hardwareRevision,
    signature,
    objectId,
    comment,
    name,
    dateTime,
    correctionFactor,
    crackDepth,
    gain,
    distance,
    measurementType,
    probeFrequency,
    velocity,           // in memory: without the correction factor
    correctedVelocity,  // in files and the instrument: with it
    measuredTime1,
    time1,
    time2,
    pulseAmplitude,
    pulseLength,
    unitSystem,
    distanceFromVelocity,
    calibrationTime,
    calibrationOffset,
    actualAmplitude,
    actualGain,
    sampleCount,
    waveform,
    samplingRate,
    reserved,
    expanded,
    guid,
    zeroLevel,  // the extended (Lab+) group: up to reboundValue
    risingFirstArrival,
    temperature,
    compressiveStrength,
    strengthUnit,
    curve,
    reboundValue,
    inSummary,
    poissonsRatio,
    eModulus,
    density,
    velocity2,
    time2Off,
    linkedGuid,
    eModulusUnit,
    densityUnit,
    element,  // the test point: not in the record
    pointX,
    pointY,
};

inline constexpr std::size_t kObjectFieldCount = static_cast<std::size_t>(NObjectField::pointY) + 1;

/// The extended (Lab+) fields: valid from data version 2.0, stored as one
/// group for such objects only, shown only in extended projects.
constexpr bool IsExtendedField(NObjectField f)
{
    return f >= NObjectField::zeroLevel && f <= NObjectField::reboundValue;
}

/// The survey's test point: kept after the curves, empty for an object
/// without one (the JSON view shows its group as null then).
constexpr bool IsTestPointField(NObjectField f)
{
    return f >= NObjectField::element && f <= NObjectField::pointY;
}

/// A stored value as listed: a whole number, a real number or a text.
using TStoredValue = std::variant<std::int64_t, double, std::u16string>;

/// How the command line's JSON view shows a field.
enum class NJsonForm : std::uint8_t {
    none,      // not in the view
    plain,     // the stored value
    flag,      // true or false
    quantity,  // "stored", "value" in the unit shown (null for "--"), "unit" and "text" where it has them
    code,      // "stored" and its "text"
    composed,  // made by the view itself (date and time, curve, probe frequency, sample count)
};

/// A column of the text export: its heading with the blanks the file has,
/// and the length of the rule of dashes under it.
struct SCsvHeading {
    std::u16string_view text{};
    int dashes = 0;
};

struct SObjectField {
    using FStored = TStoredValue (*)(const TObject& o);
    using FText = std::u16string (*)(const CSonarkData& list, int index, bool metric, bool withUnit);
    using FShown = double (*)(const CSonarkData& list, int index);
    using FSortKey = std::int64_t (*)(const TObject& o);

    NObjectField field;
    std::string_view name;        // the TObject member's name; correctedVelocity is the file's value
    FStored stored = nullptr;     // null: neither a number nor a text (curve, waveform)
    FText text = nullptr;         // the value text (ObjectText); null: none (the date: the user's formats)
    NValueUnit unit = NValueUnit::none;
    FShown shown = nullptr;       // the number shown, in `unit` of the object's own units
    int heading = 0;              // string id of the column heading; 0: never a column
    bool numeric = false;         // right-aligned in the tables
    NSortMode ascending = smKeep;  // the sort orders by this field; smKeep: none
    NSortMode descending = smKeep;
    FSortKey sortKey = nullptr;   // for the numeric orders
    std::string_view jsonKey{};   // in the JSON view; "group/key" for a member of a group
    NJsonForm json = NJsonForm::none;
    SCsvHeading csv{};            // in the text export
    SCsvHeading csvExtended{};    // in the extended export, where it differs
};

/// Every field, in the order of the enumeration (the project file's record order).
std::span<const SObjectField> ObjectFieldTable();
const SObjectField& FieldOf(NObjectField field);
/// The field that sort mode `mode` orders by; null for mode 0 and unknown modes.
const SObjectField* FieldSortedBy(int mode);

// --- the columns of each view, in their order ---------------------------------------------

enum class NFieldView : std::uint8_t { grid, gridTestPoints, table, report, csv, json };

namespace ObjectColumns {
using enum NObjectField;

/// The object grid; its extended columns come last, so that a basic
/// project's grid is the first part of an extended one's.
inline constexpr NObjectField kGrid[] = {
    objectId, name, dateTime, measurementType, velocity, time1, time2, distance, crackDepth, correctionFactor,
    temperature, compressiveStrength, curve, reboundValue,
};
/// The grid's test point columns, after the project's own columns while
/// they show (so that those keep their numbers).
inline constexpr NObjectField kGridTestPoints[] = {element, pointX, pointY};
/// The command line's object table (list, info).
inline constexpr NObjectField kTable[] = {
    objectId, name, dateTime, measurementType, time1, distance, velocity, compressiveStrength, inSummary,
};
/// The report's object table.
inline constexpr NObjectField kReport[] = {
    objectId, name, dateTime, measurementType, distance, time1, velocity, compressiveStrength, curve,
};
/// The text export's data line.
inline constexpr NObjectField kCsv[] = {
    objectId, name, dateTime, measurementType, velocity, time1, time2, distance, crackDepth, correctionFactor,
    temperature, compressiveStrength, curve, reboundValue, gain, pulseAmplitude, probeFrequency, calibrationTime,
    calibrationOffset, density, velocity2, poissonsRatio, eModulus,
};
/// The members of the command line's JSON view of an object.
inline constexpr NObjectField kJson[] = {
    objectId, guid, name, comment, dateTime, measurementType, time1, measuredTime1, time2, distance, velocity,
    crackDepth, correctionFactor, unitSystem, temperature, compressiveStrength, strengthUnit, curve, reboundValue,
    pulseAmplitude, gain, probeFrequency, pulseLength, inSummary, waveform, version, deviceName, serialNumber,
    softwareVersion, element, pointX, pointY,
};

}  // namespace ObjectColumns

/// The fields of `view` in its order, all of them (as for an extended project).
constexpr std::span<const NObjectField> ViewFields(NFieldView view)
{
    switch (view) {
    case NFieldView::grid: return ObjectColumns::kGrid;
    case NFieldView::gridTestPoints: return ObjectColumns::kGridTestPoints;
    case NFieldView::table: return ObjectColumns::kTable;
    case NFieldView::report: return ObjectColumns::kReport;
    case NFieldView::csv: return ObjectColumns::kCsv;
    case NFieldView::json: return ObjectColumns::kJson;
    }
    return {};
}

/// The columns of `view` for a project: without the extended fields unless `extended`.
std::vector<NObjectField> ViewColumns(NFieldView view, bool extended);

/// The number of columns `view` has for a project.
constexpr int ViewColumnCount(NFieldView view, bool extended)
{
    int count = 0;
    for (const NObjectField f : ViewFields(view)) count += extended || !IsExtendedField(f) ? 1 : 0;
    return count;
}

/// The grid column of `field` (the same in basic and extended projects); -1 when the grid does not show it.
constexpr int GridColumnOf(NObjectField field)
{
    const auto columns = ViewFields(NFieldView::grid);
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == field) return static_cast<int>(c);
    return -1;
}

// The grid's column numbers hold for basic and extended projects alike.
static_assert(
    [] {
        bool extendedSeen = false;
        for (const NObjectField f : ObjectColumns::kGrid) {
            if (IsExtendedField(f)) extendedSeen = true;
            else if (extendedSeen) return false;
        }
        return true;
    }(),
    "the grid's extended columns come last");

/// The field grid column `col` shows; nullopt outside the columns.
constexpr std::optional<NObjectField> GridField(int col)
{
    const auto columns = ViewFields(NFieldView::grid);
    if (col < 0 || static_cast<std::size_t>(col) >= columns.size()) return std::nullopt;
    return columns[static_cast<std::size_t>(col)];
}

/// The number of columns of a project's grid: its own, and the test point
/// columns when they show.
constexpr int GridColumnCount(bool extended, bool testPoints)
{
    return ViewColumnCount(NFieldView::grid, extended) +
           (testPoints ? ViewColumnCount(NFieldView::gridTestPoints, extended) : 0);
}

/// The field column `col` of a project's grid shows; nullopt outside its columns.
constexpr std::optional<NObjectField> GridField(int col, bool extended, bool testPoints)
{
    const int own = ViewColumnCount(NFieldView::grid, extended);
    if (col < own) return GridField(col);
    const auto points = ViewFields(NFieldView::gridTestPoints);
    if (!testPoints || static_cast<std::size_t>(col - own) >= points.size()) return std::nullopt;
    return points[static_cast<std::size_t>(col - own)];
}

// --- the velocity's stored form ------------------------------------------------------------

/// The velocity as files and the instrument hold it: with the correction
/// factor, rounded, at most 2^32 - 1.
std::uint32_t CorrectedVelocity(const TObject& o);
/// The velocity held in memory for a stored one: without the correction
/// factor, rounded, at most 2^32 - 1. A factor of 0 cannot be undone: the
/// stored value is kept then, as for 100.
std::uint32_t UncorrectedVelocity(std::uint32_t stored, std::uint16_t factor);
