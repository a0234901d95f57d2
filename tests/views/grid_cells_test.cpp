// The cell classes' rules without a window: gradient kinds and the halved
// selection, the four-corner fill, picture placement and the multi-bitmap
// hit test, the gripper's clicks, the bar and its markers, the detail
// row's height steps, and CSensitiveArea's priorities.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "gui/grid/GridCellBar.h"
#include "gui/grid/GridCellDetail.h"
#include "gui/grid/GridCellDetailGripper.h"
#include "gui/grid/GridCellGradient.h"
#include "gui/grid/GridImageList.h"
#include "gui/grid/MultiBmpInfo.h"
#include "gui/paint/SensitiveArea.h"

namespace {

constexpr QRgb kA = qRgb(188, 224, 232);
constexpr QRgb kB = qRgb(242, 245, 253);

// Builds the mouse record that OnClick takes; the default 80 by 22 size matches the cell size
// passed to HitTest in the multi-bitmap test.
SCellMouse ClickAt(int x, int y, QSize size = {80, 22})
{
    SCellMouse m;
    m.point = {x, y};
    m.size = size;
    return m;
}

}  // namespace

// Corners are given as top-left, top-right, bottom-left, bottom-right: equal left pair and equal
// right pair mean horizontal, equal top pair and equal bottom pair mean vertical, and the crossed
// pattern means four-corner.
TEST(GradientCell, KindFollowsTheCorners)
{
    struct {
        SGradientCorners corners;
        NGradientKind kind;
    } cases[] = {
        {{kA, kA, kA, kA}, NGradientKind::solid},
        {{kA, kB, kA, kB}, NGradientKind::horizontal},
        {{kA, kA, kB, kB}, NGradientKind::vertical},
        {{kA, kB, kB, kA}, NGradientKind::fourCorner},
        {{}, NGradientKind::horizontal},  // red left, green right by default
    };
    for (const auto& c : cases) EXPECT_EQ(GradientKind(c.corners), c.kind);
}

TEST(GradientCell, SelectionHalvesEveryChannelAndSettersReturnTheOldColour)
{
    // Each channel is halved by integer division, rounding down: 188, 224, 232 become 94, 112,
    // 116, and 1 and 255 become 0 and 127.
    EXPECT_EQ(Halved(qRgb(188, 224, 232)), qRgb(94, 112, 116));
    EXPECT_EQ(Halved(qRgb(1, 0, 255)), qRgb(0, 0, 127));
    CGridCellGradient cell;
    // A new cell starts with red at top-left and green at bottom-right, which is the default pair
    // the kind table reads as horizontal.
    EXPECT_EQ(cell.SetTopLeft(kA), qRgb(255, 0, 0));
    EXPECT_EQ(cell.SetTopLeft(kB), kA);
    EXPECT_EQ(cell.SetBottomRight(kB), qRgb(0, 255, 0));
}

