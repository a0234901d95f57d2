#pragma once
// Laying a plot frame out without a window: the margin of every side from
// its ticks, labels and title, the half labels at the ends of each labelled
// axis, and the plot and outer rectangles. Text is measured through a small
// interface, which the frame answers with font metrics and tests with fixed
// numbers.

#include "gui/paint/PlotScale.h"
#include "gui/paint/PlotSettings.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class IPlotTextMetrics {
public:
    virtual ~IPlotTextMetrics() = default;
    /// Width of the text laid out in one line, in device units.
    virtual int TextWidth(std::u16string_view text) const = 0;
    /// Height of a line of text, in device units.
    virtual int TextHeight() const = 0;
};

/// The finished text of a label: the axis format applied to the value, the
/// unit appended, and whatever the frame's label callback makes of it.
using PlotLabelText = std::function<std::u16string(NPlotSide side, double value)>;

/// The axis format applied to the value with the unit appended.
std::u16string FormatPlotLabel(std::u16string_view format, double value, std::u16string_view unit);

/// Tick lengths for a pen width (at least 1).
inline int MajorTickLength(int penWidth) { return 5 * penWidth; }
inline int MinorTickLength(int penWidth) { return 3 * penWidth; }
/// Room between the ticks and the labels, and between the labels and the title.
inline int PlotTextGap(int penWidth) { return 2 * penWidth; }

/// The values that get a label on one side: the major ticks of the range,
/// with an open end one step more beyond it.
std::vector<double> PlotLabelValues(const TPlotSettings& s, NPlotSide side);

struct SPlotSideLayout {
    int margin = 0;        // from the axis line to the outer rectangle
    int tickExtent = 0;    // how far the outer ticks reach beyond the axis line
    int labelOffset = 0;   // from the axis line to the labels' near edge
    int labelExtent = 0;   // the widest label across the side
    int titleOffset = 0;   // from the axis line to the title's near edge
    int titleExtent = 0;   // the title across the side
};

struct SPlotLayout {
    SPlotRect outer;
    SPlotRect plot;
    std::array<SPlotSideLayout, 4> sides{};  // by NPlotSide

    const SPlotSideLayout& Side(NPlotSide side) const { return sides[static_cast<std::size_t>(side)]; }
};

/// Lays the frame out: each margin is the sum of the title's extent across
/// the side, the widest label's extent across it and the outer tick length
/// (with gaps between them), at least half the extent of the label at an end
/// of a labelled axis that is not open. The plot rectangle is rect shrunk by
/// the margins, or with rectIsPlotArea rect itself inside the outer one
/// grown by them. A rectangle too small for its margins gives an empty plot
/// rectangle, never an inverted one.
SPlotLayout LayoutPlot(const TPlotSettings& s, const IPlotTextMetrics& metrics, int penWidth,
                       const PlotLabelText& labelText);
