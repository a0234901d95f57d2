// The object page's test point columns as a user meets them: they come with
// the first test point or the column menu's switch, after the project's own
// columns (whose numbers hold); typed Element, X and Y set, move and clear a
// point, a typed value that is no number is refused with a message and
// changes nothing; the columns' right click lays out and clears; and a
// picture of the page with its points.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "gui/kit/CommandIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "gui/paint/QtText.h"
#include "support/Screenshot.h"
#include "views/GridPageFixture.h"

namespace {

using viewtest::GridPageFixture;
using viewtest::PopupAnswer;

class TabGridPoints : public GridPageFixture {
protected:
    void SetPoints(const std::vector<STestPointEdit>& edits) { doc.SetTestPoints(edits); }
    int Col(NObjectField field) const { return page->ColumnOf(field); }
    /// Types `text` into object k's cell of `field` and presses Enter.
    void Type(int k, NObjectField field, const QString& text)
    {
        ASSERT_TRUE(Grid().EditCell(2 * k + 1, Col(field)));
        QLineEdit* editor = Grid().Editor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QStringList Headers() const
    {
        QStringList headers;
        for (int col = 0; col < Grid().GetColumnCount(); ++col) headers << Grid().ItemText(0, col);
        return headers;
    }
    void ColumnMenu(bool choose)
    {
        PopupAnswer menu(choose ? QStringLiteral("testPointColumns") : QString());
        RightClick(0, colName);
        ASSERT_TRUE(menu.Answered());
        menuEnabled = menu.enabled.empty() ? false : menu.enabled.front();
    }
    bool menuEnabled = false;
};

TEST_F(TabGridPoints, ColumnsComeWithAPointOrTheColumnMenu)
{
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "basic");
        doc.SetDataVersion(extended ? ExtendedDataVersion() : CVersion());
        Download(1, 3);
        MakePage();
        const int own = extended ? kExtendedColumns : kBasicColumns;
        EXPECT_FALSE(page->TestPointColumnsShown());
        EXPECT_EQ(Grid().GetColumnCount(), own);

        ColumnMenu(true);
        EXPECT_TRUE(menuEnabled);
        ASSERT_EQ(Grid().GetColumnCount(), own + 3);
        EXPECT_EQ(Headers().mid(own), (QStringList{QStringLiteral("Element"), QStringLiteral("X"),
                                                    QStringLiteral("Y")}));
        EXPECT_EQ(Grid().ItemText(0, colTime1), LoadString(StringId::columnTime1)) << "the own columns keep their places";
        EXPECT_EQ(Text(0, own + 1), QStringLiteral("--"));
        ExpectRowsBound();

        SetPoints({{1, STestPoint{u"Column C3", 125000, 50000}}});
        EXPECT_EQ(Text(1, own), QStringLiteral("Column C3"));
        EXPECT_EQ(Text(1, own + 1), QStringLiteral("1.250 m"));
        EXPECT_EQ(Text(1, own + 2), QStringLiteral("0.500 m"));
        EXPECT_EQ(Text(0, own), QString());

        // While a point is there the switch cannot take its columns away.
        ColumnMenu(true);
        EXPECT_FALSE(menuEnabled);
        EXPECT_EQ(Grid().GetColumnCount(), own + 3);
        page.reset();
        SetPoints({{1, std::nullopt}});
    }
    // A project that has points shows their columns at once; without them they go.
    SetPoints({{2, STestPoint{u"W2", 0, 0}}});
    MakePage();
    EXPECT_TRUE(page->TestPointColumnsShown());
    SetPoints({{2, std::nullopt}});
    EXPECT_FALSE(page->TestPointColumnsShown());
    EXPECT_EQ(Grid().GetColumnCount(), kExtendedColumns);
    ExpectRowsBound();
}

