#pragma once
// Quality grading of measurement objects by their pulse velocity: a table of
// up to six bands, each with a name, a lower velocity bound and a colour,
// ordered from the best band down; an on/off flag; the lookup of an object's
// band; counts and shares per band over a set of objects; and the table kept
// in the settings group "Grading". Plain values, no Qt: views, the text
// export and reports share it.
//
// One rule for every band: a velocity at a band's lower bound belongs to
// that band, and the velocity compared is the one the grid shows (rounded
// to whole m/s, or ft/s for imperial objects). With the default table
// 4.5 km/s is "Excellent", 3.5 km/s "Good" and 3.0 km/s "Medium".
// A velocity below the last band's bound, and an object without velocity,
// have no grade. The bands are those of direct transmission: semi-direct,
// indirect and surface readings are graded only when the table says so,
// crack depth readings never.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSonarkData;
class ISettingsStore;
struct TObject;

/// One band: velocities from `lowerBound` (m/s) up to the next better band.
struct TGradeBand {
    std::u16string name;
    double lowerBound = 0.0;  // m/s
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const TGradeBand&) const = default;
};

/// The bands from the best (highest bound) down, and whether grading is shown.
struct TGradingTable {
    bool enabled = false;
    bool allTypes = false;  // semi-direct, indirect and surface readings graded too
    std::vector<TGradeBand> bands;

    bool operator==(const TGradingTable&) const = default;
};

/// What is wrong with a table; gcOk when it can be used.
enum NGradingCheck {
    gcOk = 0,
    gcNoBands = 1,         // no band at all
    gcTooManyBands = 2,    // more than kMaxGradeBands
    gcEmptyName = 3,       // a name empty or blanks only
    gcBadBound = 4,        // a bound negative, not finite
    gcNotDescending = 5,   // bounds not strictly descending
};

/// Why an object has no grade.
enum NNoGrade : std::uint8_t {
    ngGraded = 0,
    ngNoVelocity = 1,
    ngBelowBands = 2,  // below the last band's bound
    ngSemiDirect = 3,  // the type is not graded by the table
    ngIndirect = 4,
    ngSurface = 5,
    ngCrack = 6,
};

/// Counts per band over a set of objects. `counts[i]` belongs to band i.
struct SGradeCounts {
    std::vector<int> counts;
    int ungraded = 0;  // objects without velocity or below the last band

    /// Objects that got a grade.
    int Graded() const;
    /// Band i's share of the graded objects, 0..1; 0 when none is graded.
    double Share(std::size_t band) const;
};

namespace Grading {

inline constexpr std::size_t kMaxBands = 6;
/// The settings group of the table.
inline constexpr std::string_view kSettingsGroup = "Grading";

/// Grading by the concrete table of pulse velocities: above 4.5 km/s
/// "Excellent", 3.5-4.5 "Good", 3.0-3.5 "Medium", below 3.0 "Doubtful";
/// names from the string table (language pack applied), switched off.
TGradingTable DefaultTable();

/// gcOk when the table can be used (see NGradingCheck); the first fault found.
NGradingCheck Check(const TGradingTable& table);

/// Index of the band of `velocity` (m/s) in `table`, whatever its on/off
/// flag; nullopt for a velocity that is not positive or lies below the last
/// band. See the header comment for the bounds.
std::optional<std::size_t> BandOfVelocity(const TGradingTable& table, double velocity);

/// The velocity an object is graded by: with its correction factor, in m/s
/// (imperial objects too), rounded as the grid shows it (whole m/s, or
/// whole ft/s for imperial objects); 0 when it has none.
double GradedVelocity(const TObject& object);

/// Whether the table grades readings of `measurementType`.
bool GradesType(const TGradingTable& table, std::uint8_t measurementType);

/// Why `object` has no grade by `table`; ngGraded when it has one.
NNoGrade NoGradeReason(const TGradingTable& table, const TObject& object);

/// Band index of an object (by GradedVelocity); nullopt without a grade.
std::optional<std::size_t> BandOfObject(const TGradingTable& table, const TObject& object);

/// The band's name for an object; empty without a grade.
std::u16string GradeName(const TGradingTable& table, const TObject& object);

/// Counts over the objects at `indices` of `list` (indexes beyond the end are skipped).
SGradeCounts CountGrades(const TGradingTable& table, const CSonarkData& list, const std::vector<int>& indices);
/// Counts over objects given by pointer (null pointers are skipped).
SGradeCounts CountGrades(const TGradingTable& table, const std::vector<const TObject*>& objects);

/// The table from group "Grading". The flag from "Enabled" (off when missing
/// or not 0/1), every type graded when "AllTypes" is 1; the bands from "Count" and "Band<n>Name", "Band<n>Lower"
/// (m/s) and "Band<n>Color" ("#RRGGBB"), n from 1. Missing, unreadable or
/// unusable bands (Check fails) give the default bands.
TGradingTable Load(const ISettingsStore& store);

/// Writes the flag and the bands as Load reads them; false when the store
/// refused a value. Does not check the table (callers check before).
bool Save(ISettingsStore& store, const TGradingTable& table);

}  // namespace Grading
