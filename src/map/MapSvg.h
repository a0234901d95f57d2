#pragma once
// The survey map as an SVG drawing, written as plain text from the scene
// (MapScene.h): the face, the coloured field (in small cells, runs of one
// colour joined), the contour lines (class "contour", their level in
// data-level, metric m/s), the point markers (class "point", the object's
// id in data-id) with their id labels as text, the legend and the scale
// bar. Nothing of Qt: the command line writes it without a display.

#include <string>

#include "map/MapScene.h"

namespace Map {

/// The drawing of `scene`, UTF-8.
std::string MapSvg(const SMapScene& scene);

/// Writes the drawing into a file beside `path` and renames it over
/// `path` when complete (CAtomicFile). The stream layer's error code
/// (errNone when written); a failure leaves the old file.
int WriteMapSvg(const SMapScene& scene, const std::u16string& path);

}  // namespace Map
