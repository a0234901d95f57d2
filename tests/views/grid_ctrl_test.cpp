// The grid control on its own: painting only the rows that meet the
// viewport, the whole grid as one picture, the call after a paint, the
// notifications of mouse and keys, list-mode selection with Ctrl and
// Shift, keyboard navigation over hidden rows, in-place editing, sorting
// and deleting rows with the focus following, the wheel, and what
// accessibility reads from it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <set>

#include "gui/grid/GridCtrl.h"

namespace {

constexpr QRgb kStripe = qRgb(10, 200, 30);

// A cell that counts its paints and can ask for a call after the paint.
class CCountingCell : public CGridCell {
public:
    void Draw(QPainter& painter, const SCellPaint& cell) override
    {
        ++draws;
        rows.insert(cell.row);
        CGridCell::Draw(painter, cell);
        if (askAfterPaint && cell.grid) {
            askAfterPaint = false;
            cell.grid->CallAfterPaint([this] { ++afterPaint; });
        }
    }
    int draws = 0;
    int afterPaint = 0;
    bool askAfterPaint = false;
    std::set<int> rows;
};

class GridCtrlTest : public ::testing::Test {
protected:
    /// A header and `rows` rows of 3 columns (80, 60, 100), texts "r<row>c<col>".
    void Fill(int rows)
    {
        grid.SetFixedRowCount(1);
        grid.SetColumnCount(3);
        grid.SetRowCount(rows + 1);
        grid.SetRowHeight(0, 26);
        for (int col = 0; col < 3; ++col) grid.SetItemText(0, col, QStringLiteral("H%1").arg(col));
        for (int row = 1; row <= rows; ++row)
            for (int col = 0; col < 3; ++col) grid.SetItemText(row, col, QStringLiteral("r%1c%2").arg(row).arg(col));
        grid.SetColumnWidth(0, 80);
        grid.SetColumnWidth(1, 60);
        grid.SetColumnWidth(2, 100);
    }
    void Show(QSize size = {300, 26 + 5 * 22 + 2 * 2})
    {
        grid.resize(size);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    QPoint At(int row, int col) const { return grid.CellRect(row, col).center(); }
    void Click(int row, int col, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, m, At(row, col));
    }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            if (grid.IsRowSelected(r)) rows.push_back(r);
        return rows;
    }

    CGridCtrl grid;
};

TEST_F(GridCtrlTest, PaintsOnlyTheRowsThatMeetTheViewport)
{
    Fill(40000);
    auto* counter = new CCountingCell;
    for (int row = 1; row <= 40000; ++row) grid.SetCell(row, 1, std::unique_ptr<CGridCellBase>(row == 1 ? counter : new CCountingCell));
    // Every cell of column 1 counts into its own object; sum them through the grid.
    const auto draws = [this] {
        int n = 0;
        for (int row = 1; row <= 40000; ++row) n += static_cast<CCountingCell*>(grid.GetCell(row, 1))->draws;
        return n;
    };
    Show();
    grid.viewport()->repaint();
    const int atTop = draws();
    EXPECT_GT(atTop, 0);
    EXPECT_LE(atTop, 3 * 6);  // a handful of paints of the five or six rows shown

    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 2);
    const int before = draws();
    grid.viewport()->repaint();
    EXPECT_LE(draws() - before, 6);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.viewport()->repaint();
    EXPECT_GT(static_cast<CCountingCell*>(grid.GetCell(40000, 1))->draws, 0);
}

TEST_F(GridCtrlTest, WholeGridPictureHoldsEveryRowAtTheSumOfWidthsAndHeights)
{
    Fill(60);
    grid.SetRowHeight(10, 0);  // hidden rows take no room
    grid.SetRowHeight(20, 40);
    grid.SetItemBackColour(55, 2, kStripe);
    grid.MergeCells(30, 0, 2);
    Show();
    EXPECT_EQ(grid.TotalWidth(), 240);
    EXPECT_EQ(grid.TotalHeight(), 26 + 58 * 22 + 40);
    const std::optional<QImage> image = grid.RenderWhole();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(240, 26 + 58 * 22 + 40));
    // Row 55 lies far below the viewport; its third cell shows its colour.
    const int top55 = 26 + (55 - 3) * 22 + 40;  // rows 10 (hidden) and 20 (40 high) before it
    EXPECT_EQ(image->pixel(80 + 60 + 50, top55 + 3), kStripe);
    EXPECT_NE(image->pixel(80 + 60 + 50, top55 - 3), kStripe);

    CGridCtrl empty;
    EXPECT_FALSE(empty.RenderWhole());
}

