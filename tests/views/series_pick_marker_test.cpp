// Where the suggested first arrival's label goes beside its marker line.
#include <gtest/gtest.h>

#include "gui/paint/SeriesPickMarker.h"

namespace {

TEST(SeriesPickLabel, StaysClearOfTime1AndInsideThePlot)
{
    // Plot 50..650, label 20 wide, 4 pixels from the line.
    struct Case {
        const char* name;
        int pickX;
        int t1X;
        int expected;
    };
    const Case cases[] = {
        {"t1 far right: right of the line", 300, 400, 304},
        {"t1 left of the line: right of it", 300, 280, 304},
        {"t1 on the line: left", 300, 300, 276},
        {"t1 where the label would stand: left", 300, 315, 276},
        {"t1 just beyond the label and its gap: right", 300, 329, 304},
        {"t1 at the label's far gap: left", 300, 328, 276},
        {"at the right edge: left", 630, 100, 606},
        {"t1 in the way but no room on the left: right", 60, 70, 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeriesPickLabelLeft(c.pickX, c.t1X, 20, 4, 50, 650), c.expected) << c.name;
}

}  // namespace
