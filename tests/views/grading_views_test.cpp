// Quality grading in the views: the object page tints each graded velocity
// cell with its band's colour (selection still shows, off leaves every pixel
// as it was) and names the grade in the row's tool tip; the summary counts
// its members per grade beside the statistics. Screenshots of both.
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include "gui/pages/SummaryView.h"
#include "gui/pages/TabGridRules.h"
#include "gui/pages/TabSummary.h"
#include "gui/paint/GradeColours.h"
#include "support/Screenshot.h"
#include "views/GridPageFixture.h"

namespace {

using testsupport::RecordBuilder;
using viewtest::GridPageFixture;

constexpr QRgb kNormal = qRgb(242, 245, 253);
constexpr QRgb kAccent = qRgb(188, 224, 232);

// Velocities in 0.01 m/s and the grade each gets from the default bands.
struct SGraded {
    std::uint32_t velocity;
    std::optional<std::size_t> band;
    const char* toolTip;
};
const SGraded kObjects[] = {
    {480000, 0, "Grade: Excellent"},
    {449900, 1, "Grade: Good"},  // just below the edge
    {320000, 2, "Grade: Medium"},
    {250000, 3, "Grade: Doubtful"},
    {0, std::nullopt, ""},  // no velocity, no grade
    {410000, 1, "Grade: Good"},
};

TGradingTable On()
{
    TGradingTable table = Grading::DefaultTable();
    table.enabled = true;
    return table;
}

class GradingViews : public GridPageFixture {
protected:
    void AddGraded()
    {
        std::vector<TSonarkObject> records;
        std::uint32_t id = 1;
        for (const SGraded& g : kObjects)
            records.push_back(RecordBuilder().Id(id).Type(4).Distance(20000).Time1(5000).Velocity(g.velocity)
                                  .Stamp(1'600'000'000 + id * 60).Build()), ++id;
        Add(records);
    }
    QImage Picture() const
    {
        Grid().viewport()->repaint();
        return Grid().viewport()->grab().toImage();
    }
    /// A pixel inside cell (row, col), clear of its text.
    QRgb CellPixel(const QImage& picture, int row, int col) const
    {
        const QRect r = Grid().CellRect(row, col);
        return picture.pixel(r.left() + 3, r.top() + 3);
    }
};

TEST(GradeColours, TintKeepsTheBaseAndTakesPartOfTheBand)
{
    struct Case { QRgb base; TGradeBand band; QRgb expected; };
    const Case cases[] = {
        {qRgb(255, 255, 255), {u"a", 0, 0, 0, 0}, qRgb(153, 153, 153)},
        {qRgb(242, 245, 253), {u"b", 0, 242, 245, 253}, qRgb(242, 245, 253)},  // same colour: unchanged
        {qRgb(0, 0, 0), {u"c", 0, 255, 100, 10}, qRgb(102, 40, 4)},
    };
    for (const Case& c : cases) EXPECT_EQ(GradeTint(c.base, c.band), c.expected) << Text::ToUtf8(c.band.name);
}

TEST_F(GradingViews, GradedVelocityCellsAndToolTips)
{
    AddGraded();
    CTabGrid& grid = MakePage({1250, 320});
    EXPECT_FALSE(grid.GradingTable().enabled);  // nothing stored: off
    constexpr int kSelected = 1;  // the Good object just below the edge
    Click(2 * kSelected + 1, colName);
    const QImage before = Picture();

    // Other bands while off: still nothing changes.
    TGradingTable otherOff = On();
    otherOff.enabled = false;
    otherOff.bands[0].red = 1;
    grid.SetGrading(otherOff);
    EXPECT_EQ(Picture(), before);
    EXPECT_TRUE(grid.CellToolTip(1, colVelocity).isEmpty());

    const TGradingTable on = On();
    grid.SetGrading(on);
    const QImage graded = Picture();
    for (int k = 0; k < static_cast<int>(std::size(kObjects)); ++k) {
        const SGraded& g = kObjects[k];
        const int row = 2 * k + 1;
        const QRgb base = IsAccentColumn(doc.Objects().At(k), colVelocity) ? kAccent : kNormal;
        const QRgb expected = g.band ? GradeTint(base, on.bands[*g.band]) : base;
        EXPECT_EQ(Grid().ItemBackColour(row, colVelocity), expected) << k;
        if (k != kSelected) {
            EXPECT_EQ(CellPixel(graded, row, colVelocity), expected) << k;
        }
        EXPECT_EQ(Grid().ItemBackColour(row, colName), kNormal) << k;  // only the velocity cell
        for (int col : {colId, colName, colVelocity, colTime1})
            EXPECT_EQ(grid.CellToolTip(row, col), QString::fromLatin1(g.toolTip)) << k << "/" << col;
        EXPECT_TRUE(grid.CellToolTip(row + 1, colVelocity).isEmpty()) << k;  // the detail row
    }
    EXPECT_TRUE(grid.CellToolTip(0, colVelocity).isEmpty());  // the header
    testsupport::SaveScreenshot(grid, QStringLiteral("grid_graded"));

    // The tool tip as the mouse asks for it.
    const QRect cell = Grid().CellRect(3, colVelocity);
    QHelpEvent help(QEvent::ToolTip, cell.center(), Grid().viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(Grid().viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Grade: Good"));
    QToolTip::hideText();

    // The selected row shows the selection in its graded cell as in its others.
    const int selectedRow = 2 * kSelected + 1;
    EXPECT_EQ(CellPixel(graded, selectedRow, colVelocity), CellPixel(graded, selectedRow, colDateTime));
    EXPECT_NE(CellPixel(graded, selectedRow, colVelocity), Grid().ItemBackColour(selectedRow, colVelocity));

    // Off again: the page looks as it did before grading.
    grid.SetGrading(otherOff);
    EXPECT_EQ(Picture(), before);
}

TEST_F(GradingViews, ThePageStartsWithTheStoredGradingAndFollowsAnEdit)
{
    AddGraded();
    ASSERT_TRUE(Grading::Save(shell.settings, On()));
    CTabGrid& grid = MakePage();
    EXPECT_TRUE(grid.GradingTable().enabled);
    EXPECT_EQ(grid.CellToolTip(1, colName), QStringLiteral("Grade: Excellent"));
    // A changed velocity (correction factor) moves the object to another band.
    doc.SetCorrectionFactor(2, 150);  // 3200 m/s × 1.5 = 4800 m/s
    EXPECT_EQ(grid.CellToolTip(5, colName), QStringLiteral("Grade: Excellent"));
    EXPECT_EQ(Grid().ItemBackColour(5, colVelocity), GradeTint(kNormal, On().bands[0]));
}

class GradingSummary : public GridPageFixture {
protected:
    /// The graded objects and `more` Good ones, all in the summary.
    void Open(const TGradingTable& grading, QSize size = {1400, 900}, int more = 0)
    {
        std::vector<TSonarkObject> records;
        std::uint32_t id = 1;
        for (const SGraded& g : kObjects)
            records.push_back(RecordBuilder().Id(id).Type(4).Distance(20000).Time1(5000).Velocity(g.velocity)
                                  .Stamp(1'600'000'000 + id * 60).Build()), ++id;
        for (int i = 0; i < more; ++i, ++id)
            records.push_back(RecordBuilder().Id(id).Type(4).Distance(20000).Time1(5000).Velocity(400000)
                                  .Stamp(1'600'000'000 + id * 60).Build());
        Add(records);
        doc.SetAllInSummary(true);
        summary = std::make_unique<CTabSummary>(doc, ui);
        summary->View().SetGrading(grading);
        summary->resize(size);
        summary->show();
        summary->View().viewport()->repaint();
    }
    QImage Picture() const
    {
        summary->View().viewport()->repaint();
        return summary->View().viewport()->grab().toImage();
    }
    std::unique_ptr<CTabSummary> summary;
};

TEST_F(GradingSummary, CountsPerGradeBesideTheStatistics)
{
    Open(TGradingTable{});
    EXPECT_TRUE(summary->View().LastLayout().grades.isNull());
    const QImage before = Picture();

    summary->View().SetGrading(On());
    const CSummaryView::SLayout& l = summary->View().LastLayout();
    ASSERT_FALSE(l.grades.isNull());
    EXPECT_GT(l.grades.left(), l.statistics.right());
    EXPECT_EQ(l.grades.top(), l.statistics.top());
    EXPECT_FALSE(l.comment.intersects(l.grades));
    // Four bands and the object without a grade: one line each under the title.
    const QFontMetrics fm(summary->View().font());
    EXPECT_GE(l.grades.height(), 5 * fm.height());
    testsupport::SaveScreenshot(*summary, QStringLiteral("summary_graded"));

    EXPECT_NE(Picture(), before);

    // Off again: no panel, and the page as it was without grading.
    TGradingTable off = On();
    off.enabled = false;
    summary->View().SetGrading(off);
    EXPECT_TRUE(summary->View().LastLayout().grades.isNull());
    EXPECT_EQ(Picture(), before);
}

TEST_F(GradingSummary, NarrowPageStacksTheCommentBelowBothPanels)
{
    Open(On(), {700, 900}, 114);
    const CSummaryView::SLayout& l = summary->View().LastLayout();
    ASSERT_TRUE(l.stacked);
    EXPECT_GT(l.comment.top(), l.grades.bottom());
    EXPECT_GT(l.comment.top(), l.statistics.bottom());
    EXPECT_LE(l.grades.right(), l.width + 10);
}

}  // namespace