TEST_F(GridCtrlTest, SlicesOfTheWholePictureAreItsRowsAndDrawOnlyTheirRows)
{
    Fill(60);
    grid.SetRowHeight(10, 0);
    grid.SetRowHeight(20, 40);
    grid.SetItemBackColour(55, 2, kStripe);
    grid.MergeCells(30, 0, 2);
    grid.SetSortColumn(1, true);
    for (int row = 0; row <= 60; ++row) grid.SetCell(row, 1, std::make_unique<CCountingCell>());
    Show();
    const QImage whole = grid.RenderWhole().value();
    const struct {
        int top;
        int height;
        std::set<int> rows;  // whose cells of column 1 draw
    } cases[] = {
        {0, 10, {0}},                       // part of the header
        {13, 50, {0, 1, 2}},                // the header's lower half and the rows below
        {26 + 18 * 22, 40, {20}},           // the tall row exactly (row 10 is hidden)
        {26 + 18 * 22 + 5, 50, {20, 21}},   // across rows
        {whole.height() - 7, 7, {60}},      // the bottom
        {26 + 8 * 22 + 21, 2, {9, 11}},     // a row's last line and the next one's first
    };
    for (const auto& c : cases) {
        for (int row = 0; row <= 60; ++row) static_cast<CCountingCell*>(grid.GetCell(row, 1))->draws = 0;
        QImage slice(whole.width(), c.height, QImage::Format_RGB32);
        slice.fill(Qt::magenta);
        QPainter painter(&slice);
        grid.RenderSlice(painter, c.top, c.height);
        painter.end();
        EXPECT_EQ(slice, whole.copy(0, c.top, whole.width(), c.height)) << c.top;
        std::set<int> drawn;
        for (int row = 0; row <= 60; ++row)
            if (static_cast<CCountingCell*>(grid.GetCell(row, 1))->draws > 0) drawn.insert(row);
        EXPECT_EQ(drawn, c.rows) << c.top;
    }
}

TEST_F(GridCtrlTest, CellsAreCalledOnceAfterThePaint)
{
    Fill(3);
    auto* cell = grid.SetCellType<CCountingCell>(2, 0);
    cell->askAfterPaint = true;
    Show();
    grid.viewport()->repaint();
    EXPECT_EQ(cell->afterPaint, 0);  // not inside the paint
    EXPECT_TRUE(QTest::qWaitFor([&] { return cell->afterPaint == 1; }));
    grid.viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(cell->afterPaint, 1);
}

TEST_F(GridCtrlTest, MouseAndKeysNotifyTheParent)
{
    Fill(5);
    Show();
    std::vector<QString> heard;
    QObject::connect(&grid, &CGridCtrl::cellClicked, [&](int r, int c) { heard.push_back(QStringLiteral("click %1,%2").arg(r).arg(c)); });
    QObject::connect(&grid, &CGridCtrl::cellRightClicked,
                     [&](int r, int c, QPoint) { heard.push_back(QStringLiteral("right %1,%2").arg(r).arg(c)); });
    QObject::connect(&grid, &CGridCtrl::selectionChanging,
                     [&](int r, int c) { heard.push_back(QStringLiteral("changing %1,%2").arg(r).arg(c)); });
    QObject::connect(&grid, &CGridCtrl::selectionChanged,
                     [&](int r, int c) { heard.push_back(QStringLiteral("changed %1,%2").arg(r).arg(c)); });
    QObject::connect(&grid, &CGridCtrl::keyReported,
                     [&](int key, int code) { heard.push_back(QStringLiteral("key %1 %2").arg(key).arg(code)); });
    Click(2, 1);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, At(3, 2));
    Click(0, 2);  // the header: a click, no selection
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QTest::keyClick(&grid, Qt::Key_Space);
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(heard, (std::vector<QString>{
                         "changing 2,1", "changed 2,1", "click 2,1", "right 3,2", "click 0,2",
                         QStringLiteral("key %1 1").arg(Qt::Key_Return), QStringLiteral("key %1 1").arg(Qt::Key_Delete),
                         QStringLiteral("key %1 1").arg(Qt::Key_Space), QStringLiteral("key %1 2").arg(Qt::Key_S)}));
}

