#pragma once
// The summary page's arithmetic, without a window: the bar width and gap
// for n bars, the stacking of the values and statistics panels, names
// shortened with "...", and the order of the bars.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

/// One bar of the diagram.
struct SBarValueIndex {
    std::uint16_t objectId = 0;
    QString name;
    double value = 0;
    int objectIndex = -1;
};

struct SBarWidth {
    int width = 1;
    int gap = 0;
};
/// The widest bar (24 down to 1) for which n bars with their gaps fit into
/// `room` pixels (gap 2 at 24, 1 from 3 to 23, 0 below); 1 and 0 when none fits.
SBarWidth ChooseBarWidth(int n, int room);
/// The room the bars of a diagram of working width `width` have.
int BarRoom(int width, int margin);

/// The panels' arrangement under the diagram.
struct SPanelStack {
    int valuesHeight = 0;
    bool stacked = false;       // the values go below the statistics, across the width
    bool commentBelow = false;  // the comment goes below the statistics, not beside them
};
/// Arranges the panels in `width` pixels. Side by side, the values panel
/// grows from `startHeight` by 20 pixels while it and the panels beside it
/// (`besideWidth`: statistics and grades) are wider than `width`, up to
/// `sideLimit`. When even that does not fit, the statistics come first and
/// the values go below them across the width, as tall as they need to fit
/// it (at most `oneColumnHeight`): the statistics stay in sight whatever
/// the width and the member count. The comment stands beside the
/// statistics when `commentWidth` is left for it, else below them.
SPanelStack StackPanels(int width, int startHeight, int besideWidth, int commentWidth, int sideLimit,
                        int oneColumnHeight, const std::function<int(int height)>& valuesWidth);

/// Every how many bars a label `thickness` pixels thick is drawn so that
/// labels never overlap, the bars being `pitch` pixels apart (1: every bar).
int LabelStep(double pitch, int thickness);

/// `text` cut at the end with "..." so that it is at most `maxWidth` wide.
QString ShortenText(const QString& text, int maxWidth, const std::function<int(const QString&)>& width);

/// Sorts bars by order 0 (object id), 1 (value) or 2 (name, empty names by id).
void SortBars(std::vector<SBarValueIndex>& bars, int order);
