/*
 * Collects the test points of one element from the object list. Stored positions are scaled to
 * metres, and each object's value for the chosen quantity is read as the grid shows it, then
 * turned back into metric units. A grade map asks the grading rule instead. Every object with a
 * point on the element becomes a point in list order, with a state recording whether it has a
 * value. Objects without a value keep their position.
 */
#include "map/SurveyPoints.h"

#include <algorithm>
#include <iterator>

#include "curves/ConvCurve.h"
#include "data/Grading.h"
#include "data/ObjectFields.h"
#include "data/ObjectText.h"
#include "data/SonarkData.h"

namespace Map {
namespace {

// One stored unit is 1e-5 m; for example, a stored 150000 becomes 1.5 m.
constexpr double kMetresPerUnit = 1e-5;  // the stored position's unit, like a distance

// The value of a field as the grid shows it, or nothing when the grid shows
// "--" or no positive number (an object without Time 1 has velocity 0).
std::optional<double> ShownValue(const CSonarkData& list, int index, NObjectField field)
{
    const SObjectField& f = FieldOf(field);
    // The text check is made only when the field has a text function; otherwise only the number
    // decides.
    if (f.text && f.text(list, index, true, false) == kNoValueText) return std::nullopt;
    const double shown = f.shown(list, index);
    // Written as a negated comparison so that NaN, zero and negative values all count as no value.
    if (!(shown > 0.0)) return std::nullopt;
    return shown;
}

// The shown value back in metric units: the field shows the object's own.
double MetricVelocity(const TObject& o, double shown)
{
    // Divides by the object's own length factor, the same factor CollectSurveyPoints uses to
    // decide whether the element is imperial.
    return shown / LengthFactor(o, false);
}

double MetricStrength(const TObject& o, double shown)
{
    const double factor = ConvertStrength(suMPa, o.strengthUnit);
    // Divides by the factor from MPa to the object's unit; for example, a factor of 2 turns a
    // shown 60 into 30 MPa. A factor of zero or less leaves the shown value as it is.
    return factor > 0.0 ? shown / factor : shown;
}

void ReadValue(const CSonarkData& list, NMapQuantity quantity, const TGradingTable& grading, SSurveyPoint& p)
{
    const TObject& o = list.At(p.index);
    switch (quantity) {
    case NMapQuantity::velocity:
        if (const auto v = ShownValue(list, p.index, NObjectField::velocity)) {
            p.state = NPointState::value;
            p.value = MetricVelocity(o, *v);
        }
        return;
    case NMapQuantity::strength:
        if (const auto s = ShownValue(list, p.index, NObjectField::compressiveStrength)) {
            p.state = NPointState::value;
            p.value = MetricStrength(o, *s);
        }
        return;
    case NMapQuantity::grade:
        // For velocity and strength, a missing value leaves the state at its default, noValue.
        // Grades take the state from the grading rule's reason instead.
        switch (Grading::NoGradeReason(grading, o)) {
        case ngGraded:
            p.state = NPointState::value;
            // A graded object gets its band index from BandOfObject, and its value is the velocity
            // the grading used.
            p.band = static_cast<int>(*Grading::BandOfObject(grading, o));
            p.value = Grading::GradedVelocity(o);
            return;
        case ngNoVelocity: p.state = NPointState::noValue; return;
        // Any reason other than graded or no velocity becomes notGraded.
        default: p.state = NPointState::notGraded; return;
        }
    }
}

}  // namespace

std::string_view MapQuantityName(NMapQuantity quantity)
{
    switch (quantity) {
    case NMapQuantity::velocity: return "velocity";
    case NMapQuantity::strength: return "strength";
    case NMapQuantity::grade: return "grade";
    }
    // Reached only for a value outside the three named quantities; it gives an empty name.
    return {};
}

std::optional<NMapQuantity> MapQuantityByName(std::string_view name)
{
    for (const NMapQuantity q : kMapQuantities)
        if (MapQuantityName(q) == name) return q;
    return std::nullopt;
}

std::vector<std::u16string> SurveyElementNames(const CSonarkData& list)
{
    std::vector<std::u16string> names;
    for (int k = 0; k < list.GetCount(); ++k) {
        const TObject& o = list.At(k);
        // A linear search keeps each name once, in the order of its first object with a point.
        if (o.hasPoint && std::find(names.begin(), names.end(), o.element) == names.end()) names.push_back(o.element);
    }
    return names;
}

bool HasSurveyPoints(const CSonarkData& list)
{
    for (int k = 0; k < list.GetCount(); ++k)
        if (list.At(k).hasPoint) return true;
    return false;
}

SSurveyElement CollectSurveyPoints(const CSonarkData& list, std::u16string_view element, NMapQuantity quantity,
                                   const TGradingTable& grading)
{
    SSurveyElement result;
    result.name = std::u16string(element);
    result.quantity = quantity;
    for (int k = 0; k < list.GetCount(); ++k) {
        const TObject& o = list.At(k);
        if (!o.hasPoint || o.element != element) continue;
        if (result.points.empty()) {
            // The unit flags are taken from the first matching object only; later objects on the
            // element do not change them.
            result.imperial = LengthFactor(o, false) != 1.0;
            result.strengthUnit = o.strengthUnit;
        }
        SSurveyPoint p;
        p.index = k;
        p.label = ObjectIdText(list, k, true, false);
        p.x = o.pointX * kMetresPerUnit;
        p.y = o.pointY * kMetresPerUnit;
        p.selected = o.selected != 0;
        ReadValue(list, quantity, grading, p);
        result.points.push_back(std::move(p));
    }
    return result;
}

}  // namespace Map
