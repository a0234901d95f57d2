// The grid's drawing arithmetic: columns, visible rows at the top, middle
// and end of a long grid, cell rectangles with scrolling and a fixed
// header, the cell under a point, paging, scrolling into view and the
// sort indicator.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gui/grid/GridGeometry.h"

namespace {

// A header of 26 and n object pairs: main rows 22 high, detail rows hidden
// except the ones listed as open (100 high).
struct Grid {
    explicit Grid(int objects, std::vector<int> open = {})
    {
        std::vector<int> h{26};
        for (int k = 0; k < objects; ++k) {
            h.push_back(22);
            h.push_back(std::find(open.begin(), open.end(), k) != open.end() ? 100 : 0);
        }
        rows.Assign(h);
        lefts = ColumnLefts(std::vector<int>{80, 60, 100, 50});
        g.rows = &rows;
        g.columnLefts = lefts;
        g.fixedRows = 1;
    }
    CRowOffsets rows;
    std::vector<int> lefts;
    SGridGeometry g;
};

}  // namespace

TEST(GridGeometry, ColumnsFromWidths)
{
    const std::vector<int> lefts = ColumnLefts(std::vector<int>{80, 0, 100});
    EXPECT_EQ(lefts, (std::vector<int>{0, 80, 80, 180}));
    struct {
        int x;
        int col;
    } cases[] = {{-1, -1}, {0, 0}, {79, 0}, {80, 2}, {179, 2}, {180, -1}};
    for (const auto& c : cases) EXPECT_EQ(ColumnAt(lefts, c.x), c.col) << c.x;
}

TEST(GridGeometry, VisibleRowsAtTopMiddleAndEndOfALongGrid)
{
    Grid grid(20000);
    // 26 header + 220 pixels of rows: ten main rows (their hidden details
    // between); the hidden detail row after the tenth takes no room.
    const int viewport = 26 + 220;
    SRowSpan top = VisibleRows(grid.g, viewport);
    EXPECT_EQ(top.first, 1);
    EXPECT_EQ(top.last, 19);

    grid.g.scroll.setY(22 * 10000 + 11);  // halfway into object 10000's main row
    SRowSpan middle = VisibleRows(grid.g, viewport);
    EXPECT_EQ(middle.first, 2 * 10000 + 1);
    EXPECT_EQ(middle.last, 2 * 10010 + 1);

    grid.g.scroll.setY(grid.g.ScrollHeight() - 220);
    SRowSpan end = VisibleRows(grid.g, viewport);
    EXPECT_EQ(end.last, 2 * 19999 + 1);  // its hidden detail row takes no room
    EXPECT_EQ(end.first, 2 * 19990 + 1);
}

TEST(GridGeometry, HeaderOnlyOrNoRoomShowsNoRows)
{
    Grid empty(0);
    EXPECT_TRUE(VisibleRows(empty.g, 400).IsEmpty());
    Grid grid(5);
    EXPECT_TRUE(VisibleRows(grid.g, 26).IsEmpty());
}

TEST(GridGeometry, CellRectanglesScrollBelowAFixedHeader)
{
    Grid grid(10, {0});
    grid.g.scroll = {30, 50};
    // The header scrolls sideways only.
    EXPECT_EQ(CellRect(grid.g, 0, 1), QRect(80 - 30, 0, 60, 26));
    // Object 0's main row (content top 0) and open detail row (22).
    EXPECT_EQ(CellRect(grid.g, 1, 0), QRect(-30, 26 - 50, 80, 22));
    EXPECT_EQ(CellRect(grid.g, 2, 0), QRect(-30, 26 + 22 - 50, 80, 100));
    EXPECT_EQ(RangeRect(grid.g, 2, 1, 3), QRect(80 - 30, 26 + 22 - 50, 210, 100));
    EXPECT_TRUE(CellRect(grid.g, 99, 0).isNull());
}

TEST(GridGeometry, PointsFindHeaderBeforeRows)
{
    Grid grid(10, {0});
    grid.g.scroll = {0, 40};
    EXPECT_EQ(CellAt(grid.g, {5, 5}), (SCellId{0, 0}));
    // y 26 in the viewport is content y 40: object 0's detail row (22..122).
    EXPECT_EQ(CellAt(grid.g, {85, 26}), (SCellId{2, 1}));
    EXPECT_EQ(CellAt(grid.g, {85, 26 + 122 - 40}), (SCellId{3, 1}));
    EXPECT_FALSE(CellAt(grid.g, {500, 30}).IsValid());
}

TEST(GridGeometry, PagingMovesAPageOfShownRows)
{
    Grid grid(100);
    // A page of 110 pixels holds five main rows.
    EXPECT_EQ(PageDownRow(grid.g, 1, 110), 11);
    EXPECT_EQ(PageUpRow(grid.g, 11, 110), 1);
    EXPECT_EQ(PageUpRow(grid.g, 1, 110), 1);
    EXPECT_EQ(PageDownRow(grid.g, 199, 110), 199);
    // A page a little higher than five rows: both ways five rows.
    EXPECT_EQ(PageDownRow(grid.g, 11, 115), 21);
    EXPECT_EQ(PageUpRow(grid.g, 21, 115), 11);
}

TEST(GridGeometry, ScrollingShowsARowOrColumnWithTheLeastMove)
{
    Grid grid(100);
    grid.g.scroll = {0, 220};
    EXPECT_EQ(ScrollToShowRow(grid.g, 1, 110), 0);          // above: to its top
    EXPECT_EQ(ScrollToShowRow(grid.g, 21, 110), 220);       // shown: unchanged
    EXPECT_EQ(ScrollToShowRow(grid.g, 31, 110), 330 - 88);  // below: its bottom at the page's
    EXPECT_EQ(ScrollToShowColumn(grid.g, 3, 150), 290 - 150);
    EXPECT_EQ(ScrollToShowColumn(grid.g, 0, 150), 0);
}

TEST(GridGeometry, SortIndicatorPointsUpWhenAscending)
{
    const QRect header(100, 0, 80, 26);
    const std::vector<QPoint> up = SortIndicator(header, true);
    const std::vector<QPoint> down = SortIndicator(header, false);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_LT(up[2].y(), up[0].y());
    EXPECT_GT(down[2].y(), down[0].y());
    for (const QPoint& p : up) EXPECT_TRUE(header.contains(p));
}

TEST(GridGeometry, PrintedRowsFillPagesWhole)
{
    struct {
        std::vector<int> heights;
        int room;
        std::vector<int> pages;
    } cases[] = {
        {{}, 100, {}},
        {{22, 22, 22}, 44, {1, 1, 2}},
        {{22, 0, 22, 0, 22}, 44, {1, 1, 1, 1, 2}},       // collapsed detail rows take no room
        {{22, 300, 22}, 100, {1, 2, 3}},                  // a tall row: a page of its own
        {{300, 22}, 100, {1, 2}},                         // also when it comes first
        {{50, 50, 1}, 100, {1, 1, 2}},                    // exactly full, then the next page
    };
    for (const auto& c : cases) EXPECT_EQ(PrintPages(c.heights, c.room), c.pages) << c.room;
}
