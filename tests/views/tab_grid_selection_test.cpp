// Selecting, sorting and deleting on the object page: the partner row
// joins every selection, the count goes into the objects' flags and the
// status text, header clicks toggle the sort and rows stay bound to their
// objects, deleting the first and the last object keeps rows paired, the
// gripper opens and closes the detail row and changes summary membership,
// and the commands' enable rules follow the selection.
#include "data/SortMode.h"
#include "gui/grid/GridCellDetailGripper.h"
#include "gui/kit/CommandTable.h"
#include "gui/pages/TabGridRules.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "views/GridPageFixture.h"

namespace {

using viewtest::GridPageFixture;

class TabGridSelection : public GridPageFixture {
protected:
    bool DetailOpen(int k) const { return Grid().RowHeight(2 * k + 2) > 0; }
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        for (int k = 0; k < doc.Objects().GetCount(); ++k)
            if (doc.Objects().At(k).selected) ids.push_back(static_cast<int>(doc.Objects().At(k).objectId));
        return ids;
    }
    void ClickHeader(int col) { Click(0, col); }
    void PressDelete()
    {
        QTest::keyClick(&Grid(), Qt::Key_Delete);
        QCoreApplication::processEvents();  // the delete runs once the key has been handled
    }
};

TEST_F(TabGridSelection, PartnerRowJoinsTheSelectionAndTheCountGoesIntoTheObjects)
{
    Download(1, 6);
    MakePage();
    page->SetObjectExpanded(2, true);
    Click(1, colVelocity);
    EXPECT_TRUE(Grid().IsRowSelected(1) && Grid().IsRowSelected(2));
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1}));

    // A click into an open detail row selects its object's main row, which takes the focus.
    Click(6, 3);
    EXPECT_TRUE(Grid().IsRowSelected(5) && Grid().IsRowSelected(6));
    EXPECT_FALSE(Grid().IsRowSelected(1));
    EXPECT_EQ(Grid().FocusCell(), (SCellId{5, 1}));  // the merged cell's column
    EXPECT_EQ(SelectedIds(), (std::vector<int>{3}));

    Click(9, colName, Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{3, 5}));
    Click(11, colName, Qt::ShiftModifier);  // from the anchor (object 5) to object 6
    EXPECT_EQ(SelectedIds(), (std::vector<int>{5, 6}));
    for (int row = 9; row <= 12; ++row) EXPECT_TRUE(Grid().IsRowSelected(row)) << row;
    EXPECT_EQ(page->StatusText(), QStringLiteral("Selected objects: 2      Total objects: 6        "));

    // Ctrl on a selected main row takes the object out, detail row and all.
    Click(11, colName, Qt::ControlModifier);
    EXPECT_FALSE(Grid().IsRowSelected(12));
    EXPECT_EQ(SelectedIds(), (std::vector<int>{5}));
}

TEST_F(TabGridSelection, KeysMoveFromObjectToObject)
{
    Download(1, 4);
    MakePage();
    page->SetObjectExpanded(0, true);
    Click(1, colName);
    QTest::keyClick(&Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid().FocusCell(), (SCellId{3, colName}));  // the open detail row is passed over
    QTest::keyClick(&Grid(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 3}));
    QTest::keyClick(&Grid(), Qt::Key_End);
    EXPECT_EQ(Grid().FocusCell().row, 7);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{4}));
    QTest::keyClick(&Grid(), Qt::Key_Home);
    EXPECT_EQ(Grid().FocusCell().row, 1);
}

