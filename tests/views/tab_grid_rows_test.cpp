// The object page's rows: the layout (header, main row 2k+1, detail row
// 2k+2), the header texts and column counts of both data sets, the cell
// texts as the value texts read, colours and states, the Time 1 bar and
// its scale, and how each kind of document change reaches the rows
// (one object, a rebuild, appended objects, the collapse before a live
// reading, summary membership), with the progress and selection texts.
#include <QDateTime>
#include <QSignalSpy>

#include "data/ObjectText.h"
#include "data/SortMode.h"
#include "gui/grid/GridCellBar.h"
#include "gui/grid/GridCellDetailGripper.h"
#include "gui/grid/GridCellDetailLeft.h"
#include "gui/pages/TabGridRules.h"
#include "views/GridPageFixture.h"

namespace {

using testsupport::RecordBuilder;
using viewtest::GridPageFixture;

// Main row cells use kNormal as their background, while the column holding the computed value uses
// kAccent. The gripper and the detail row's left cell are painted with these two colours as well.
constexpr QRgb kNormal = qRgb(242, 245, 253);
constexpr QRgb kAccent = qRgb(188, 224, 232);

class TabGridRows : public GridPageFixture {
protected:
    // Takes object k's Time 1 cell on its main row 2k+1; the dynamic_cast yields null if that cell
    // is not a bar.
    CGridCellBar* Bar(int k) const { return dynamic_cast<CGridCellBar*>(Grid().GetCell(2 * k + 1, colTime1)); }
    // The Id cell of the main row is the detail gripper, which carries the expand and summary
    // pictures.
    CGridCellDetailGripper* Gripper(int k) const
    {
        return dynamic_cast<CGridCellDetailGripper*>(Grid().GetCell(2 * k + 1, colId));
    }
    // A closed detail row is kept at zero height, so any positive height counts as open.
    bool DetailOpen(int k) const { return Grid().RowHeight(2 * k + 2) > 0; }
    // Searches linearly by object id and returns -1 when the id is absent, which callers guard
    // with ASSERT_GE.
    int IndexOfId(std::uint32_t id) const
    {
        for (int k = 0; k < doc.Objects().GetCount(); ++k)
            if (doc.Objects().At(k).objectId == id) return k;
        return -1;
    }
};

TEST_F(TabGridRows, EmptyDocumentShowsTheHeaderRowOnly)
{
    MakePage();
    // With no objects, only the fixed header row exists.
    EXPECT_EQ(Grid().GetRowCount(), 1);
    EXPECT_EQ(Grid().GetFixedRowCount(), 1);
    EXPECT_EQ(Grid().GetColumnCount(), 10);
    EXPECT_EQ(Grid().RowHeight(0), 26);
    EXPECT_EQ(Grid().ColumnWidth(colId), 80);
    // A page this wide gives column 5 column 1's width and 360 pixels more.
    EXPECT_EQ(Grid().ColumnWidth(colTime1), Grid().ColumnWidth(colName) + 360);
    // A sort column of -1 means that no column is sorted.
    EXPECT_EQ(Grid().SortColumn(), -1);
    EXPECT_EQ(page->StatusText(), QStringLiteral("Selected objects: 0      Total objects: 0        "));
}

TEST_F(TabGridRows, HeaderTextsAndColumnCountsOfBothDataSets)
{
    const QStringList headers{"Id",          "Name",           "Date & Time",       "Measurement Type",
                              "Velocity",    "Time 1",         "Time 2",            "Distance",
                              "Crack Depth", "Correction Factor", "Temperature",   "Compressive Strength",
                              "Conversion Curve", "Rebound Value"};
    struct {
        const char* file;
        int columns;
    } cases[] = {{"basic.zvl", 10}, {"current_extended.zvl", 14}};
    // One page follows both documents, so opening the second file on the same page must reshape
    // the columns.
    MakePage();
    for (const auto& c : cases) {
        ASSERT_TRUE(doc.Open(Golden(c.file)));
        ASSERT_EQ(Grid().GetColumnCount(), c.columns) << c.file;
        // The basic set takes the first ten headers, and the extended set takes all fourteen.
        for (int col = 0; col < c.columns; ++col) EXPECT_EQ(Grid().ItemText(0, col), headers[col]) << c.file << col;
        ExpectRowsBound();
    }
}

TEST_F(TabGridRows, CellTextsReadAsTheValueTexts)
{
    ASSERT_TRUE(doc.Open(Golden("basic.zvl")));
    MakePage();
    const int k = IndexOfId(5);
    ASSERT_GE(k, 0);
    // The expected stamp is formatted from the same epoch seconds in local time, in the cell's
    // day-month-year format.
    const QString stamp = QDateTime::fromSecsSinceEpoch(1700000000).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QStringList expected{"5",        "basic one",  stamp,     "Direct",  "4010 m/s",
                               QString::fromUtf8("374.0 µs*"), QString::fromUtf8("410.0 µs"), "1.500 m", "0.123 m", "1.00"};
    // Text(k, col) reads object k's main row, 2k+1.
    for (int col = 0; col < 10; ++col) EXPECT_EQ(Text(k, col), expected[col]) << col;
    // Object id right-aligned beside the gripper's pictures; the detail row holds no text.
    EXPECT_TRUE(Grid().ItemFormat(2 * k + 1, colId) & Qt::AlignRight);
    for (int col = 0; col < 10; ++col) EXPECT_TRUE(Grid().ItemText(2 * k + 2, col).isEmpty());

    ASSERT_TRUE(doc.Open(Golden("current_extended.zvl")));
    const int e = IndexOfId(17);
    ASSERT_GE(e, 0);
    EXPECT_EQ(Text(e, colTemperature), QString::fromUtf8("-3.5 °C"));
    EXPECT_EQ(Text(e, colCurve), QStringLiteral("Std conc"));
    EXPECT_EQ(Text(e, colRebound), QStringLiteral("--"));  // not a SONREB curve
    EXPECT_EQ(Text(e, colCorrection), QStringLiteral("1.05"));
}

TEST_F(TabGridRows, ColoursMarkTheComputedValueAndStatesAllowOnlyTheName)
{
    // The table below maps each record to the one column whose cell gets the accent background, or
    // to none.
    Add({RecordBuilder().Id(1).Type(mtDirect).FromVelocity(2).Time1(10000).Build(),
         RecordBuilder().Id(2).Type(mtDirect).FromVelocity(1).Time1(10000).Build(),
         RecordBuilder().Id(3).Type(mtCrack).FromVelocity(1).Time1(10000).Build(),
         RecordBuilder().Id(4).Type(mtSurface).FromVelocity(0).Time1(10000).Build()});
    MakePage();
    struct {
        std::uint32_t id;
        int accent;  // -1: none
    } cases[] = {{1, colVelocity}, {2, colDistance}, {3, colCrackDepth}, {4, -1}};
    for (const auto& c : cases) {
        const int k = IndexOfId(c.id);
        const int main = 2 * k + 1;
        // The background loop starts at column 1, and the Id column is checked through its gripper
        // further down.
        for (int col = 1; col < Grid().GetColumnCount(); ++col)
            EXPECT_EQ(Grid().ItemBackColour(main, col), col == c.accent ? kAccent : kNormal) << c.id << " " << col;
        for (int col = 0; col < Grid().GetColumnCount(); ++col)
            EXPECT_EQ((Grid().ItemState(main, col) & gsReadOnly) != 0, col != colName) << col;
        EXPECT_TRUE(Grid().ItemState(main + 1, 0) & gsReadOnly);
        EXPECT_TRUE(Grid().ItemState(main + 1, 1) & gsReadOnly);
        EXPECT_EQ(Grid().ItemTextColour(main, colName), qRgb(34, 36, 76));

        const auto& corners = Gripper(k)->Corners();
        // The gripper is a solid kAccent, even for the surface record that has no accent column.
        EXPECT_EQ(GradientKind(corners), NGradientKind::solid);
        EXPECT_EQ(corners.topLeft, kAccent);
        auto* left = dynamic_cast<CGridCellDetailLeft*>(Grid().GetCell(main + 1, 0));
        ASSERT_NE(left, nullptr);
        // The detail row's left cell fades vertically from kAccent at the top to kNormal at the
        // bottom.
        EXPECT_EQ(GradientKind(left->Corners()), NGradientKind::vertical);
        EXPECT_EQ(left->Corners().topLeft, kAccent);
        EXPECT_EQ(left->Corners().bottomLeft, kNormal);
        EXPECT_EQ(Bar(k)->BarColour(), qRgb(0, 160, 191));
        EXPECT_EQ(Bar(k)->SelectedBarColour(), qRgb(0, 120, 151));
        // The detail row: one cell from column 1 to the last, hidden.
        EXPECT_EQ(Grid().MergeAnchor(main + 1, Grid().GetColumnCount() - 1), 1);
        EXPECT_EQ(Grid().RowHeight(main + 1), 0);
    }
}

TEST_F(TabGridRows, BarScaleIsTheLargestTime1WithHeadroom)
{
    struct {
        std::uint32_t maxTime1;
        int scale;
    } cases[] = {{0, 1}, {1, 1}, {100, 102}, {37400, 38148}};
    for (const auto& c : cases) EXPECT_EQ(BarScale(c.maxTime1), c.scale) << c.maxTime1;

    Add({RecordBuilder().Id(1).Time1(0).Build(), RecordBuilder().Id(2).Time1(0).Build()});
    MakePage();
    EXPECT_EQ(Bar(0)->Values().maximum, 1);  // all Time 1 zero: scale 1
    EXPECT_EQ(Bar(0)->Values().value, 0);

    // A larger Time 1 appended rescales the bars of the rows already there.
    Add({RecordBuilder().Id(3).Time1(50000).Stamp(1'600'000'100).Build()}, amAppend);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Bar(k)->Values().maximum, 51000) << k;
    EXPECT_EQ(Bar(IndexOfId(3))->Values().value, 50000);
    // An edit of one object rescales too.
    doc.SetTime1(IndexOfId(1), 100000);
    // A Time 1 of 100000 gives 102000 for every bar.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Bar(k)->Values().maximum, 102000) << k;
}

TEST_F(TabGridRows, OneObjectsChangeRefreshesItsRowsOnly)
{
    Download(1, 3);
    MakePage();
    Grid().SetItemText(1, colName, QStringLiteral("marker"));  // not the document's: a refresh would replace it
    doc.SetName(2, u"Renamed");
    // Object 0's marker survives, so the rename touched only object 2's rows. Expanding object 1
    // then opens its detail row and updates its gripper.
    EXPECT_EQ(Text(2, colName), QStringLiteral("Renamed"));
    EXPECT_EQ(Text(0, colName), QStringLiteral("marker"));
    doc.SetExpanded(1, true);
    EXPECT_TRUE(DetailOpen(1));
    EXPECT_FALSE(Gripper(1)->IsCollapsed());
    ExpectRowsBound();
}

TEST_F(TabGridRows, FullRebuildKeepsSelectedAndExpandedObjectsAndTellsProgress)
{
    Download(1, 40);
    MakePage();
    // Rows 7 and 9 are the main rows of objects 3 and 4, and Ctrl adds the second to the
    // selection.
    Click(7, colName);
    Click(9, colName, Qt::ControlModifier);
    doc.SetExpanded(4, true);
    QSignalSpy status(page.get(), &CTabGrid::statusTextChanged);
    doc.SortObjects(smIdAscending);  // a rebuild
    ExpectRowsBound();
    // The selection survives the rebuild through the objects: rows 7 and 8 are object 3's main and
    // detail rows, and row 9 is object 4's main row.
    EXPECT_TRUE(Grid().IsRowSelected(7) && Grid().IsRowSelected(8) && Grid().IsRowSelected(9));
    EXPECT_FALSE(Grid().IsRowSelected(1));
    EXPECT_TRUE(DetailOpen(4));
    EXPECT_FALSE(DetailOpen(3));
    EXPECT_TRUE(doc.Objects().At(3).selected && doc.Objects().At(4).selected);
    // The rebuild leaves no object marked as changed.
    EXPECT_FALSE(doc.Objects().At(0).changed);

    QStringList texts;
    for (const auto& args : status) texts << args.at(0).toString();
    // During the rebuild, a status text with zero selected and an Updating part is emitted.
    // Afterwards the plain text returns with the two selected objects.
    EXPECT_TRUE(texts.contains(QStringLiteral("Selected objects: 0      Total objects: 40        Updating: 31")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(page->StatusText(), QStringLiteral("Selected objects: 2      Total objects: 40        "));
}

TEST_F(TabGridRows, AppendedObjectsGetRowsWhileTheOthersKeepTheirs)
{
    Download(1, 30);
    MakePage({1200, 200});
    page->SetObjectExpanded(2, true);
    Grid().SelectRowAsUser(5, true);
    // amAppend adds ids 31 to 35 to the thirty objects already there.
    Add(viewtest::Records(31, 35), amAppend);
    ExpectRowsBound();
    // The selection is reset to the new objects.
    EXPECT_EQ(Grid().SelectedRowCount(), 10);
    for (std::uint32_t id = 31; id <= 35; ++id) EXPECT_TRUE(Grid().IsRowSelected(2 * IndexOfId(id) + 1)) << id;
    EXPECT_TRUE(DetailOpen(2));  // rows already there were not rebuilt
    // The first new object's row is scrolled into view.
    const int first = 2 * IndexOfId(31) + 1;
    // Even on a page only 200 pixels high, the first new object's name cell lies inside the
    // viewport.
    EXPECT_TRUE(Grid().viewport()->rect().contains(Grid().CellRect(first, colName)));
    for (int k = 0; k < doc.Objects().GetCount(); ++k) EXPECT_FALSE(doc.Objects().At(k).changed) << k;
}

TEST(TabGridRules, ColumnWideningShareTheFreeRoom)
{
    // Ten columns of 100 (1000 pixels); the page's right edge decides.
    const std::vector<int> base(10, 100);
    // The cases give the free room as the right edge less 1020, so 1120 leaves 100, and all of it
    // goes to column 5. Column 5 takes up to 360 (1380 makes it 460). Beyond that, columns 1 to 9
    // grow too, each by at most 100: at 5000, column 5 reaches 560 and the others 200. Column 0
    // stays at 100 throughout.
    struct {
        int clientRight;
        std::vector<int> widths;
    } cases[] = {
        {1000, base},                                                             // no room
        {1020, base},                                                             // room of 0
        {1120, {100, 100, 100, 100, 100, 200, 100, 100, 100, 100}},              // 100 free: column 5 takes it
        {1380, {100, 100, 100, 100, 100, 460, 100, 100, 100, 100}},              // 360 free
        {1780, {100, 150, 150, 150, 150, 510, 150, 150, 150, 150}},              // 400 beyond 360: 50 each
        {5000, {100, 200, 200, 200, 200, 560, 200, 200, 200, 200}},              // at most 100 each
    };
    for (const auto& c : cases) EXPECT_EQ(WidenColumns(base, c.clientRight), c.widths) << c.clientRight;
}

TEST_F(TabGridRows, LiveReadingCollapsesTheFirstSevenObjectsAndOpensTheNewOne)
{
    // Sorting newest first puts the new reading on top.
    Download(1, 10);
    doc.SortObjects(smDateDescending);
    MakePage();
    page->ExpandAll(true);
    for (int k = 0; k < 10; ++k) ASSERT_TRUE(DetailOpen(k)) << k;
    bool refresh = false;
    // After the live reading, the new object 11 is open, the seven objects below it are collapsed,
    // and the last three stay open as ExpandAll left them.
    ASSERT_TRUE(doc.AddObjects(viewtest::Records(11, 11), amAppend, false, true, refresh));
    ExpectRowsBound();
    EXPECT_EQ(RowIds(), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    const std::vector<bool> open{true, false, false, false, false, false, false, false, true, true, true};
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(DetailOpen(k), open[static_cast<std::size_t>(k)]) << k;
        // The document's expanded flags match the open detail rows.
        EXPECT_EQ(doc.Objects().At(k).expanded != 0, open[static_cast<std::size_t>(k)]) << k;
    }
}

TEST_F(TabGridRows, SummaryMembershipShowsInTheGripperIcons)
{
    Download(1, 3);
    MakePage();
    // At first, no object is in the summary.
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Gripper(k)->IsInSummary()) << k;
    doc.SetInSummary(1, true);
    EXPECT_TRUE(Gripper(1)->IsInSummary());
    // The in-summary picture shows and the not-in-summary picture hides.
    EXPECT_FALSE(Gripper(1)->IsHidden(CGridCellDetailGripper::imgInSummary));
    EXPECT_TRUE(Gripper(1)->IsHidden(CGridCellDetailGripper::imgNotInSummary));
    EXPECT_FALSE(Gripper(0)->IsInSummary());
}

}  // namespace

namespace {

TEST(TabGridRules, PopupsOpenAtTheCursorOrTheMiddleOfANarrowCell)
{
    struct {
        QRect cell;
        QPoint cursor;
        QPoint at;
    } cases[] = {
        {{100, 50, 150, 22}, {120, 60}, {175, 60}},  // narrower than 151: the middle
        {{100, 50, 151, 22}, {120, 60}, {120, 60}},  // 151 and wider: the cursor
    };
    // A cell narrower than 151 pixels places the popup at its horizontal middle, 100 + 150/2 =
    // 175, at the cursor's height; cells 151 wide or wider keep the cursor's point.
    for (const auto& c : cases) EXPECT_EQ(PopupPosition(c.cell, c.cursor), c.at) << c.cell.width();
}

TEST(TabGridRules, NumberedNamesAndSelectionText)
{
    EXPECT_EQ(NumberedName(u"Pier ", 7), u"Pier 7");
    // An empty prefix with the largest 32-bit number yields the digits alone.
    EXPECT_EQ(NumberedName(u"", 4294967295u), u"4294967295");
    // SelectionText pads with fixed runs of spaces, the same text that StatusText shows.
    EXPECT_EQ(SelectionText(12, 40000), u"Selected objects: 12      Total objects: 40000        ");
}

TEST(TabGridRules, PairCalculationTakesNoneOrTwoObjects)
{
    struct {
        std::vector<int> selected;
        bool hasRows;
        SPairChoice::NKind kind;
    } cases[] = {
        {{}, false, SPairChoice::openEmpty},   {{3}, false, SPairChoice::openEmpty},
        {{}, true, SPairChoice::openEmpty},    {{3}, true, SPairChoice::nothing},
        {{3, 5}, true, SPairChoice::calculate}, {{1, 3, 5}, true, SPairChoice::nothing},
    };
    // Without rows the result is openEmpty whatever is selected. With rows, no selection also
    // gives openEmpty, exactly two give calculate, and one or three give nothing.
    for (const auto& c : cases) EXPECT_EQ(PairChoice(c.selected, c.hasRows).kind, c.kind) << c.selected.size();
    // first and second keep the order in which the selection lists them.
    EXPECT_EQ(PairChoice({3, 5}, true).first, 3);
    EXPECT_EQ(PairChoice({3, 5}, true).second, 5);
}

}  // namespace
