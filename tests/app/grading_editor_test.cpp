// The grading part of the settings dialog: the typed rows read into bands
// (names, bounds in km/s, strictly falling), the editor's rows, Add, Remove
// and Default, the colour choice, a fault that keeps the dialog open at its
// cell, and what OK returns; and a picture of it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "ShellModal.h"
#include "base/Text.h"
#include "gui/dialogs/settings/AppSettingsDlg.h"
#include "gui/dialogs/settings/GradingEditor.h"
#include "gui/dialogs/settings/GradingRows.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "support/Screenshot.h"

namespace {

SGradingRowText Row(std::u16string name, std::u16string bound)
{
    return {std::move(name), std::move(bound), 10, 20, 30};
}

TEST(GradingRows, TypedRowsReadIntoBands)
{
    // The row is the index the fault points at, or -1 when the fault belongs to no single row. The
    // bounds are the expected lower bounds in m/s, left empty whenever the read fails.
    struct Case {
        const char* what;
        std::vector<SGradingRowText> rows;
        NGradingCheck check;
        int row;
        std::vector<double> bounds;  // m/s, when read
    };
    // Worked values: "4.5" km/s reads as 4500 m/s, " 3.05 " is trimmed to 3050, and "3.049" keeps
    // its thousandth as 3049, just below 3050. Commas, signs, exponents, empty text and words fail
    // at their own row. Equal or rising bounds fail at the later row of the pair. Zero rows or
    // seven rows fail with row -1.
    const Case cases[] = {
        {"two bands", {Row(u"A", u"4.5"), Row(u"B", u"0")}, gcOk, -1, {4500, 0}},
        {"blanks and thousandths", {Row(u"A", u" 3.05 "), Row(u"B", u"3.049")}, gcOk, -1, {3050, 3049}},
        {"a blank name", {Row(u"A", u"4"), Row(u"  ", u"3")}, gcEmptyName, 1, {}},
        {"a comma", {Row(u"A", u"4,5")}, gcBadBound, 0, {}},
        {"negative", {Row(u"A", u"-1")}, gcBadBound, 0, {}},
        {"empty bound", {Row(u"A", u"4"), Row(u"B", u"")}, gcBadBound, 1, {}},
        {"no number", {Row(u"A", u"fast")}, gcBadBound, 0, {}},
        {"an exponent", {Row(u"A", u"4e0")}, gcBadBound, 0, {}},
        {"equal bounds", {Row(u"A", u"3.5"), Row(u"B", u"3.5")}, gcNotDescending, 1, {}},
        {"rising", {Row(u"A", u"3"), Row(u"B", u"3.5"), Row(u"C", u"1")}, gcNotDescending, 1, {}},
        {"none", {}, gcNoBands, -1, {}},
        {"seven", std::vector<SGradingRowText>(7, Row(u"A", u"1")), gcTooManyBands, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument becomes the read table's enabled flag, as the single-row read below
        // shows with false.
        const SGradingRowsResult r = ReadGradingRows(c.rows, true);
        EXPECT_EQ(r.check, c.check);
        EXPECT_EQ(r.row, c.row);
        std::vector<double> bounds;
        // Only lower bounds are compared, so a failed read must return no bands at all for the
        // empty expectation to hold.
        for (const TGradeBand& b : r.table.bands) bounds.push_back(b.lowerBound);
        EXPECT_EQ(bounds, c.bounds);
    }
    // Name and colour parts pass through as typed and "2" km/s becomes 2000 m/s.
    const SGradingRowsResult read = ReadGradingRows({Row(u"Name", u"2")}, false);
    ASSERT_EQ(read.table.bands.size(), 1u);
    EXPECT_EQ(read.table.bands[0], (TGradeBand{u"Name", 2000, 10, 20, 30}));
    EXPECT_FALSE(read.table.enabled);
}

TEST(GradingRows, BandsShowInKilometresPerSecondAndReadBack)
{
    TGradingTable table;
    table.enabled = true;
    // 3255 m/s must show as "3.255" and 3000 as "3", with no trailing zeros. Reading those texts
    // back must give an equal table, colours and flag included.
    table.bands = {{u"A", 4500, 1, 2, 3}, {u"B", 3255, 4, 5, 6}, {u"C", 3000, 7, 8, 9}, {u"D", 0, 0, 0, 0}};
    const std::vector<SGradingRowText> rows = GradingRowsOf(table);
    std::vector<std::u16string> shown;
    for (const SGradingRowText& r : rows) shown.push_back(r.lowerKmPerSecond);
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"4.5", u"3.255", u"3", u"0"}));
    const SGradingRowsResult back = ReadGradingRows(rows, true);
    ASSERT_EQ(back.check, gcOk);
    EXPECT_EQ(back.table, table);
    // The default table must survive the same show-and-read round trip when read with the flag
    // false.
    EXPECT_EQ(ReadGradingRows(GradingRowsOf(Grading::DefaultTable()), false).table, Grading::DefaultTable());
}

