/*
 * Places a picture in a cell from its anchor and flags, and gives the insertion point that keeps
 * entries sorted by order.
 */
#include "gui/grid/MultiBmpInfo.h"

#include <cmath>

namespace {

// Anchor → left (or top) edge of a picture `length` long.
int Place(double anchor, int length, bool centre, bool leading)
{
    const int at = static_cast<int>(std::floor(anchor));
    // Example: anchor 10.7 and length 5 give 8 centred, 10 leading and 5 trailing.
    if (centre) return at - length / 2;
    return leading ? at : at - length;
}

}  // namespace

QRect EntryRect(const MULTIBMPINFO& e, QSize cell, QSize image)
{
    const double ax = e.xInPercent ? e.x * cell.width() / 100.0 : e.x;
    const double ay = e.yInPercent ? e.y * cell.height() / 100.0 : e.y;
    const int left = Place(ax, image.width(), e.centreHorizontally, e.anchorLeft);
    const int top = Place(ay, image.height(), e.centreVertically, e.anchorTop);
    return {left, top, image.width(), image.height()};
}

std::size_t InsertPosition(const std::vector<MULTIBMPINFO>& entries, int order)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].order <= order) at = i + 1;
    return at;
}
