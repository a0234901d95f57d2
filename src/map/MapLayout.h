#pragma once
// The survey map's drawing arithmetic, as pure functions: which part of the
// face a map shows, where the title, the face, the legend and the scale bar
// go within a picture, the face to scale within its room, the scale bar's
// round length, where each point's id label goes so that labels keep clear
// of each other and of the markers, and which point a pixel hits.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "map/MapGeometry.h"

namespace Map {

/// The width of a text at a font size in pixels.
using FTextWidth = std::function<double(std::u16string_view text, double fontPx)>;

/// A font-independent guess (0.6 em for a digit or letter, less for blanks
/// and narrow signs), for writers that cannot measure: the SVG file.
double EstimatedTextWidth(std::u16string_view text, double fontPx);

/// The part of the face around the points: their bounds with a margin of
/// 6 % of the larger side (at least 5 cm); a side without extent (points
/// on one line, one point) gets a quarter of the other, at least 20 cm.
SFaceBox FaceBoxOf(std::span<const SPoint> points);

/// The font size of a map of that picture size: a 46th of its smaller side, 9 to 15 whole pixels.
double MapFontPx(int width, int height);

/// Where the parts of a map go in a picture.
struct SMapFrame {
    SRect title;     // the title's line
    SRect faceRoom;  // the room the face is fitted into
    SRect face;      // the face to scale, centred in its room
    SRect legend;    // the legend's column at the right
    SRect scaleBar;  // the line below the face
    SFaceTransform transform;
};

/// The frame of a `width` × `height` picture with a legend `legendWidth`
/// wide for `face`, text at `fontPx`. The face keeps its proportions.
SMapFrame LayoutMapFrame(int width, int height, double fontPx, double legendWidth, const SFaceBox& face);

/// The longest round length (1, 2 or 5 × 10^n of the unit) whose bar at
/// `pixelsPerUnit` is at most `maxPixels` long; 0 when none is.
double ScaleBarLength(double pixelsPerUnit, double maxPixels);

/// Places one label per marker (centres `markers`, radius `radius`, label
/// sizes `sizes` as width and height): of the places right above, right
/// below, left above, left below, above and below, each label takes the
/// first that meets no label placed before, no marker and stays within
/// `bounds`; where none does, the one that overlaps least. Greedy, in the
/// markers' order.
std::vector<SRect> PlaceLabels(std::span<const SPoint> markers, double radius, std::span<const SPoint> sizes,
                               const SRect& bounds);

/// The marker that `pixel` hits: the nearest whose centre lies within
/// `radius` + 3 pixels; nullopt when none.
std::optional<std::size_t> HitMarker(std::span<const SPoint> markers, double radius, SPoint pixel);

}  // namespace Map
