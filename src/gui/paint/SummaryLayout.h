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

/// The panels' arrangement: the values panel's height and whether the
/// comment goes below the statistics (stacked).
struct SPanelStack {
    int valuesHeight = 0;
    bool stacked = false;
};
/// Starting at `startHeight`, the values panel grows by 20 pixels while its
/// width (`valuesWidth` at a height) plus the statistics panel's exceeds
/// `width`; the growth stops when the values fit one column
/// (`oneColumnHeight`).
SPanelStack StackPanels(int width, int startHeight, int statisticsWidth, int oneColumnHeight,
                        const std::function<int(int height)>& valuesWidth);

/// `text` cut at the end with "..." so that it is at most `maxWidth` wide.
QString ShortenText(const QString& text, int maxWidth, const std::function<int(const QString&)>& width);

/// Sorts bars by order 0 (object id), 1 (value) or 2 (name, empty names by id).
void SortBars(std::vector<SBarValueIndex>& bars, int order);
