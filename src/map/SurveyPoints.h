#pragma once
// The test points of a survey, per element: which objects lie on an
// element's face (hasPoint), where (metres, x to the right, y upwards) and
// the value a map shows for each of them: the velocity (m/s), the strength
// (MPa) or the grade. Values are read through the object's field
// description and the grading rule, never computed here; an object without
// one keeps its place on the map with the reason.
// Plain values; the user-interface thread reads the list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSonarkData;
struct TGradingTable;

namespace Map {

/// What a map colours its points and face by.
enum class NMapQuantity : std::uint8_t { velocity, strength, grade };

inline constexpr NMapQuantity kMapQuantities[] = {NMapQuantity::velocity, NMapQuantity::strength,
                                                  NMapQuantity::grade};

/// "velocity", "strength", "grade": the command line's names.
std::string_view MapQuantityName(NMapQuantity quantity);
/// The quantity of a command-line name; nullopt for any other text.
std::optional<NMapQuantity> MapQuantityByName(std::string_view name);

/// Whether a point has a value to show, or why not.
enum class NPointState : std::uint8_t {
    value,      // coloured by its value (or grade)
    noValue,    // no velocity, no strength (type or curve), no Time 1
    notGraded,  // grade only: a velocity, but not graded (its type, or below the last band)
};

struct SSurveyPoint {
    int index = 0;        // the object's index in the list
    std::u16string label; // the object's id as the grid shows it
    double x = 0.0;       // metres
    double y = 0.0;
    NPointState state = NPointState::noValue;
    double value = 0.0;   // velocity in m/s (also for a grade), strength in MPa
    int band = -1;        // grade: the band's index, best first
    bool selected = false;  // the object is selected
};

struct SSurveyElement {
    std::u16string name;
    NMapQuantity quantity = NMapQuantity::velocity;
    std::vector<SSurveyPoint> points;  // in list order
    bool imperial = false;             // its first point's object shows feet
    std::uint8_t strengthUnit = 0;     // its first point's object's strength unit
};

/// The names of the elements that have test points, in the order of their first point in the list.
std::vector<std::u16string> SurveyElementNames(const CSonarkData& list);

/// Whether any object of the list carries a test point.
bool HasSurveyPoints(const CSonarkData& list);

/// The test points of `element` with the values of `quantity`; `grading`
/// gives the grades (its on/off flag is not asked: a grade map is asked
/// for). An element without points gives no points.
SSurveyElement CollectSurveyPoints(const CSonarkData& list, std::u16string_view element, NMapQuantity quantity,
                                   const TGradingTable& grading);

}  // namespace Map