TEST_F(GridCtrlTest, WholeRowsAreSelectedWithCtrlAndShift)
{
    Fill(8);
    Show({300, 400});
    Click(2, 1);
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    EXPECT_EQ(grid.FocusCell(), (SCellId{2, 1}));
    for (int col = 0; col < 3; ++col) EXPECT_TRUE(grid.IsCellSelected(2, col));
    Click(5, 0, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(grid.SelectedRange(), (SCellRange{2, 0, 5, 2}));
    Click(7, 0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5, 7}));
    Click(3, 0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 4, 5, 7}));
    Click(1, 0, Qt::ShiftModifier | Qt::ControlModifier);  // extends from the anchor, keeping the rest
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3, 4, 5, 7}));
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRowCount(), 8);
    EXPECT_FALSE(grid.IsRowSelected(0));  // never the header
    Click(6, 2);
    EXPECT_EQ(Selected(), (std::vector<int>{6}));
}

TEST_F(GridCtrlTest, KeysMoveTheFocusOverShownRowsOnly)
{
    Fill(30);
    grid.SetRowHeight(3, 0);
    grid.SetRowSkippedByKeys(4, true);
    Show();  // five rows a page
    Click(2, 1);
    struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int col;
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 5, 1},   // over the hidden and the skipped row
        {Qt::Key_Up, Qt::NoModifier, 2, 1},
        {Qt::Key_Right, Qt::NoModifier, 2, 2},
        {Qt::Key_Right, Qt::NoModifier, 2, 2},  // stays at the last column
        {Qt::Key_PageDown, Qt::NoModifier, 8, 2},  // a page of five rows, the hidden one takes no room
        {Qt::Key_PageUp, Qt::NoModifier, 2, 2},
        {Qt::Key_End, Qt::NoModifier, 30, 2},
        {Qt::Key_Home, Qt::NoModifier, 1, 2},
        {Qt::Key_Left, Qt::NoModifier, 1, 1},
    };
    for (const auto& s : steps) {
        QTest::keyClick(&grid, static_cast<Qt::Key>(s.key), s.modifiers);
        EXPECT_EQ(grid.FocusCell(), (SCellId{s.row, s.col})) << s.key;
        EXPECT_EQ(Selected(), (std::vector<int>{s.row})) << s.key;
        EXPECT_TRUE(grid.viewport()->rect().contains(grid.CellRect(s.row, s.col).center())) << s.key;
    }
    // Shift extends, Ctrl moves the focus alone, Ctrl+Space toggles.
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(grid.FocusCell().row, 5);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    QTest::keyClick(&grid, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 5}));
}

