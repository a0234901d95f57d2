#pragma once
// SMapScene: one element's survey map, laid out for a picture of a given
// size and ready to draw: the title, the face to scale with the values
// between the points (as a field the writer samples at its own
// resolution), contour lines at the grading band limits (velocity and
// grade maps), the point markers with their colours or grade letters and
// their placed id labels, the legend and the scale bar. Everything in
// pixels of the picture, y downwards.
//
// The scene is what the SVG writer (MapSvg) and the Qt painter
// (gui/paint/MapPainter) draw, so both show the same map. Building it is
// plain arithmetic; the texts come from the string table.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Grading.h"
#include "map/ColourScale.h"
#include "map/Contours.h"
#include "map/MapLayout.h"
#include "map/SurveyPoints.h"
#include "map/ValueField.h"

namespace Map {

struct SMapMarker {
    int index = 0;  // the object's index in the list
    SPoint at;
    NPointState state = NPointState::noValue;
    SRgb fill;
    std::u16string letter;  // grade maps: the band's letter
    std::u16string label;   // the object's id
    SRect labelBox;
    bool selected = false;
};

struct SMapContour {
    double level = 0.0;  // m/s
    std::u16string text;  // the level in the map's unit
    std::vector<TPolyline> lines;  // pixels
};

struct SLegendTick {
    double y = 0.0;
    std::u16string text;
};

/// One line of the legend: a swatch (a band's colour and letter) or a
/// sample (a marker without value, a contour line) and its text.
struct SLegendEntry {
    enum NKind { band, noValue, notGraded, contour } kind = band;
    SRect box;  // the swatch or sample
    SRgb fill;
    std::u16string letter;
    std::u16string text;
    SPoint textAt;  // baseline start
};

struct SMapLegend {
    std::u16string heading;
    SPoint headingAt;  // baseline start
    std::optional<SRect> bar;       // value maps: the colour bar, low at the bottom
    std::vector<SLegendTick> ticks;  // beside the bar
    std::vector<double> levelMarks;  // y of each contour level on the bar
    std::vector<SLegendEntry> entries;
};

struct SScaleBar {
    SPoint start;          // left end, on the bar's line
    double length = 0.0;   // pixels; 0: no bar
    std::u16string text;
    SPoint textAt;
};

struct SMapScene {
    int width = 0;
    int height = 0;
    double fontPx = 12.0;
    double labelFontPx = 10.0;
    double markerRadius = 5.0;
    std::u16string title;
    SPoint titleAt;  // baseline start
    NMapQuantity quantity = NMapQuantity::velocity;
    SRect face;
    SFaceTransform transform;
    std::shared_ptr<const CValueField> field;
    SValueScale scale;       // value maps, in the map's unit
    double unitFactor = 1.0; // the map's unit per metric unit (ft/s per m/s, psi per MPa)
    std::u16string unit;     // the map's unit ("m/s", "MPa"); empty for grades
    TGradingTable grading;   // the contour levels and the grade colours
    std::u16string note;     // why the face has no values between the points; empty when it has
    std::vector<SMapContour> contours;
    std::vector<SMapMarker> markers;
    SMapLegend legend;
    SScaleBar scaleBar;

    /// The colour of a metric value of the field: its place on the scale, or for
    /// a grade map the band's colour (grey below the last band).
    SRgb FieldColour(double metricValue) const;
};

/// How a scene measures its texts.
struct SMapStyle {
    FTextWidth textWidth = EstimatedTextWidth;
};

/// The map of `element` for a `width` × `height` picture. `grading` gives
/// the contour levels (its band bounds) and the grade colours.
SMapScene BuildMapScene(const SSurveyElement& element, const TGradingTable& grading, int width, int height,
                        const SMapStyle& style = {});

/// The object index of the marker at `pixel`; nullopt when no marker is hit.
std::optional<int> HitTest(const SMapScene& scene, SPoint pixel);

/// The element's name as a map shows it ("(unnamed element)" for an empty one).
std::u16string ElementTitle(std::u16string_view element);

}  // namespace Map
