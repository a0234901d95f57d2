#pragma once
// The survey map (map/MapScene) drawn with QPainter: the same map as the
// SVG file, for the Map page, PNG files and the report. The field is
// sampled once per device pixel of the face; markers, labels, contours,
// legend and scale bar are drawn as vectors, so a PDF keeps them sharp.
// Qt Gui only; the thread of the QGuiApplication.

#include <QFont>
#include <QImage>

#include "map/MapScene.h"

class QPainter;

/// The font a map's texts are drawn in at `pixelSize`.
QFont MapFont(double pixelSize);

/// A scene's texts measured in the map's font.
Map::SMapStyle QtMapStyle();

/// Draws `scene` with its picture's (0, 0) at the painter's origin.
void DrawMapScene(QPainter& p, const Map::SMapScene& scene);

/// The scene as an opaque picture of its size.
QImage RenderMapImage(const Map::SMapScene& scene);

/// The field's colours over the face: one pixel per pixel of the picture,
/// transparent where there is no value; the face's upper left pixel first.
QImage FieldImage(const Map::SMapScene& scene);