TEST_F(GridCtrlTest, OnlyCellsWithoutTheReadOnlyStateAreEditedInPlace)
{
    Fill(3);
    grid.SetItemState(2, 0, gsReadOnly);
    Show();
    QSignalSpy ended(&grid, &CGridCtrl::editEnded);
    EXPECT_FALSE(grid.EditCell(2, 0));
    EXPECT_FALSE(grid.EditCell(0, 1));  // the header
    // Typing into the focused editable cell starts editing with what was typed.
    Click(2, 1);
    QTest::keyClicks(&grid, QStringLiteral("n"));
    ASSERT_NE(grid.Editor(), nullptr);
    QTest::keyClicks(grid.Editor(), QStringLiteral("ew"));
    QTest::keyClick(grid.Editor(), Qt::Key_Return);
    EXPECT_EQ(grid.ItemText(2, 1), QStringLiteral("new"));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(0).toInt(), 2);
    EXPECT_EQ(ended.at(0).at(1).toInt(), 1);
    // F2 edits the focus cell; Escape drops the text and tells nothing.
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_NE(grid.Editor(), nullptr);
    QTest::keyClicks(grid.Editor(), QStringLiteral("zzz"));
    QTest::keyClick(grid.Editor(), Qt::Key_Escape);
    EXPECT_EQ(grid.ItemText(2, 1), QStringLiteral("new"));
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(GridCtrlTest, SortingAndDeletingRowsCarryTheFocusAndSelection)
{
    Fill(6);
    Show({300, 400});
    Click(2, 1);
    grid.SetItemData(2, &grid);
    // Reverse the rows below the header.
    grid.SortRows([](int a, int b) { return a > b; });
    EXPECT_EQ(grid.ItemText(1, 0), QStringLiteral("r6c0"));
    EXPECT_EQ(grid.FocusCell(), (SCellId{5, 1}));
    EXPECT_EQ(Selected(), (std::vector<int>{5}));
    EXPECT_EQ(grid.ItemData(5), &grid);
    EXPECT_EQ(grid.ItemText(0, 0), QStringLiteral("H0"));  // the header stays
    grid.DeleteRow(1);
    EXPECT_EQ(grid.FocusCell(), (SCellId{4, 1}));
    EXPECT_EQ(grid.ItemText(4, 1), QStringLiteral("r2c1"));
    grid.DeleteRow(4);
    EXPECT_FALSE(grid.FocusCell().IsValid());
    EXPECT_EQ(grid.SelectedRowCount(), 0);
    EXPECT_EQ(grid.GetRowCount(), 5);
}

TEST_F(GridCtrlTest, WheelScrollsTheRowsButNotTheHeader)
{
    Fill(100);
    Show();
    const QRect header = grid.CellRect(0, 0);
    QWheelEvent wheel(QPointF(50, 60), grid.viewport()->mapToGlobal(QPointF(50, 60)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_GT(grid.verticalScrollBar()->value(), 0);
    EXPECT_EQ(grid.CellRect(0, 0), header);
    EXPECT_LT(grid.CellRect(1, 0).top(), 26);
}

TEST_F(GridCtrlTest, AccessibilityReadsTheCellsAsATable)
{
    Fill(4);
    grid.SetRowHeight(3, 0);
    grid.MergeCells(4, 1, 2);
    grid.SetItemState(1, 0, gsReadOnly);
    Show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->columnDescription(2), QStringLiteral("H2"));
    QAccessibleInterface* cell = table->cellAt(1, 2);  // grid row 2
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("r2c2"));
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    QAccessibleTableCellInterface* tableCell = cell->tableCellInterface();
    ASSERT_NE(tableCell, nullptr);
    EXPECT_EQ(tableCell->rowIndex(), 1);
    EXPECT_EQ(tableCell->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("H2"));
    EXPECT_TRUE(cell->state().editable);
    EXPECT_TRUE(table->cellAt(0, 0)->state().readOnly);
    EXPECT_TRUE(table->cellAt(2, 0)->state().invisible);  // a hidden row
    EXPECT_EQ(table->cellAt(3, 1)->tableCellInterface()->columnExtent(), 2);

    // Selecting through accessibility selects as the user would.
    QSignalSpy changed(&grid, &CGridCtrl::selectionChanged);
    EXPECT_TRUE(table->selectRow(3));
    EXPECT_TRUE(grid.IsRowSelected(4));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table->selectedRows(), (QList<int>{3}));
    EXPECT_TRUE(table->cellAt(3, 0)->state().selected);
    // Cell texts follow the grid.
    grid.SetItemText(2, 2, QStringLiteral("changed"));
    EXPECT_EQ(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("changed"));
    // After the rows change shape the cells are asked for anew.
    grid.DeleteRow(1);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("changed"));
}

}  // namespace
