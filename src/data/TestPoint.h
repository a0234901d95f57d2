#pragma once
// A survey's test point: the element an object was measured on and its
// place x, y on the element's face. Stored in TObject (element, pointX,
// pointY, hasPoint) in 0.00001 m like the distance; shown in metres, or
// feet for an imperial object. x grows to the right and y upward, as on a
// drawing of the face; a laid-out grid has its bottom-left point at 0, 0.
//
// The project keeps the points after its curves (ProjectExtras), never in
// the object record: readers of the older layout open such a project with
// the same objects.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CSonarkData;
struct TObject;
enum class NObjectField : std::uint8_t;

struct STestPoint {
    std::u16string element;
    std::int32_t x = 0;  // 0.00001 m
    std::int32_t y = 0;

    friend bool operator==(const STestPoint&, const STestPoint&) = default;
};

/// One change of the document's test points: working object `index` gets
/// `point`, or loses its point (nullopt).
struct STestPointEdit {
    int index = -1;
    std::optional<STestPoint> point;

    friend bool operator==(const STestPointEdit&, const STestPointEdit&) = default;
};

/// An element name has at most this many UTF-16 code units.
inline constexpr std::size_t kMaxElementLength = 255;
/// The largest coordinate, in metres, either way from 0 (well inside the
/// stored 32-bit range of 0.00001 m).
inline constexpr double kMaxPointMetres = 20000.0;

/// The object's test point; nullopt when it has none.
std::optional<STestPoint> TestPointOf(const TObject& o);

/// Whether any object of the list has a test point.
bool HasAnyTestPoint(const CSonarkData& list);

/// Stores `point` into the object, or clears it (nullopt); true when that changed the object.
bool StoreTestPoint(TObject& o, const std::optional<STestPoint>& point);

/// A length typed or read in the object's unit (metres, or feet for unit
/// system 1) in stored units, rounded; nullopt when it is not finite or
/// lies beyond kMaxPointMetres.
std::optional<std::int32_t> PointUnits(double length, std::uint8_t unitSystem);

/// A stored coordinate in the object's unit (metres, or feet for unit system 1).
double PointLength(std::int32_t units, std::uint8_t unitSystem);

/// How far a coordinate reaches, in the unit of `unitSystem` ("20000 m").
std::u16string PointReachText(std::uint8_t unitSystem);

/// A number as a user or a file writes it: optional blanks, an optional
/// sign, digits with "." (and `decimal`, where a file uses another) as the
/// decimal separator, an optional exponent; nothing else. Nullopt for anything that is not
/// wholly a finite number.
std::optional<double> ParseDecimal(std::u16string_view text, char16_t decimal = u'.');

/// What a text typed into an object's Element, X or Y cell makes of its
/// test point.
struct STypedPoint {
    enum NProblem : std::uint8_t { none, notANumber, outOfRange, elementTooLong } problem = none;
    std::optional<STestPoint> point;  // the point after the edit (none: cleared)
};

/// The object's test point after `text` was typed into its `field` cell
/// (element, pointX or pointY). An element name is taken as typed (blanks
/// around it dropped); a length is a number in the object's unit, which may
/// follow it ("1.25", "1.25 m"). An empty X or Y (or "--", as shown without
/// a point) clears the point; an object without one gets it at 0, 0 with no
/// element name, then the typed value. A problem leaves `point` as it was.
STypedPoint TypedTestPoint(const TObject& o, NObjectField field, std::u16string_view text);

/// The text of a length for files: at most five decimals, trailing zeros
/// dropped ("1.5", "-0.25", "2").
std::u16string LengthText(double value);