TEST_F(TabGridSelection, HeaderClicksToggleTheSortAndRowsFollowTheirObjects)
{
    Download(1, 5);
    MakePage();
    page->SetObjectExpanded(1, true);  // object 2
    Click(5, colName);                 // object 3 selected
    struct {
        int column;
        int mode;
        std::vector<int> ids;
        bool ascending;
    } clicks[] = {
        {colId, smIdAscending, {1, 2, 3, 4, 5}, true},
        {colId, smIdDescending, {5, 4, 3, 2, 1}, false},
        {colId, smIdAscending, {1, 2, 3, 4, 5}, true},
        {colTime1, smTime1Ascending, {1, 2, 3, 4, 5}, true},  // another column starts ascending
        {colTime1, smTime1Descending, {5, 4, 3, 2, 1}, false},
        {colDateTime, smDateAscending, {1, 2, 3, 4, 5}, true},
    };
    for (const auto& c : clicks) {
        ClickHeader(c.column);
        EXPECT_EQ(doc.Objects().GetSortMode(), c.mode) << c.column;
        EXPECT_EQ(RowIds(), c.ids) << c.mode;
        EXPECT_EQ(Grid().SortColumn(), c.column) << c.mode;
        EXPECT_EQ(Grid().SortAscending(), c.ascending) << c.mode;
        ExpectRowsBound();
        // The open detail row and the selection moved with their objects.
        for (int k = 0; k < 5; ++k) {
            const std::uint32_t id = doc.Objects().At(k).objectId;
            EXPECT_EQ(DetailOpen(k), id == 2) << c.mode << " " << k;
            EXPECT_EQ(Grid().IsRowSelected(2 * k + 1), id == 3) << c.mode << " " << k;
        }
    }
}

TEST_F(TabGridSelection, ConversionCurveHeaderSortsAgainByTheCurrentOrder)
{
    ASSERT_TRUE(doc.Open(Golden("current_extended.zvl")));
    MakePage();
    ClickHeader(colTime2);
    ClickHeader(colTime2);
    ASSERT_EQ(doc.Objects().GetSortMode(), smTime2Descending);
    const std::vector<int> before = RowIds();
    ClickHeader(colCurve);
    EXPECT_EQ(doc.Objects().GetSortMode(), smTime2Descending);
    EXPECT_EQ(RowIds(), before);
    EXPECT_EQ(Grid().SortColumn(), colTime2);
    EXPECT_FALSE(Grid().SortAscending());
}

TEST_F(TabGridSelection, HeaderClicksDoNothingWhileEmptyOrLocked)
{
    MakePage();
    ClickHeader(colId);
    EXPECT_EQ(Grid().SortColumn(), -1);
    EXPECT_EQ(doc.Objects().GetSortMode(), 0);

    Download(1, 3);
    bool liveRunning = true;  // a live measurement runs
    page->SetLiveRunning([&liveRunning] { return liveRunning; });
    const int mode = doc.Objects().GetSortMode();
    ClickHeader(colTime1);
    EXPECT_EQ(doc.Objects().GetSortMode(), mode);
    liveRunning = false;
    ClickHeader(colTime1);
    EXPECT_NE(doc.Objects().GetSortMode(), mode);
}

TEST_F(TabGridSelection, SortIndicatorFollowsTheModes)
{
    struct {
        int mode;
        int column;
        bool ascending;
    } cases[] = {{0, -1, true},       {1, colId, true},     {2, colId, false},       {3, colDateTime, true},
                 {6, colName, false}, {11, colTime1, true}, {24, colStrength, false}, {25, colRebound, true},
                 {27, -1, true}};
    for (const auto& c : cases) {
        const SSortIndicator indicator = SortIndicatorOf(c.mode);
        EXPECT_EQ(indicator.column, c.column) << c.mode;
        if (c.column >= 0) {
            EXPECT_EQ(indicator.ascending, c.ascending) << c.mode;
        }
    }
}

TEST_F(TabGridSelection, DeletingTheFirstAndTheLastObjectKeepsRowsPaired)
{
    Download(1, 6);
    MakePage();
    page->SetObjectExpanded(3, true);  // object 4
    Click(1, colName);
    Click(11, colName, Qt::ControlModifier);

    ui.yesNoCancel = {ynNo};
    PressDelete();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions.back(), Strings::Load(StringId::deleteSelectedQuestion));
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    ui.yesNoCancel = {ynYes};
    PressDelete();
    EXPECT_EQ(RowIds(), (std::vector<int>{2, 3, 4, 5}));
    ExpectRowsBound();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(DetailOpen(k), doc.Objects().At(k).objectId == 4) << k;
    EXPECT_EQ(Grid().SelectedRowCount(), 0);
    EXPECT_EQ(page->StatusText(), QStringLiteral("Selected objects: 0      Total objects: 4        "));
    EXPECT_TRUE(Grid().hasFocus());

    // The objects go from the last to the first; a middle one as well.
    Click(5, colVelocity);
    ui.yesNoCancel = {ynYes};
    page->RunCommand(cmdDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(RowIds(), (std::vector<int>{2, 3, 5}));
    ExpectRowsBound();
}

