#include "gui/paint/SummaryLayout.h"

#include <algorithm>

namespace {

constexpr int kWidest = 24;
constexpr int kGrowth = 20;
constexpr int kAxisRoom = 30;

int GapFor(int width)
{
    if (width == kWidest) return 2;
    return width >= 3 ? 1 : 0;
}

}  // namespace

SBarWidth ChooseBarWidth(int n, int room)
{
    for (int b = kWidest; b >= 1; --b) {
        const int g = GapFor(b);
        if (static_cast<long long>(n) * b + static_cast<long long>(n + 2) * g <= room) return {b, g};
    }
    return {1, 0};
}

int BarRoom(int width, int margin)
{
    return width - 2 * margin - kAxisRoom;
}

SPanelStack StackPanels(int width, int startHeight, int statisticsWidth, int oneColumnHeight,
                        const std::function<int(int)>& valuesWidth)
{
    SPanelStack s{startHeight, false};
    while (valuesWidth(s.valuesHeight) + statisticsWidth > width) {
        s.stacked = true;
        if (s.valuesHeight >= oneColumnHeight) break;
        s.valuesHeight += kGrowth;
    }
    return s;
}

QString ShortenText(const QString& text, int maxWidth, const std::function<int(const QString&)>& width)
{
    if (width(text) <= maxWidth) return text;
    const QString dots = QStringLiteral("...");
    QString cut = text;
    while (!cut.isEmpty() && width(cut + dots) > maxWidth) cut.chop(1);
    return cut + dots;
}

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
            if (a.name.isEmpty() && b.name.isEmpty()) return byId(a, b);
            // QString compares UTF-16 code units.
            return a.name < b.name;
        });
        break;
    default: std::stable_sort(bars.begin(), bars.end(), byId); break;
    }
}