TEST_F(TabGridPoints, TypedCellsSetMoveAndClearThePoint)
{
    Download(1, 3);
    MakePage();
    page->SetTestPointColumns(true);
    doc.SetModified(false);

    Type(0, NObjectField::pointX, QStringLiteral("1.5"));
    EXPECT_EQ(TestPointOf(doc.Objects().At(0)), (STestPoint{u"", 150000, 0}));
    EXPECT_EQ(Text(0, Col(NObjectField::pointX)), QStringLiteral("1.500 m"));
    EXPECT_EQ(Text(0, Col(NObjectField::pointY)), QStringLiteral("0.000 m"));
    EXPECT_TRUE(doc.IsModified());

    Type(0, NObjectField::element, QStringLiteral("Wall W2 north"));
    Type(0, NObjectField::pointY, QStringLiteral("-0.25 m"));
    EXPECT_EQ(TestPointOf(doc.Objects().At(0)), (STestPoint{u"Wall W2 north", 150000, -25000}));

    // Not a number: a message, the point and the cell as they were.
    Type(0, NObjectField::pointX, QStringLiteral("1,5"));
    QTest::qWait(20);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(u"\"1,5\" is not a number"), std::u16string::npos) << Text::ToUtf8(ui.messages[0]);
    EXPECT_NE(ui.messages[0].find(u"in m,"), std::u16string::npos);
    EXPECT_EQ(TestPointOf(doc.Objects().At(0)), (STestPoint{u"Wall W2 north", 150000, -25000}));
    EXPECT_EQ(Text(0, Col(NObjectField::pointX)), QStringLiteral("1.500 m"));

    Type(0, NObjectField::pointY, QStringLiteral("99999"));
    QTest::qWait(20);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].find(u"20000 m"), std::u16string::npos) << Text::ToUtf8(ui.messages[1]);

    // An empty X clears the point; its columns stay while the user works in them.
    Type(0, NObjectField::pointX, QString());
    EXPECT_EQ(TestPointOf(doc.Objects().At(0)), std::nullopt);
    EXPECT_EQ(Text(0, Col(NObjectField::pointX)), QStringLiteral("--"));
    EXPECT_TRUE(page->TestPointColumnsShown());

    // Other columns stay read-only.
    EXPECT_FALSE(Grid().EditCell(1, colVelocity));
}

TEST_F(TabGridPoints, TheColumnsRightClickLaysOutAndClears)
{
    Download(1, 4);
    SetPoints({{0, STestPoint{u"C3", 0, 0}}, {1, STestPoint{u"C3", 50000, 0}}});
    MakePage({1700, 420});  // every column in sight
    // In a basic project the test point columns take the numbers that an
    // extended project's strength and curve columns have: their own menu.
    int layouts = 0;
    page->SetCommandHandler(cmdLayoutTestPoints, [&] { ++layouts; });
    Click(1, colName);
    Click(5, colName, Qt::ShiftModifier);  // objects 0 to 2
    {
        PopupAnswer menu(cmdLayoutTestPoints);
        RightClick(3, Col(NObjectField::element));
        EXPECT_EQ(menu.texts, (QStringList{LoadString(StringId::menuLayoutTestPoints),
                                           LoadString(StringId::menuClearTestPoints)}));
    }
    EXPECT_EQ(layouts, 1);

    ui.yesNoCancel = {ynNo};
    {
        PopupAnswer menu(QStringLiteral("clearTestPoints"));
        RightClick(3, Col(NObjectField::pointY));
        EXPECT_TRUE(menu.Answered());
        EXPECT_EQ(menu.enabled, (std::vector<bool>{true, true}));
    }
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(Text::ToUtf8(ui.questions[0]), "Clear the test points of 2 objects?");
    EXPECT_TRUE(doc.Objects().At(1).hasPoint) << "No keeps them";

    ui.yesNoCancel = {ynYes};
    {
        PopupAnswer menu(QStringLiteral("clearTestPoints"));
        RightClick(3, Col(NObjectField::pointY));
    }
    EXPECT_FALSE(doc.Objects().At(0).hasPoint);
    EXPECT_FALSE(doc.Objects().At(1).hasPoint);
    EXPECT_EQ(Text(1, Col(NObjectField::element)), QString());

    // Without a point among the chosen objects there is nothing to clear.
    PopupAnswer menu{QString()};
    RightClick(3, Col(NObjectField::pointX));
    EXPECT_EQ(menu.enabled, (std::vector<bool>{true, false}));
}

// The headers of the test point columns sort nothing: the rows stay in the
// project's order.
TEST_F(TabGridPoints, TheirHeadersKeepTheOrder)
{
    Download(1, 3);
    SetPoints({{0, STestPoint{u"B", 0, 0}}, {2, STestPoint{u"A", 0, 0}}});
    MakePage();
    Click(0, Col(NObjectField::element));
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3}));
    ExpectRowsBound();
}

TEST_F(TabGridPoints, Screenshot)
{
    ASSERT_TRUE(doc.Open(Golden("current_extended.zvl")));
    SetPoints({{0, STestPoint{u"Wall W2 north", 0, 0}},
               {1, STestPoint{u"Wall W2 north", 50000, 0}},
               {2, STestPoint{u"Column C3", 0, 125000}}});
    MakePage({1500, 200});
    page->ExpandAll(false);
    Click(3, Col(NObjectField::pointX));
    QTest::qWait(50);
    testsupport::SaveScreenshot(*page, QStringLiteral("grid_test_points"));
}

}  // namespace