TEST(GradientCell, FourCornerFillMeetsEachCornerColour)
{
    const SGradientCorners c{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    // A size of 41 by 21 puts the last pixel at (40, 20), so (20, 10) is exactly halfway along
    // both axes; red and white average to 255 and 127.5, expected as 128.
    const QSize size(41, 21);
    EXPECT_EQ(FourCornerColour(c, size, {0, 0}), c.topLeft);
    EXPECT_EQ(FourCornerColour(c, size, {40, 0}), c.topRight);
    EXPECT_EQ(FourCornerColour(c, size, {0, 20}), c.bottomLeft);
    EXPECT_EQ(FourCornerColour(c, size, {40, 20}), c.bottomRight);
    // The middle lies on the diagonal: half top-left, half bottom-right.
    EXPECT_EQ(FourCornerColour(c, size, {20, 10}), qRgb(255, 128, 128));
    // The whole image must agree with the per-pixel colour at the far corner, so it fills every
    // pixel up to size minus one.
    const QImage image = FourCornerImage(c, size);
    EXPECT_EQ(image.pixel(40, 20), c.bottomRight);
}

TEST(MultiBmpInfo, PlacementByAnchorAndCentreFlags)
{
    const QSize cell(100, 40);
    const QSize image(22, 19);
    // Builds an entry from placement fields only; each flag pair picks the edge the point anchors,
    // centring and percent of the cell size.
    const auto entry = [](double x, double y, bool left, bool top, bool centreX, bool centreY, bool pctX, bool pctY) {
        MULTIBMPINFO e;
        e.x = x;
        e.y = y;
        e.anchorLeft = left;
        e.anchorTop = top;
        e.centreHorizontally = centreX;
        e.centreVertically = centreY;
        e.xInPercent = pctX;
        e.yInPercent = pctY;
        return e;
    };
    struct {
        MULTIBMPINFO e;
        QRect rect;
    } cases[] = {
        {entry(5, 1, true, true, false, false, false, false), {5, 1, 22, 19}},
        {entry(50, 20, false, false, false, false, false, false), {28, 1, 22, 19}},   // right/bottom at the anchor
        {entry(50, 50, true, true, true, true, true, true), {39, 11, 22, 19}},        // centred on 50 %, 50 %
        {entry(100, 0, false, true, false, false, true, false), {78, 0, 22, 19}},      // right edge at 100 %
    };
    // Traced with a 100 by 40 cell and a 22 by 19 picture: a right/bottom anchor at (50, 20) gives
    // 50-22=28 and 20-19=1; 50 % centred gives 50-11=39 and 20-9=11; 100 % on a right anchor gives
    // 100-22=78.
    for (const auto& c : cases) EXPECT_EQ(EntryRect(c.e, cell, image), c.rect);
}

TEST(MultiBmpCell, EntriesKeepTheirOrderAndAClickReportsTheFirstShownOne)
{
    CGridImageList images(QSize(22, 19), {});
    CGridCellMultiBmp cell;
    cell.SetImageList(&images);
    // Entries anchored top-left at x, so an entry at x spans x to x+21 with the 22-wide pictures.
    const auto at = [](int id, int order, double x) {
        MULTIBMPINFO e;
        e.id = id;
        e.order = order;
        e.x = x;
        e.anchorLeft = e.anchorTop = true;
        return e;
    };
    ASSERT_TRUE(cell.AddEntry(at(7, 2, 0)));
    // Entries are kept by ascending order, and equal orders keep the order they were added in.
    ASSERT_TRUE(cell.AddEntry(at(3, 1, 0)));   // goes before 7
    ASSERT_TRUE(cell.AddEntry(at(9, 2, 40)));  // after 7: equal order
    // The point (5, 5) lies in both id 3 and id 7, which overlap at x 0; the first one in order is
    // reported.
    EXPECT_EQ(cell.HitTest({5, 5}, {80, 22}), 3);
    cell.SetHidden(3, true);
    EXPECT_TRUE(cell.IsHidden(3));
    EXPECT_EQ(cell.HitTest({5, 5}, {80, 22}), 7);
    // A hidden flag survives an entry inserted before it.
    ASSERT_TRUE(cell.AddEntry(at(1, 0, 60)));
    EXPECT_TRUE(cell.IsHidden(3));
    EXPECT_FALSE(cell.IsHidden(7));
    EXPECT_EQ(cell.HitTest({45, 5}, {80, 22}), 9);
    // x 30 lies past id 7's picture and before id 9's at 40, so no entry is hit and -1 comes back.
    EXPECT_EQ(cell.HitTest({30, 5}, {80, 22}), -1);
    cell.OnClick(ClickAt(45, 5));
    EXPECT_EQ(cell.LastHit(), 9);
}

TEST(GripperCell, ClicksFlipTheArrowAndTheSummaryIcon)
{
    CGridImageList images(QSize(22, 19), {});
    // A new gripper starts collapsed and in the summary; the arrow lies near x 10 and the summary
    // icon near x 35, with a gap at 28.
    struct {
        const char* what;
        QPoint point;
        int hit;
        bool collapsed;
        bool inSummary;
    } cases[] = {
        {"arrow while collapsed", {10, 8}, CGridCellDetailGripper::imgCollapsed, false, true},
        {"summary icon while in summary", {35, 8}, CGridCellDetailGripper::imgInSummary, true, false},
        {"between the pictures", {28, 8}, -1, true, true},
        {"beside the pictures", {70, 8}, -1, true, true},
    };
    for (const auto& c : cases) {
        // A fresh gripper for every case, so each click starts from the default states.
        CGridCellDetailGripper gripper;
        gripper.SetImageList(&images);
        gripper.OnClick(ClickAt(c.point.x(), c.point.y()));
        EXPECT_EQ(gripper.LastHit(), c.hit) << c.what;
        EXPECT_EQ(gripper.IsCollapsed(), c.collapsed) << c.what;
        EXPECT_EQ(gripper.IsInSummary(), c.inSummary) << c.what;
    }
    // The second click on the arrow closes it again; on the grey icon it joins.
    CGridCellDetailGripper gripper;
    gripper.SetImageList(&images);
    // Expanded and out of the summary, the same two points now report the other two pictures.
    gripper.SetCollapsed(false);
    gripper.SetInSummary(false);
    gripper.OnClick(ClickAt(10, 8));
    EXPECT_EQ(gripper.LastHit(), CGridCellDetailGripper::imgExpanded);
    EXPECT_TRUE(gripper.IsCollapsed());
    gripper.OnClick(ClickAt(35, 8));
    EXPECT_EQ(gripper.LastHit(), CGridCellDetailGripper::imgNotInSummary);
    EXPECT_TRUE(gripper.IsInSummary());
    EXPECT_FALSE(gripper.IsHidden(CGridCellDetailGripper::imgInSummary));
}

TEST(BarCell, GeometryOfBarAndMarkers)
{
    // The cell starts at x 10 and is 200 wide: value 50 in the range 0 to 100 gives a 100-pixel
    // bar; values outside the range clamp to zero or the full width.
    const QRect cell(10, 5, 200, 22);
    struct {
        const char* what;
        SBarValues values;
        bool focus;
        QRect bar;
    } cases[] = {
        {"half", {100, 0, 50, 10, 90, true, true}, false, QRect(10, 5, 100, 22)},
        {"below the minimum draws the minimum's length", {100, 0, -20, 10, 90, true, true}, false, QRect()},
        {"full", {100, 0, 100, 10, 90, true, true}, false, QRect(10, 5, 200, 22)},
        {"beyond the maximum stops at the cell", {100, 0, 150, 10, 90, true, true}, false, QRect(10, 5, 200, 22)},
        {"focused: one pixel inside, right edge at the end plus one", {100, 0, 50, 10, 90, true, true}, true,
         QRect(11, 6, 100, 20)},
        {"empty range", {0, 0, 50, 10, 90, true, true}, false, QRect()},
    };
    for (const auto& c : cases) EXPECT_EQ(BarGeometry(c.values, cell, c.focus).bar, c.bar) << c.what;

    // With both flags false the markers are computed: 10 % and 90 % of 200 from x 10 put them at
    // 30 and 190, each one pixel either side, and from y 5+2 to 5+22-1-2.
    const SBarGeometry markers = BarGeometry({100, 0, 50, 10, 90, false, false}, cell, false);
    ASSERT_TRUE(markers.lower && markers.upper);
    EXPECT_EQ(*markers.lower, QRect(QPoint(29, 7), QPoint(31, 24)));
    EXPECT_EQ(*markers.upper, QRect(QPoint(189, 7), QPoint(191, 24)));
    EXPECT_FALSE(BarGeometry({}, cell, false).lower);
    // A cell with no width gives a null bar whatever the values.
    EXPECT_TRUE(BarGeometry({}, QRect(0, 0, 0, 22), false).bar.isNull());
}

TEST(BarCell, SettersReturnThePreviousValuesAndTextReadsOnTheBar)
{
    CGridCellBar bar;
    EXPECT_EQ(bar.SetMaximum(500), 100);
    EXPECT_EQ(bar.SetValue(7), 50);
    EXPECT_EQ(bar.SetMinimum(1), 0);
    // The previous values show the defaults of the bar colour and the selected bar colour.
    EXPECT_EQ(bar.SetBarColour(qRgb(0, 160, 191)), qRgb(70, 70, 255));
    EXPECT_EQ(bar.SetSelectedBarColour(qRgb(0, 120, 151)), qRgb(30, 30, 100));
    // The text colour is black on the light fill and white on the dark one.
    EXPECT_EQ(TextOnFill(qRgb(0, 160, 191)), qRgb(0, 0, 0));
    EXPECT_EQ(TextOnFill(qRgb(30, 30, 100)), qRgb(255, 255, 255));
}

TEST(DetailCell, HeightStepsOfExpandingAndCollapsing)
{
    // The expanded height is the content plus 7, so the empty content height is 40.
    EXPECT_EQ(ExpandedHeight(100), 107);
    EXPECT_EQ(ExpandedHeight(CGridCellDetail::kEmptyContentHeight), 47);
    // Expanding grows by 15 a step, but never past the target: 40 plus 15 is cut to 47.
    EXPECT_EQ(ExpandStep(2, 47), 17);
    EXPECT_EQ(ExpandStep(40, 47), 47);
    // Collapsing shrinks by 15 a step; 17 leaves 2, which drops to 0, while 18 leaves 3.
    EXPECT_EQ(CollapseStep(47), 32);
    EXPECT_EQ(CollapseStep(17), 2 - 2);  // 2 or less becomes 0
    EXPECT_EQ(CollapseStep(18), 3);
}

TEST(SensitiveArea, HighestPriorityWinsAndTheFirstRegisteredOnATie)
{
    CSensitiveArea areas;
    // The arguments read rect, priority, value, id, optional text and an enabled flag; ids 2 and 3
    // share rect and priority.
    areas.Add(QRect(0, 0, 100, 100), 1, 10, 1, QStringLiteral("low"));
    areas.Add(QRect(10, 10, 20, 20), 5, 20, 2);
    areas.Add(QRect(10, 10, 20, 20), 5, 30, 3);
    areas.Add(QRect(0, 0, 200, 200), 9, 40, 4, std::nullopt, false);  // not enabled: never added
    EXPECT_EQ(areas.Count(), 3);

    const auto id = [&areas](QPoint p) {
        const auto hit = areas.HitTest(p);
        return hit ? hit->id : 0;
    };
    EXPECT_EQ(id({15, 15}), 2);
    // The area's right and bottom edges include left plus width, one pixel past QRect::right(), so
    // (30, 30) still hits id 2.
    EXPECT_EQ(id({30, 30}), 2);  // right and bottom edges belong to the area
    EXPECT_EQ(id({31, 31}), 1);
    // The lambda maps a miss to id 0.
    EXPECT_EQ(id({150, 150}), 0);
    const auto hit = areas.HitTest({50, 50});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->value, 10);
    EXPECT_EQ(hit->text, QStringLiteral("low"));
    EXPECT_EQ(hit->rect, QRect(0, 0, 100, 100));

    // An inactive area is passed over, so the later tie, id 3, wins.
    areas.SetActive(2, false);
    EXPECT_EQ(id({15, 15}), 3);
    areas.Clear();
    EXPECT_FALSE(areas.HitTest({15, 15}));
}

TEST(SensitiveArea, TextAreasTakeTheTextsExtent)
{
    CSensitiveArea areas;
    const QFontMetrics metrics{QFont()};
    const QString text = QStringLiteral("[Reset Time1]");
    // A text area sits at the given x and y and takes the single-line size of the text in these
    // metrics.
    const QRect rect = areas.AddText(metrics, 12, 30, text, 1, 0, 7);
    EXPECT_EQ(rect.topLeft(), QPoint(12, 30));
    EXPECT_EQ(rect.size(), metrics.size(Qt::TextSingleLine, text));
    // A disabled text area still returns its rect but is not stored, so Count stays 1.
    const QRect skipped = areas.AddText(metrics, 0, 0, text, 1, 0, 8, false);
    EXPECT_EQ(skipped.size(), rect.size());
    EXPECT_EQ(areas.Count(), 1);
    ASSERT_TRUE(areas.HitTest({13, 31}));
    EXPECT_EQ(areas.HitTest({13, 31})->text, text);
}
