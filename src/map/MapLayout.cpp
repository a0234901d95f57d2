/*
 * Pure layout arithmetic with no shared state. FaceBoxOf pads the points' bounds. LayoutMapFrame
 * splits the picture into title row, legend column, face room and scale bar row, and derives one
 * scale and origin mapping that box into the room. ScaleBarLength, PlaceLabels and HitMarker then
 * work in the resulting pixels.
 */
#include "map/MapLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Map {
namespace {

constexpr double kHitSlack = 3.0;

}  // namespace

double EstimatedTextWidth(std::u16string_view text, double fontPx)
{
    double em = 0.0;
    // Example: "Wall 1" is 0.85 + 0.6 + 0.3 + 0.3 + 0.3 + 0.6 = 2.95 em, about 35 px at 12 px.
    for (const char16_t c : text) {
        if (c == u' ' || c == u'.' || c == u',' || c == u':' || c == u'i' || c == u'l' || c == u'I' || c == u'j')
            em += 0.3;
        else if (c == u'm' || c == u'w' || c == u'M' || c == u'W')
            em += 0.85;
        else
            em += 0.6;
    }
    return em * fontPx;
}

SFaceBox FaceBoxOf(std::span<const SPoint> points)
{
    if (points.empty()) return {0.0, 0.0, 1.0, 1.0};
    SFaceBox box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const SPoint& p : points) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    const double larger = std::max(box.Width(), box.Height());
    // Example: points (0, 0) and (4, 0) have height 0, so y widens by 1 to −0.5..0.5. The margin
    // is then 0.24, giving −0.24..4.24 by −0.74..0.74.
    const double flat = std::max(larger / 4.0, 0.2);
    const auto widen = [](double& low, double& high, double by) {
        low -= by / 2.0;
        high += by / 2.0;
    };
    if (box.Width() < 1e-9) widen(box.x0, box.x1, flat);
    if (box.Height() < 1e-9) widen(box.y0, box.y1, flat);
    const double margin = std::max(std::max(box.Width(), box.Height()) * 0.06, 0.05);
    return {box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
}

double MapFontPx(int width, int height)
{
    // Example: 600 × 400 gives 8.7, clamped to 9; a smaller side of 690 or more gives 15.
    return std::round(std::clamp(std::min(width, height) / 46.0, 9.0, 15.0));
}

SMapFrame LayoutMapFrame(int width, int height, double fontPx, double legendWidth, const SFaceBox& face)
{
    SMapFrame f;
    const double margin = std::round(fontPx * 0.8);
    const double titleHeight = std::round(fontPx * 1.8);
    const double barHeight = std::round(fontPx * 2.4);
    legendWidth = std::clamp(legendWidth, 0.0, width * 0.45);
    f.title = {margin, margin, std::max(width - 2 * margin, 0.0), titleHeight};
    const double top = f.title.Bottom();
    f.legend = {width - margin - legendWidth, top, legendWidth, std::max(height - margin - top, 0.0)};
    f.faceRoom = {margin, top + fontPx * 0.5, std::max(f.legend.left - 2 * margin, 1.0),
                  std::max(height - margin - barHeight - top - fontPx * 0.5, 1.0)};
    // The smaller ratio makes the face fit both ways at one scale. The 1e-9 floors avoid dividing
    // by a zero extent and keep the scale positive.
    const double scale = std::max(std::min(f.faceRoom.width / std::max(face.Width(), 1e-9),
                                           f.faceRoom.height / std::max(face.Height(), 1e-9)),
                                  1e-9);
    const double w = face.Width() * scale;
    const double h = face.Height() * scale;
    f.face = {f.faceRoom.left + (f.faceRoom.width - w) / 2.0, f.faceRoom.top + (f.faceRoom.height - h) / 2.0, w, h};
    // originX puts x0 on the face's left edge and originY puts y0 on its bottom, so y1 lands on
    // its top as pixel y grows downwards.
    f.transform = {scale, f.face.left - face.x0 * scale, f.face.Bottom() + face.y0 * scale};
    f.scaleBar = {f.face.left, f.face.Bottom() + fontPx * 0.4, f.face.width, barHeight - fontPx * 0.4};
    return f;
}

double ScaleBarLength(double pixelsPerUnit, double maxPixels)
{
    if (!(pixelsPerUnit > 0.0) || !(maxPixels > 0.0)) return 0.0;
    const double longest = maxPixels / pixelsPerUnit;
    // Example: 50 px per metre with 240 px allowed gives longest 4.8 and power 1; 5 is too long,
    // so 2 is chosen.
    const double power = std::pow(10.0, std::floor(std::log10(longest)));
    for (const double m : {5.0, 2.0, 1.0})
        if (m * power <= longest * (1.0 + 1e-12)) return m * power;
    return power;
}

std::vector<SRect> PlaceLabels(std::span<const SPoint> markers, double radius, std::span<const SPoint> sizes,
                               const SRect& bounds)
{
    std::vector<SRect> boxes;
    std::vector<SRect> markerBoxes;
    for (const SPoint& m : markers) markerBoxes.push_back({m.x - radius, m.y - radius, 2 * radius, 2 * radius});
    const double gap = std::max(radius * 0.3, 1.0);
    for (std::size_t k = 0; k < markers.size(); ++k) {
        const SPoint m = markers[k];
        const double w = k < sizes.size() ? sizes[k].x : 0.0;
        const double h = k < sizes.size() ? sizes[k].y : 0.0;
        const double right = m.x + radius + gap;
        const double left = m.x - radius - gap - w;
        // The right and left pairs put the label's bottom or top 0.2 radius past the centre, just
        // above or below the marker's middle. The last two centre the label above and below.
        const SRect candidates[] = {
            {right, m.y - h + radius * 0.2, w, h},          {right, m.y - radius * 0.2, w, h},
            {left, m.y - h + radius * 0.2, w, h},           {left, m.y - radius * 0.2, w, h},
            {m.x - w / 2.0, m.y - radius - gap - h, w, h}, {m.x - w / 2.0, m.y + radius + gap, w, h},
        };
        double best = std::numeric_limits<double>::max();
        SRect chosen = candidates[0];
        for (const SRect& c : candidates) {
            double cost = 0.0;
            // Costs are overlap areas in square pixels. The label's own marker adds nothing, since
            // every candidate clears it by gap.
            for (const SRect& placed : boxes) cost += c.OverlapArea(placed);
            for (std::size_t j = 0; j < markerBoxes.size(); ++j) cost += c.OverlapArea(markerBoxes[j]);
            // Outside the picture's room counts as heavily as covering another label.
            cost += c.width * c.height - c.OverlapArea(bounds);
            // The strict comparison keeps the earlier candidate on ties, and a zero cost ends the
            // search, so the listed order is the preference.
            if (cost < best) {
                best = cost;
                chosen = c;
            }
            if (cost <= 0.0) break;
        }
        boxes.push_back(chosen);
    }
    return boxes;
}

std::optional<std::size_t> HitMarker(std::span<const SPoint> markers, double radius, SPoint pixel)
{
    std::optional<std::size_t> hit;
    // Squared distances avoid square roots. With radius 5, a centre must lie within 8 px.
    double nearest = (radius + kHitSlack) * (radius + kHitSlack);
    for (std::size_t k = 0; k < markers.size(); ++k) {
        const double dx = markers[k].x - pixel.x;
        const double dy = markers[k].y - pixel.y;
        const double d = dx * dx + dy * dy;
        // With <=, a later marker at the same distance wins.
        if (d <= nearest) {
            nearest = d;
            hit = k;
        }
    }
    return hit;
}

}  // namespace Map