TEST_F(TabGridSelection, NothingIsDeletedWhileALiveMeasurementHoldsTheObjects)
{
    Download(1, 3);
    MakePage();
    Click(1, colName);
    page->SetLiveRunning([] { return true; });
    ui.yesNoCancel = {ynYes};
    PressDelete();
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(doc.Objects().GetCount(), 3);
}

TEST_F(TabGridSelection, CommandsFollowTheSelection)
{
    MakePage();
    // An empty project: Select all, Delete and Copy are off.
    page->SetCommandHandler(cmdCopy, [] {});
    for (const int id : {cmdSelectAll, cmdDelete, cmdCopy}) EXPECT_FALSE(page->IsCommandEnabled(id)) << id;

    Download(1, 3);  // downloaded objects come selected
    EXPECT_TRUE(page->IsCommandEnabled(cmdSelectAll));
    EXPECT_TRUE(page->IsCommandEnabled(cmdDelete));
    Grid().ClearSelection();
    EXPECT_FALSE(page->IsCommandEnabled(cmdDelete));
    Click(3, colName);
    EXPECT_TRUE(page->IsCommandEnabled(cmdDelete));
    EXPECT_TRUE(page->IsCommandEnabled(cmdCopy));
    // Commands of later parts stay off until they are plugged in.
    EXPECT_FALSE(page->IsCommandEnabled(cmdPrint));
    EXPECT_FALSE(page->IsCommandEnabled(cmdPoisson));
    bool clipboardHasObjects = false;
    page->SetCommandHandler(cmdPaste, [] {}, [&] { return clipboardHasObjects; });
    EXPECT_FALSE(page->IsCommandEnabled(cmdPaste));
    clipboardHasObjects = true;
    EXPECT_TRUE(page->IsCommandEnabled(cmdPaste));

    // Poisson's ratio: no object (the empty dialog) or a pair.
    std::vector<std::pair<int, int>> pairs;
    page->SetPairCalculation([&](int a, int b) { pairs.emplace_back(a, b); });
    EXPECT_FALSE(page->IsCommandEnabled(cmdPoisson));  // one object
    Click(5, colName, Qt::ControlModifier);
    ASSERT_TRUE(page->IsCommandEnabled(cmdPoisson));
    bool liveShown = true;
    page->SetLiveViewVisible([&] { return liveShown; });
    EXPECT_FALSE(page->IsCommandEnabled(cmdPoisson));  // not beside the live view
    liveShown = false;
    page->RunCommand(cmdPoisson);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}}));

    page->RunCommand(cmdSelectAll);
    EXPECT_EQ(Grid().SelectedRowCount(), 6);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(page->IsCommandEnabled(cmdPoisson));  // three objects
}

TEST_F(TabGridSelection, GripperOpensTheDetailRowAndChangesSummaryMembership)
{
    Download(1, 3);
    MakePage();
    auto* gripper = dynamic_cast<CGridCellDetailGripper*>(Grid().GetCell(3, colId));
    ASSERT_NE(gripper, nullptr);
    const QPoint cell = Grid().CellRect(3, colId).topLeft();
    const QPoint arrow = cell + QPoint(5 + 11, 1 + 9);
    const QPoint summary = cell + QPoint(30 + 11, 1 + 9);

    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, arrow);
    EXPECT_FALSE(gripper->IsCollapsed());
    EXPECT_TRUE(doc.Objects().At(1).expanded);
    // The row opens step by step while it is painted, to its full height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Grid().RowHeight(4) == ExpandedHeight(CGridCellDetail::kEmptyContentHeight); }));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, arrow);
    EXPECT_EQ(Grid().RowHeight(4), 0);  // closing is at once
    EXPECT_FALSE(doc.Objects().At(1).expanded);

    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, summary);
    EXPECT_TRUE(doc.Objects().At(1).inSummary);
    EXPECT_TRUE(gripper->IsInSummary());
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, summary);
    EXPECT_FALSE(doc.Objects().At(1).inSummary);

    // Between the pictures nothing changes.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, cell + QPoint(28, 10));
    EXPECT_TRUE(gripper->IsCollapsed());
    EXPECT_FALSE(gripper->IsInSummary());
}

}  // namespace
