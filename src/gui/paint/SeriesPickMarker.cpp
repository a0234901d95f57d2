#include "gui/paint/SeriesPickMarker.h"

int SeriesPickLabelLeft(int pickX, int t1X, int textWidth, int gap, int left, int right)
{
    const int rightPlace = pickX + gap;
    const int leftPlace = pickX - gap - textWidth;
    // The label keeps clear of t1's line, so both stay readable.
    const bool t1InTheWay = t1X >= pickX && t1X <= rightPlace + textWidth + gap;
    const bool pastRight = rightPlace + textWidth > right;
    if ((t1InTheWay || pastRight) && leftPlace >= left) return leftPlace;
    return rightPlace;
}
