/*
 * Converts test points between their stored form in TObject and what users and files write.
 * Lengths are kept as 32-bit counts of 0.00001 m and are converted through the object's unit
 * system (1 for feet): inward with PointUnits and outward with PointLength. TypedTestPoint works
 * out the point a cell edit would produce without touching the object, and StoreTestPoint is what
 * writes a point into it.
 */
#include "data/TestPoint.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "data/Object.h"
#include "data/ObjectFields.h"
#include "data/ObjectText.h"
#include "data/SonarkData.h"

namespace {

constexpr double kUnitsPerMetre = 100000.0;

double FeetFactor(std::uint8_t unitSystem)
{
    // Unit system 1 is the imperial one; every other value is treated as metric.
    return unitSystem == 1 ? kFeetPerMetre : 1.0;
}

bool Blank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

}  // namespace

std::optional<STestPoint> TestPointOf(const TObject& o)
{
    if (!o.hasPoint) return std::nullopt;
    return STestPoint{o.element, o.pointX, o.pointY};
}

bool HasAnyTestPoint(const CSonarkData& list)
{
    for (int k = 0; k < list.GetCount(); ++k)
        if (list.At(k).hasPoint) return true;
    return false;
}

bool StoreTestPoint(TObject& o, const std::optional<STestPoint>& point)
{
    // An unchanged point returns false before any member is written.
    if (TestPointOf(o) == point) return false;
    // Without a point the members hold nothing, so that a cleared object
    // lists and compares like one that never had a point.
    const STestPoint none;
    const STestPoint& p = point ? *point : none;
    o.element = p.element;
    o.pointX = p.x;
    o.pointY = p.y;
    o.hasPoint = point ? 1 : 0;
    return true;
}

std::optional<std::int32_t> PointUnits(double length, std::uint8_t unitSystem)
{
    if (!std::isfinite(length)) return std::nullopt;
    const double metres = length / FeetFactor(unitSystem);
    // The limit is checked in metres whatever the input unit, so the reach in feet is
    // kMaxPointMetres times the feet factor.
    if (std::fabs(metres) > kMaxPointMetres) return std::nullopt;
    // Rounded to the nearest unit: 1.25 m gives 125000, and 0.000004 m gives 0.
    return static_cast<std::int32_t>(std::llround(metres * kUnitsPerMetre));
}

double PointLength(std::int32_t units, std::uint8_t unitSystem)
{
    return units / kUnitsPerMetre * FeetFactor(unitSystem);
}

std::u16string PointReachText(std::uint8_t unitSystem)
{
    return Text::Format(u"%.0f %s", {kMaxPointMetres * FeetFactor(unitSystem), LengthUnitName(unitSystem)});
}

std::optional<double> ParseDecimal(std::u16string_view text, char16_t decimal)
{
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    std::string ascii;
    for (char16_t c : text) {
        // Only the given separator is mapped to '.', and '.' itself stays accepted, so with ','
        // both "1,5" and "1.5" give 1.5.
        if (c == decimal) c = u'.';
        // from_chars takes no leading '+'; anything but these characters is no number.
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    // One leading '+' is dropped; a second sign after it, as in "+-2", is refused rather than read
    // as negative.
    if (!ascii.empty() && ascii.front() == '+') {
        ascii.erase(0, 1);
        if (!ascii.empty() && (ascii.front() == '-' || ascii.front() == '+')) return std::nullopt;
    }
    if (ascii.empty()) return std::nullopt;
    double value = 0;
    const char* end = ascii.data() + ascii.size();
    // The whole text must be consumed, and an exponent past the double range such as "1e999" fails
    // in from_chars, so trailing characters or overflow give nullopt.
    const auto [stop, error] = std::from_chars(ascii.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

STypedPoint TypedTestPoint(const TObject& o, NObjectField field, std::u16string_view text)
{
    const std::optional<STestPoint> before = TestPointOf(o);
    STypedPoint typed{STypedPoint::none, before};
    text = Trimmed(text);
    if (field == NObjectField::element) {
        // A too-long name leaves `point` as it was. An empty name on an object without a point
        // creates none, while any other name keeps the old coordinates or starts at 0, 0.
        if (text.size() > kMaxElementLength) typed.problem = STypedPoint::elementTooLong;
        else if (before || !text.empty())
            typed.point = STestPoint{std::u16string(text), before ? before->x : 0, before ? before->y : 0};
        return typed;
    }
    // Clearing either coordinate removes the whole point, element name included.
    if (text.empty() || text == kNoValueText) {
        typed.point = std::nullopt;
        return typed;
    }
    const std::u16string unit = UnitText(NValueUnit::length, o, false);
    // The unit is stripped only when something precedes it, so "1.25 m" reads as 1.25 while a bare
    // "m" fails as no number.
    if (!unit.empty() && text.size() > unit.size() && text.ends_with(unit))
        text = Trimmed(text.substr(0, text.size() - unit.size()));
    const std::optional<double> value = ParseDecimal(text);
    if (!value) {
        typed.problem = STypedPoint::notANumber;
        return typed;
    }
    const std::optional<std::int32_t> units = PointUnits(*value, o.unitSystem);
    if (!units) {
        typed.problem = STypedPoint::outOfRange;
        return typed;
    }
    // Only the edited coordinate changes; in metric, "1.25" sets it to 125000, and the other
    // coordinate and the name come from the old point or start at 0 and empty.
    STestPoint point = before.value_or(STestPoint{});
    (field == NObjectField::pointX ? point.x : point.y) = *units;
    typed.point = point;
    return typed;
}

std::u16string LengthText(double value)
{
    // Five decimals, then trimming: 1.5 gives "1.50000" and then "1.5", 2 ends as "2" after its
    // '.' is removed, and -0.000001 gives "-0.00000", which ends as "0".
    std::u16string text = Text::Format(u"%.5f", {value});
    while (!text.empty() && text.back() == u'0') text.pop_back();
    if (!text.empty() && text.back() == u'.') text.pop_back();
    if (text == u"-0") text = u"0";
    return text;
}
