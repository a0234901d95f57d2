#pragma once
// CValueField: the values between the test points of one element. On a
// regular grid (RegularGrid.h) bilinear in each cell; on scattered points
// linear on the triangles of their Delaunay triangulation (Triangulation.h).
// Outside the grid or the triangles there is no value. Fewer than three
// points, or points on one line, give no field at all.
//
// A field is made once per map and then read: by ValueAt for one place, by
// Rasterize for a whole picture, walking each cell or triangle over the
// pixels it covers so that the cost follows the pixels, not their count
// times the triangles'. Immutable after Build; any thread may read it.

#include <optional>
#include <span>
#include <vector>

#include "map/MapGeometry.h"
#include "map/RegularGrid.h"
#include "map/Triangulation.h"

namespace Map {

enum class NInterpolation { none, bilinear, triangles };

class CValueField {
public:
    CValueField() = default;
    /// The field through `points` with `values` (the same count).
    static CValueField Build(std::span<const SPoint> points, std::span<const double> values);

    NInterpolation Kind() const { return kind_; }
    /// The triangles (triangles only), indexes into the points given to Build.
    const std::vector<STriangle>& Triangles() const { return triangles_; }
    /// The grid (bilinear only).
    const SRegularGrid& Grid() const { return grid_; }

    /// The value at a place on the face; nullopt outside the field.
    std::optional<double> ValueAt(SPoint face) const;

    /// The values at the centres of a `width` × `height` pixel raster whose
    /// pixel (0, 0) has its upper left corner at `transform`'s picture
    /// origin offset by (left, top): out[row × width + column], NaN where
    /// there is no value. `out` must hold width × height values.
    void Rasterize(const SFaceTransform& transform, int left, int top, int width, int height,
                   std::span<float> out) const;

private:
    void RasterizeGrid(const SFaceTransform& transform, int left, int top, int width, int height,
                       std::span<float> out) const;
    void RasterizeTriangles(const SFaceTransform& transform, int left, int top, int width, int height,
                            std::span<float> out) const;

    NInterpolation kind_ = NInterpolation::none;
    std::vector<SPoint> points_;
    std::vector<double> values_;
    SRegularGrid grid_;
    std::vector<STriangle> triangles_;
};

}  // namespace Map