// Each test works on the grading editor and table owned by a real settings dialog, so OK runs the
// dialog's own validation.
class GradingEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = std::make_unique<CAppSettings>(std::vector<SLanguageChoice>{{QStringLiteral("English"), QString()}},
                                                SAppSettingsValues{QString(), 0, QString()});
        editor = &dialog->GradingEditor();
        table = editor->Table();
        // Without this button every test below would dereference null; the assertion ends SetUp
        // first.
        ok = dialog->findChild<QPushButton*>(QStringLiteral("c1"));
        ASSERT_NE(ok, nullptr);
    }
    // Controls are named "c" followed by their numeric id, the same scheme the OK button "c1"
    // uses.
    QPushButton* Button(int id) const { return editor->findChild<QPushButton*>(QStringLiteral("c%1").arg(id)); }
    // Precondition for Cell and Type: the cell holds an item, as every row the editor fills does
    // here.
    QString Cell(int row, int col) const { return table->item(row, col)->text(); }
    void Type(int row, int col, const QString& text) const { table->item(row, col)->setText(text); }

    std::unique_ptr<CAppSettings> dialog;
    CGradingEditor* editor = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* ok = nullptr;
};

TEST_F(GradingEditorTest, ShowsTheBandsAndOkReturnsTheEditedOnes)
{
    TGradingTable stored;
    stored.enabled = false;
    stored.bands = {{u"Sound", 4000, 0, 128, 0}, {u"Weak", 0, 200, 0, 0}};
    dialog->SetGrading(stored);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(Cell(0, CGradingEditor::kNameColumn), QStringLiteral("Sound"));
    // The stored 4000 m/s is shown in km/s as "4".
    EXPECT_EQ(Cell(0, CGradingEditor::kBoundColumn), QStringLiteral("4"));
    EXPECT_FALSE(editor->EnabledCheck()->isChecked());

    // The colour comes from the chooser; cancelling it keeps the colour.
    std::vector<QColor> offered;
    // The answers are used in order: the first chooser call gets (1,2,3), and the second gets
    // nothing, which stands for a cancelled chooser.
    std::vector<std::optional<QColor>> answers = {QColor(1, 2, 3), std::nullopt};
    editor->SetColourChooser([&](const QColor& current, QWidget*) {
        offered.push_back(current);
        const std::optional<QColor> answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    // The first run comes from the row's colour button and is offered the stored (200,0,0). The
    // second, through ChooseColour(1), is offered (1,2,3), which proves the first answer was kept;
    // its cancel then leaves that colour in place.
    qobject_cast<QToolButton*>(table->cellWidget(1, CGradingEditor::kColourColumn))->click();
    editor->ChooseColour(1);
    EXPECT_EQ(offered, (std::vector<QColor>{QColor(200, 0, 0), QColor(1, 2, 3)}));

    editor->EnabledCheck()->setChecked(true);
    // All-types starts unchecked because the stored table never set it.
    EXPECT_FALSE(editor->AllTypesCheck()->isChecked());
    editor->AllTypesCheck()->setChecked(true);
    Type(0, CGradingEditor::kBoundColumn, QStringLiteral("4.25"));
    // OK reads the rows again, so the typed "4.25" km/s becomes 4250 m/s.
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->GradingChanged());
    TGradingTable expected = stored;
    expected.enabled = true;
    expected.allTypes = true;
    expected.bands[0].lowerBound = 4250;
    // Row 1 keeps its name and zero bound; only its colour changes, to the chosen (1,2,3).
    expected.bands[1] = {u"Weak", 0, 1, 2, 3};
    EXPECT_EQ(dialog->ChosenGrading(), expected);
}

TEST_F(GradingEditorTest, OkWithoutEditsChangesNothing)
{
    TGradingTable stored = Grading::DefaultTable();
    stored.enabled = true;
    dialog->SetGrading(stored);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // With an untouched dialog the read table equals the one that was set, so GradingChanged stays
    // false even though the table is enabled.
    EXPECT_FALSE(dialog->GradingChanged());
    EXPECT_EQ(dialog->ChosenGrading(), stored);
}

TEST_F(GradingEditorTest, AddRemoveAndDefault)
{
    // Before any SetGrading call the dialog already shows the default table's bands.
    ASSERT_EQ(table->rowCount(), 4);  // the default bands
    QPushButton* add = Button(CGradingEditor::kAddButton);
    QPushButton* remove = Button(CGradingEditor::kRemoveButton);
    table->setCurrentCell(0, 0);
    // Add inserts at the current row plus one and moves the current cell there.
    add->click();  // below the current row, ready for its name
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_TRUE(Cell(1, CGradingEditor::kNameColumn).isEmpty());
    EXPECT_EQ(table->currentRow(), 1);
    add->click();
    EXPECT_EQ(table->rowCount(), 6);
    // At six rows Add disables itself, and the further click below adds nothing.
    EXPECT_FALSE(add->isEnabled());  // six at most
    add->click();
    EXPECT_EQ(table->rowCount(), 6);

    // Five removals take the table from six rows to one. Remove then disables itself and Add
    // enables again.
    for (int i = 0; i < 5; ++i) remove->click();
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_FALSE(remove->isEnabled());  // one band stays
    EXPECT_TRUE(add->isEnabled());

    // Default replaces whatever rows remain with the default bands, and those read back without a
    // fault.
    Button(CGradingEditor::kDefaultButton)->click();
    const SGradingRowsResult r = editor->Read();
    ASSERT_EQ(r.check, gcOk);
    EXPECT_EQ(r.table.bands, Grading::DefaultTable().bands);
}

TEST_F(GradingEditorTest, AFaultKeepsTheDialogOpenAtItsCell)
{
    // Each case restores the default rows and spoils one cell: a blank name, a bound that breaks
    // the falling order, or a comma.
    struct Case { int row, col; QString text; int messageId; };
    const Case cases[] = {
        {2, CGradingEditor::kNameColumn, QStringLiteral(" "), StringId::bandNeedsName},
        {1, CGradingEditor::kBoundColumn, QStringLiteral("5"), StringId::boundsNotDescending},
        {3, CGradingEditor::kBoundColumn, QStringLiteral("2,5"), StringId::badBound},
    };
    // The dialog must be shown so that isVisible can prove it stayed open after the failed OK.
    dialog->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messageId);
        Button(CGradingEditor::kDefaultButton)->click();
        Type(c.row, c.col, c.text);
        QString told;
        // The answer is armed before the click because the message box is modal. It records the
        // text and closes the box.
        shelltest::AnswerNextModal([&told](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) told = box->text();
            modal->close();
        });
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(told, LoadString(c.messageId));
        EXPECT_TRUE(dialog->isVisible());
        // After the fault the current cell is the spoiled one, row and column both.
        EXPECT_EQ(table->currentRow(), c.row);
        EXPECT_EQ(table->currentColumn(), c.col);
    }
    // A clean default table is accepted at the end, so no earlier fault lingers in the dialog.
    Button(CGradingEditor::kDefaultButton)->click();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(GradingEditorTest, Picture)
{
    TGradingTable stored = Grading::DefaultTable();
    stored.enabled = true;
    dialog->SetGrading(stored);
    dialog->show();
    testsupport::SaveScreenshot(*dialog, QStringLiteral("app_settings_grading"));
}

}  // namespace
