#pragma once
// The small values the survey map is made of: a point and a rectangle,
// and the mapping between the element's face (metres, y upwards) and the
// picture (pixels, y downwards) at one scale for both directions.

namespace Map {

struct SPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const SPoint&, const SPoint&) = default;
};

struct SRect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
    bool Contains(SPoint p) const { return p.x >= left && p.x <= Right() && p.y >= top && p.y <= Bottom(); }
    /// The area both share; 0 when they do not meet.
    double OverlapArea(const SRect& other) const;
    friend bool operator==(const SRect&, const SRect&) = default;
};

/// The part of the face a map shows, in metres.
struct SFaceBox {
    double x0 = 0.0, y0 = 0.0;  // lower left
    double x1 = 0.0, y1 = 0.0;  // upper right
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
};

/// Face to picture: px = originX + x × scale, py = originY − y × scale.
struct SFaceTransform {
    double scale = 1.0;  // pixels per metre
    double originX = 0.0;
    double originY = 0.0;

    SPoint ToPixel(SPoint face) const { return {originX + face.x * scale, originY - face.y * scale}; }
    SPoint ToFace(SPoint pixel) const { return {(pixel.x - originX) / scale, (originY - pixel.y) / scale}; }
};

}  // namespace Map
