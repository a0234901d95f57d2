/*
 * Works out the summary diagram's layout as plain arithmetic, with no painter and no state beyond
 * a few constants. Each function takes sizes, plus callbacks that measure widths, and returns a
 * value. The callers combine the results.
 */
#include "gui/paint/SummaryLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidest = 24;
constexpr int kGrowth = 20;
constexpr int kAxisRoom = 30;

int GapFor(int width)
{
    // The gap is 2 only at the widest bar. For example, width 10 gets 1 and width 2 gets 0.
    if (width == kWidest) return 2;
    return width >= 3 ? 1 : 0;
}

}  // namespace

SBarWidth ChooseBarWidth(int n, int room)
{
    for (int b = kWidest; b >= 1; --b) {
        const int g = GapFor(b);
        // n bars with n + 2 gaps must fit. For example, n = 10 and room 300 at b = 24: 240 + 12·2
        // = 264 ≤ 300, so {24, 2}. The long long keeps a large n from overflowing int.
        if (static_cast<long long>(n) * b + static_cast<long long>(n + 2) * g <= room) return {b, g};
    }
    // Reached only when n exceeds room, since width 1 has gap 0. The bars then do not fit.
    return {1, 0};
}

int BarRoom(int width, int margin)
{
    // For example, width 500 and margin 10 give 500 − 20 − 30 = 450. A narrow width can make this
    // negative.
    return width - 2 * margin - kAxisRoom;
}

SPanelStack StackPanels(int width, int startHeight, int besideWidth, int commentWidth, int sideLimit,
                        int oneColumnHeight, const std::function<int(int)>& valuesWidth)
{
    SPanelStack s{startHeight, false, false};
    // Grows in 20-pixel steps while the panels side by side are too wide. It stops at sideLimit or
    // oneColumnHeight.
    while (valuesWidth(s.valuesHeight) + besideWidth > width && s.valuesHeight + kGrowth <= sideLimit &&
           s.valuesHeight < oneColumnHeight)
        s.valuesHeight += kGrowth;
    const int side = valuesWidth(s.valuesHeight) + besideWidth;
    if (side <= width) {
        s.commentBelow = side + commentWidth > width;
        return s;
    }
    s.stacked = true;
    s.commentBelow = besideWidth + commentWidth > width;
    // Across the width: the lowest height (in the same steps) whose columns
    // fit; the width only shrinks as the height grows.
    int low = 0;
    // The number of steps needed to reach oneColumnHeight, rounded up. For example, start 100 and
    // one column 250 give (150 + 19) / 20 = 8, so heights 100 to 260 are searched. The search
    // expects valuesWidth never to grow with height. If no step fits, the tallest is taken.
    int high = std::max((oneColumnHeight - startHeight + kGrowth - 1) / kGrowth, 0);
    while (low < high) {
        const int mid = (low + high) / 2;
        if (valuesWidth(startHeight + mid * kGrowth) <= width)
            high = mid;
        else
            low = mid + 1;
    }
    s.valuesHeight = startHeight + low * kGrowth;
    return s;
}

int LabelStep(double pitch, int thickness)
{
    // Zero, negative and NaN pitches all fall here. Otherwise, for example, pitch 4.5 and
    // thickness 12 give ceil(2.67) = 3.
    if (!(pitch > 0)) return 1;
    return std::max(static_cast<int>(std::ceil(thickness / pitch)), 1);
}

QString ShortenText(const QString& text, int maxWidth, const std::function<int(const QString&)>& width)
{
    if (width(text) <= maxWidth) return text;
    const QString dots = QStringLiteral("...");
    QString cut = text;
    while (!cut.isEmpty() && width(cut + dots) > maxWidth) cut.chop(1);
    return cut + dots;
}

// The stable sorts keep the incoming order among equal keys. Any order other than 1 or 2 sorts by
// id.
void SortBars(std::vector<SBarValueIndex>& bars, int order)
{
    const auto byId = [](const SBarValueIndex& a, const SBarValueIndex& b) { return a.objectId < b.objectId; };
    switch (order) {
    case 1:
        std::stable_sort(bars.begin(), bars.end(),
                         [](const SBarValueIndex& a, const SBarValueIndex& b) { return a.value < b.value; });
        break;
    case 2:
        std::stable_sort(bars.begin(), bars.end(), [&byId](const SBarValueIndex& a, const SBarValueIndex& b) {
            // Two empty names compare by id. An empty name sorts before any non-empty one.
            if (a.name.isEmpty() && b.name.isEmpty()) return byId(a, b);
            // QString compares UTF-16 code units.
            return a.name < b.name;
        });
        break;
    default: std::stable_sort(bars.begin(), bars.end(), byId); break;
    }
}
