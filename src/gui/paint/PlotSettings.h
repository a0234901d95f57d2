#pragma once
// TPlotSettings: what a plot frame (CGraphGrid) draws - the rectangle, both
// ranges with their steps, label formats, titles and units, what each side
// and each zero line shows, grid lines and open ends. A plain value that the
// frame copies.

#include <cstdint>
#include <string>

/// A rectangle in device units. The plot's mapping puts the range ends on
/// `left`/`right` and `top`/`bottom` themselves.
struct SPlotRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const SPlotRect&, const SPlotRect&) = default;
};

struct SPlotColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const SPlotColour&, const SPlotColour&) = default;
};

/// Bits of the side flags (topFlags ... rightFlags) and, for the line and the
/// ticks, of the zero-line flags. "Inside" is into the plot; on a zero line it
/// is above the horizontal one and right of the vertical one.
enum NPlotFlag : std::uint32_t {
    plotAxisLine = 0x1,        // the axis line from one end of the range to the other
    plotMajorInside = 0x2,
    plotMajorOutside = 0x4,
    plotMinorInside = 0x8,
    plotMinorOutside = 0x10,
    plotLabels = 0x20,         // labels at the major ticks
    plotLabelsRotated = 0x40,  // labels read upwards (implies labels)
    plotTitle = 0x80,
    plotTitleRotated = 0x100,  // the title reads upwards (implies the title)
    plotAxisGridPen = 0x400,   // the axis line is drawn with the grid pen
};

enum class NPlotSide { top, bottom, left, right };

struct TPlotSettings {
    /// The caller's rectangle: the outer one (the plot rectangle is it shrunk
    /// by the margins), or with rectIsPlotArea the plot rectangle itself.
    SPlotRect rect;
    std::int32_t rectIsPlotArea = 0;

    double xMin = 0;
    double xMax = 0;
    double xStep = 0;       // major ticks and labels; 0: none
    double xMinorStep = 0;  // minor ticks; 0: none
    std::u16string xFormat = u"%0.0lf";  // printf format of one double
    std::u16string xTitle;
    std::u16string xUnit;   // appended to every x label

    double yMin = 0;
    double yMax = 0;
    double yStep = 0;
    double yMinorStep = 0;
    std::u16string yFormat = u"%0.0lf";
    std::u16string yTitle;
    std::u16string yUnit;

    std::uint32_t topFlags = 0x1F;
    std::uint32_t bottomFlags = 0xBF;
    std::uint32_t leftFlags = 0x13F;
    std::uint32_t rightFlags = 0x1F;
    std::uint32_t hZeroFlags = 0x1F;  // the line y = 0, drawn only when yMin < 0 < yMax
    std::uint32_t vZeroFlags = 0x1F;  // the line x = 0, drawn when xMin <= 0 <= xMax

    std::uint8_t hGrid = 1;  // horizontal grid lines at the y major ticks
    std::uint8_t vGrid = 1;  // vertical grid lines at the x major ticks

    // An open end: the axis runs on beyond it. Labels go one step further and
    // are cut off at the plot's edge; no margin is kept for half a label there.
    std::uint8_t xOpenEnd = 0;
    std::uint8_t xOpenStart = 0;
    std::uint8_t yOpenEnd = 0;
    std::uint8_t yOpenStart = 0;

    SPlotColour gridColour{168, 168, 168};
};

/// The flags of one side.
inline std::uint32_t SideFlags(const TPlotSettings& s, NPlotSide side)
{
    switch (side) {
    case NPlotSide::top: return s.topFlags;
    case NPlotSide::bottom: return s.bottomFlags;
    case NPlotSide::left: return s.leftFlags;
    case NPlotSide::right: return s.rightFlags;
    }
    return 0;
}

/// Top and bottom carry the x axis, left and right the y axis.
inline bool IsXSide(NPlotSide side)
{
    return side == NPlotSide::top || side == NPlotSide::bottom;
}
