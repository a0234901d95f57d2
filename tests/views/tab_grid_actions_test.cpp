// Right clicks on the object page as a user makes them, with the dialogs
// and popups answered: the selection rule, each column's action on the
// selected objects, the Id column's menu, the rebound value rule, and
// where right clicks do nothing; then the in-place name edit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "app/ModalAnswers.h"
#include "gui/kit/CommandIds.h"
#include "resources/StringIds.h"
#include "views/GridPageFixture.h"

namespace {

using apptest::ModalAnswers;
using testsupport::RecordBuilder;
using viewtest::GridPageFixture;
using viewtest::PopupAnswer;

// Looks up a dialog control by its object name, "c" followed by the id, so id 40238 is found as
// "c40238". A missing control records a non-fatal failure that names the id and yields null.
template <class T>
T* Control(QWidget* dialog, int id)
{
    T* control = dialog->findChild<T*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Control has already reported a missing field, so the text is set only when the line edit exists
// and the test goes on to its later checks.
void SetText(QWidget* dialog, int id, const QString& text)
{
    if (auto* edit = Control<QLineEdit>(dialog, id)) edit->setText(text);
}

// The dialog's buttons follow the same "c" plus id naming that Control uses, so ModalAnswers can
// press them by object name.
const QString kOk = QStringLiteral("c1");
const QString kCancel = QStringLiteral("c2");

class TabGridActions : public GridPageFixture {
protected:
    // Reads the selection from the document's objects rather than the grid. It returns the object
    // ids of every object whose selected flag is set, in document order.
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        for (int k = 0; k < doc.Objects().GetCount(); ++k)
            if (doc.Objects().At(k).selected) ids.push_back(static_cast<int>(doc.Objects().At(k).objectId));
        return ids;
    }
    /// Objects 1..n selected as the user would: a click and Shift+click.
    void SelectFirst(int n)
    {
        // Object k's main row is 2k+1, so n objects run from row 1 to row 2n-1. For n = 3 this
        // clicks row 1 and Shift+clicks row 5; for n = 1 the single click is enough.
        Click(1, colName);
        if (n > 1) Click(2 * n - 1, colName, Qt::ShiftModifier);
    }
    /// Extended objects: the records given, in a Lab+ project.
    void AddExtended(const std::vector<TSonarkObject>& records)
    {
        // The data version is set before the records are added, so they are read with the extended
        // layout and the page gets the extended columns.
        doc.SetDataVersion(ExtendedDataVersion());
        Add(records);
    }
};

TEST_F(TabGridActions, RightClickOnAnUnselectedRowReplacesTheSelection)
{
    Download(1, 4);
    MakePage();
    SelectFirst(2);
    ModalAnswers answers;
    // Cancelling the correction dialog leaves every value as it was, so afterwards only the
    // selection is checked.
    answers.Press(kCancel);
    // Row 7 is the main row of the fourth object (id 4), which was not among the two selected
    // ones.
    RightClick(7, colCorrection);
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(SelectedIds(), (std::vector<int>{4}));
    // One selected object counts as two grid rows, its main row and its detail row.
    EXPECT_EQ(Grid().SelectedRowCount(), 2);

    // On a selected row the selection stays: both objects are renamed.
    SelectFirst(2);
    // Row 3 belongs to the second object, which is selected, so the dialog applies to both
    // selected objects while the third keeps its name.
    answers.Then([](QWidget* d) {
        SetText(d, 40238, QStringLiteral("Pier"));
        ModalAnswers::Click(d, kOk);
    });
    RightClick(3, colName);
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(Text(0, colName), QStringLiteral("Pier"));
    EXPECT_EQ(Text(1, colName), QStringLiteral("Pier"));
    EXPECT_EQ(doc.Objects().At(0).name, u"Pier");
    EXPECT_NE(doc.Objects().At(2).name, u"Pier");
}

TEST_F(TabGridActions, NamesWithAutoIncrementCountInRowOrder)
{
    Download(1, 3);
    MakePage();
    doc.SetName(0, u"Old name");
    SelectFirst(3);
    const QString first = QStringLiteral("Old name");
    ModalAnswers answers;
    std::vector<QString> shown;
    // The handler runs once per dialog, so shown holding a single entry proves that one dialog
    // serves the whole selection.
    answers.Then([&](QWidget* d) {
        shown.push_back(Control<QLineEdit>(d, 40238)->text());
        SetText(d, 40238, QStringLiteral("Wall "));
        Control<QCheckBox>(d, 40239)->setChecked(true);
        SetText(d, 40301, QStringLiteral("7"));
        ModalAnswers::Click(d, kOk);
    });
    RightClick(3, colName);
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(shown, (std::vector<QString>{first}));  // the first selected object's name
    // With the prefix "Wall ", the check box ticked and 7 typed, the three objects are numbered 7,
    // 8 and 9 in row order; the number is joined to the prefix with no separator added.
    EXPECT_EQ(Text(0, colName), QStringLiteral("Wall 7"));
    EXPECT_EQ(Text(1, colName), QStringLiteral("Wall 8"));
    EXPECT_EQ(Text(2, colName), QStringLiteral("Wall 9"));
}

TEST_F(TabGridActions, DateAndTimeMovesEverySelectedObjectBySameDifference)
{
    Download(1, 3);
    MakePage();
    SelectFirst(2);
    const std::int64_t before0 = doc.Objects().At(0).dateTime;
    const std::int64_t before1 = doc.Objects().At(1).dateTime;
    ModalAnswers answers;
    answers.Then([](QWidget* d) {
        auto* date = Control<QDateEdit>(d, 1041);
        // Moving the date by two days adds 2 × 86400 = 172800 seconds to each selected object's
        // stamp, so the difference between the two stamps stays as it was.
        date->setDate(date->date().addDays(2));
        ModalAnswers::Click(d, kOk);
    });
    RightClick(3, colDateTime);  // the clicked object's time stamp is shown
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(doc.Objects().At(0).dateTime, before0 + 2 * 86400);
    EXPECT_EQ(doc.Objects().At(1).dateTime, before1 + 2 * 86400);
    EXPECT_EQ(Text(1, colDateTime), shell.FormatDateTime(before1 + 2 * 86400));
    // The third object was not selected, so its stamp stays where the download put it.
    EXPECT_EQ(doc.Objects().At(2).dateTime, 1'600'000'000 + 3 * 60);
}

TEST_F(TabGridActions, MeasurementTypePopupChangesOnlyTheDirectFamily)
{
    // Only the first object is of the direct type; the second, which is selected too, is a surface
    // measurement.
    Add({RecordBuilder().Id(1).Type(mtDirect).Build(), RecordBuilder().Id(2).Type(mtSurface).Build(),
         RecordBuilder().Id(3).Type(mtSurface).Build()});
    MakePage();
    SelectFirst(2);
    {
        // The block ends the popup answer before the document is read.
        PopupAnswer popup(StringId::typeSemiDirect);
        RightClick(3, colType);
        ASSERT_TRUE(popup.Answered());
        EXPECT_EQ(popup.texts, (QStringList{"Direct", "Semi direct", "Indirect"}));
    }
    EXPECT_EQ(doc.Objects().At(0).measurementType, mtSemiDirect);
    // The selected surface object is left unchanged by the type choice.
    EXPECT_EQ(doc.Objects().At(1).measurementType, mtSurface);
    EXPECT_EQ(Text(0, colType), QStringLiteral("Semi direct"));
    // Surface objects alone: no popup.
    PopupAnswer none{QString()};
    // Row 5 is the unselected surface object, so this right click makes it the whole selection.
    // With no direct-family object selected, no popup opens.
    RightClick(5, colType);
    // The short wait gives a popup that would open late the chance to appear before the check.
    QTest::qWait(30);
    EXPECT_FALSE(none.Answered());
}

TEST_F(TabGridActions, LengthUnitPopupOnVelocityDistanceAndCrackDepth)
{
    // Each column gets a fresh page from MakePage, which page.reset tears down at the end of the
    // loop.
    for (const int col : {colVelocity, colDistance, colCrackDepth}) {
        Download(1, 3);
        MakePage();
        SelectFirst(2);
        {
            PopupAnswer popup(StringId::foot);
            RightClick(1, col);
            ASSERT_TRUE(popup.Answered()) << col;
            EXPECT_EQ(popup.texts, (QStringList{"m", "ft"}));
        }
        // Choosing ft sets unit system 1 on the two selected objects; the third keeps 0.
        EXPECT_EQ(doc.Objects().At(0).unitSystem, 1) << col;
        EXPECT_EQ(doc.Objects().At(1).unitSystem, 1) << col;
        EXPECT_EQ(doc.Objects().At(2).unitSystem, 0) << col;
        // The velocity column is checked whichever column was clicked, since the unit system also
        // changes how the velocity reads.
        EXPECT_TRUE(Text(1, colVelocity).endsWith(QStringLiteral("ft/s"))) << Text(1, colVelocity).toStdString();
        page.reset();
    }
}

TEST_F(TabGridActions, CorrectionFactorIsRoundedHalfUp)
{
    Download(1, 3);
    MakePage();
    SelectFirst(2);
    ModalAnswers answers;
    double shown = 0;
    answers.Then([&](QWidget* d) {
        // The factor is held in hundredths, so a stored 100 is shown as 1.0.
        shown = Control<QLineEdit>(d, 40127)->text().toDouble();
        SetText(d, 40127, QStringLiteral("1.125"));
        ModalAnswers::Click(d, kOk);
    });
    RightClick(1, colCorrection);
    ASSERT_TRUE(answers.Done());
    EXPECT_DOUBLE_EQ(shown, 1.0);
    // 1.125 is 112.5 hundredths, rounded half up to 113 and shown as 1.13. The unselected third
    // object keeps 100.
    EXPECT_EQ(doc.Objects().At(0).correctionFactor, 113);
    EXPECT_EQ(doc.Objects().At(1).correctionFactor, 113);
    EXPECT_EQ(doc.Objects().At(2).correctionFactor, 100);
    EXPECT_EQ(Text(1, colCorrection), QStringLiteral("1.13"));
}

TEST_F(TabGridActions, StrengthUnitPopupOffersTheFourUnits)
{
    AddExtended({RecordBuilder().Version(0x21).Id(1).Build(), RecordBuilder().Version(0x21).Id(2).Build()});
    MakePage();
    // Fourteen columns confirm the extended layout, which is where the strength column lives.
    ASSERT_EQ(Grid().GetColumnCount(), 14);
    SelectFirst(1);
    {
        PopupAnswer popup(StringId::strengthUnitPsi);
        RightClick(1, colStrength);
        ASSERT_TRUE(popup.Answered());
        EXPECT_EQ(popup.texts, (QStringList{"MPa", "N/mm2", "Kg/cm2", "psi"}));
    }
    // psi is the fourth entry, index 3, and only the one selected object takes it.
    EXPECT_EQ(doc.Objects().At(0).strengthUnit, 3);
    EXPECT_NE(doc.Objects().At(1).strengthUnit, 3);
}

TEST_F(TabGridActions, ReboundValueFollowsTheLastSelectedObjectsCurve)
{
    const auto sonreb = [](std::uint32_t id) {
        // The rebound value is held in tenths: 355 is shown as 35.5, and a typed 42 is stored as
        // 420.
        return RecordBuilder().Version(0x21).Id(id).Stamp(1'600'000'000 + id).CurveByte(1, 2).CurveName("SR").Rebound(355).Build();
    };
    const auto polynomial = [](std::uint32_t id) {
        return RecordBuilder().Version(0x21).Id(id).Stamp(1'600'000'000 + id).CurveByte(1, 0).CurveName("P").Rebound(200).Build();
    };
    // Upper SONREB, lower not: nothing happens.
    AddExtended({sonreb(1), polynomial(2)});
    MakePage();
    SelectFirst(2);
    {
        ModalAnswers answers;
        RightClick(1, colRebound);
        QTest::qWait(30);
        // No dialog reached ModalAnswers, so its seen list stays empty.
        EXPECT_TRUE(answers.seen.empty());
    }
    page.reset();

    // Reversed: the dialog shows the lower object's value; only the SONREB object changes.
    AddExtended({polynomial(1), sonreb(2)});
    MakePage();
    SelectFirst(2);
    ModalAnswers answers;
    double shown = 0;
    answers.Then([&](QWidget* d) {
        shown = Control<QLineEdit>(d, 40127)->text().toDouble();
        SetText(d, 40127, QStringLiteral("42"));
        ModalAnswers::Click(d, kOk);
    });
    RightClick(1, colRebound);
    ASSERT_TRUE(answers.Done());
    EXPECT_DOUBLE_EQ(shown, 35.5);
    // Both objects were selected, but the polynomial one keeps its 200.
    EXPECT_EQ(doc.Objects().At(0).reboundValue, 200);
    EXPECT_EQ(doc.Objects().At(1).reboundValue, 420);
}

TEST_F(TabGridActions, ConversionCurveAskTheChooserForTheLastSelectedCurve)
{
    const auto record = [](std::uint32_t id, std::uint8_t type, const char* name) {
        return RecordBuilder().Version(0x21).Id(id).Stamp(1'600'000'000 + id).CurveByte(1, type).CurveName(name).Build();
    };
    AddExtended({record(1, 0, "First"), record(2, 0, "Second"), record(3, 255, "")});
    MakePage();
    std::vector<std::u16string> asked;
    // The chooser records the curve it is offered and returns no curve, so only the question of
    // who is asked is checked.
    page->SetCurveChooser([&](const TConvCurve& current) -> std::optional<TConvCurve> {
        asked.push_back(current.name);
        return std::nullopt;
    });
    SelectFirst(2);
    RightClick(1, colCurve);
    // With two objects selected, the second object's curve is offered, not that of the first row,
    // which was clicked.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"Second"}));
    SelectFirst(3);  // the last one carries no curve
    RightClick(1, colCurve);
    // When the third object is last in the selection, the chooser is not called again.
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(TabGridActions, TimeColumnsRunThePairCalculation)
{
    Download(1, 4);
    MakePage();
    std::vector<std::pair<int, int>> pairs;
    // The pair callback receives document indices, not object ids: rows 3 and 7 are the objects at
    // indices 1 and 3.
    page->SetPairCalculation([&](int a, int b) { pairs.emplace_back(a, b); });
    Click(3, colName);
    Click(7, colName, Qt::ControlModifier);
    RightClick(3, colTime1);
    // Both time columns run the same calculation, and the clicked row does not change the order:
    // each call is (1, 3).
    RightClick(7, colTime2);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 3}, {1, 3}}));
    RightClick(1, colTime1);  // one object: nothing
    EXPECT_EQ(pairs.size(), 2u);
}

TEST_F(TabGridActions, IdMenuExpandsCollapsesAndChangesTheSummary)
{
    Download(1, 12);
    MakePage();
    {
        // Of the seven entries, the third has empty text and no icon, which makes it the
        // separator.
        PopupAnswer popup(cmdExpandAll);
        RightClick(1, colId);
        ASSERT_TRUE(popup.Answered());
        EXPECT_EQ(popup.texts, (QStringList{"Expand all", "Collapse all", "", "Add all measurements to summary",
                                            "Remove all measurements from summary", "Add selected measurements to summary",
                                            "Remove selected measurements from summary"}));
        EXPECT_EQ(popup.icons, (std::vector<bool>{true, true, false, true, true, true, true}));
    }
    for (int k = 0; k < 12; ++k) {
        // Object k's detail row is 2k+2, and a nonzero height means it is open.
        EXPECT_GT(Grid().RowHeight(2 * k + 2), 0) << k;
        EXPECT_TRUE(doc.Objects().At(k).expanded) << k;
    }
    // The right click on row 1 made the first object the selection, hence one selected object.
    EXPECT_EQ(page->StatusText(), QStringLiteral("Selected objects: 1      Total objects: 12        "));
    {
        PopupAnswer popup(cmdAddAllToSummary);
        RightClick(1, colId);
    }
    for (int k = 0; k < 12; ++k) EXPECT_TRUE(doc.Objects().At(k).inSummary) << k;
    {
        PopupAnswer popup(cmdRemoveSelectedFromSummary);
        // Row 3 is not selected, so the right click first makes the second object the selection,
        // and only that object leaves the summary.
        RightClick(3, colId);
    }
    EXPECT_FALSE(doc.Objects().At(1).inSummary);
    EXPECT_TRUE(doc.Objects().At(0).inSummary);
    {
        PopupAnswer popup(cmdCollapseAll);
        RightClick(1, colId);
    }
    for (int k = 0; k < 12; ++k) EXPECT_EQ(Grid().RowHeight(2 * k + 2), 0) << k;
}

// The header's right click opens the column menu (tab_grid_points_test)
// and changes no object.
TEST_F(TabGridActions, RightClicksDoNothingOnHeaderDetailRowsTemperatureOrBesideTheLiveView)
{
    AddExtended({RecordBuilder().Version(0x21).Id(1).Build(), RecordBuilder().Version(0x21).Id(2).Build()});
    MakePage();
    // Object 0's detail row, row 2, is opened so that the right click below lands on a visible
    // detail row.
    page->SetObjectExpanded(0, true);
    Click(3, colName);
    ModalAnswers answers;
    {
        // The header's popup is answered with an empty choice, so no object is touched.
        PopupAnswer columnMenu{QString()};
        RightClick(0, colName);
        EXPECT_TRUE(columnMenu.Answered());
    }
    RightClick(2, 3);  // the open detail row
    RightClick(3, colTemperature);
    bool liveShown = true;
    // With the live view reported visible, even a right click on the selected object's name, which
    // otherwise opens the rename dialog, does nothing.
    page->SetLiveViewVisible([&] { return liveShown; });
    RightClick(3, colName);
    QTest::qWait(30);
    // Across the four right clicks no dialog reached ModalAnswers, and the selection is still the
    // second object, id 2.
    EXPECT_TRUE(answers.seen.empty());
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2}));
    liveShown = false;
}

TEST_F(TabGridActions, NameIsEditedInPlace)
{
    Download(1, 3);
    MakePage();
    // A double click in the middle of the second object's name cell opens the grid's line editor.
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, Grid().CellRect(3, colName).center());
    QLineEdit* editor = Grid().Editor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("North pier"));
    // Return commits the edit: the editor closes, the name is stored and the document is marked
    // modified.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_EQ(doc.Objects().At(1).name, u"North pier");
    EXPECT_TRUE(doc.IsModified());

    // Escape keeps the name; other columns are not editable.
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, Grid().CellRect(3, colName).center());
    ASSERT_NE(Grid().Editor(), nullptr);
    QTest::keyClicks(Grid().Editor(), QStringLiteral("x"));
    // Escape discards the typed "x", so the name stays as committed before.
    QTest::keyClick(Grid().Editor(), Qt::Key_Escape);
    EXPECT_EQ(doc.Objects().At(1).name, u"North pier");
    EXPECT_FALSE(Grid().EditCell(3, colVelocity));
    // Row 4 is a detail row, whose cells cannot be edited either.
    EXPECT_FALSE(Grid().EditCell(4, 1));
}

}  // namespace
