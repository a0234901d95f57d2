// The survey's test point commands as the main frame plugs them in, with the
// dialogs answered as a user would: the layout helper over the objects
// chosen in the grid (and what it says when they do not fit), the export and
// import of "id,element,x,y" files through the file dialogs (a bad file
// changes nothing), and copy and paste inside the program keeping the
// points. Pictures of the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ModalAnswers.h"
#include "gui/dialogs/survey/TestPointLayoutDlg.h"
#include "gui/kit/CommandTable.h"
#include "gui/shell/ObjectPageCommands.h"
#include "gui/shell/TestPointCommands.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "views/GridPageFixture.h"

namespace {

using apptest::ModalAnswers;

class TestPointCommands : public viewtest::GridPageFixture {
protected:
    void SetUp() override
    {
        Download(1, 50);
        MakePage({1700, 420});
        InstallObjectPageCommands(*page, doc, shell);
        InstallTestPointCommands(*page, doc, ui, shell);
        QApplication::clipboard()->clear();
    }
    void TearDown() override { QApplication::clipboard()->clear(); }

    /// Objects first..last (from 0) chosen in the grid.
    void Choose(int first, int last)
    {
        Grid().ClearSelection();
        for (int k = first; k <= last; ++k) Grid().SetRowSelected(2 * k + 1, true);
    }
    static CTestPointLayoutDlg* Layout(QWidget* dialog) { return qobject_cast<CTestPointLayoutDlg*>(dialog); }

    /// Runs `command`, choosing `path` in its file dialog.
    void WithFile(int command, const std::filesystem::path& path)
    {
        ModalAnswers answers;
        answers.Then([&path](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            ModalAnswers::ChooseFile(files, QString::fromStdString(path.string()));
        });
        page->RunCommand(command);
        EXPECT_TRUE(answers.Done());
    }
    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testsupport::TempDir files;
};

// 48 objects chosen: the dialog suggests 6 × 8 and lays the points in the
// chosen corner's order; OK hands them to the document in one change.
TEST_F(TestPointCommands, TheLayoutHelperSetsTheChosenObjectsPoints)
{
    Choose(2, 49);
    ASSERT_TRUE(page->IsCommandEnabled(cmdLayoutTestPoints));
    ModalAnswers answers;
    QString verdict;
    answers.Then([&](QWidget* dialog) {
        CTestPointLayoutDlg* d = Layout(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->RowsBox()->value(), 6);
        EXPECT_EQ(d->ColumnsBox()->value(), 8);
        d->SpacingXEdit()->setText(QStringLiteral("0.5"));
        d->SpacingYEdit()->setText(QStringLiteral("0.25"));
        d->StartBox()->setCurrentIndex(2);  // bottom left
        d->SerpentineCheck()->setChecked(true);
        d->ElementEdit()->setText(QStringLiteral("Wall W2 north"));
        verdict = d->Verdict()->text();
        d->OkButton()->click();
    });
    page->RunCommand(cmdLayoutTestPoints);
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(verdict, QStringLiteral("6 rows × 8 columns: a test point on each of the 48 chosen objects, in their order."));
    EXPECT_FALSE(doc.Objects().At(0).hasPoint);
    EXPECT_FALSE(doc.Objects().At(1).hasPoint);
    // Bottom left, row by row, every other row back: the 9th point ends the second row on the left.
    EXPECT_EQ(TestPointOf(doc.Objects().At(2)), (STestPoint{u"Wall W2 north", 0, 0}));
    EXPECT_EQ(TestPointOf(doc.Objects().At(9)), (STestPoint{u"Wall W2 north", 350000, 0}));
    EXPECT_EQ(TestPointOf(doc.Objects().At(10)), (STestPoint{u"Wall W2 north", 350000, 25000}));
    EXPECT_EQ(TestPointOf(doc.Objects().At(17)), (STestPoint{u"Wall W2 north", 0, 25000}));
    EXPECT_EQ(TestPointOf(doc.Objects().At(49)), (STestPoint{u"Wall W2 north", 0, 125000}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(page->TestPointColumnsShown());
    EXPECT_EQ(Text(9, page->ColumnOf(NObjectField::pointX)), QStringLiteral("3.500 m"));
}

// Objects that do not fit the grid: the dialog says how many are missing or
// too many, OK waits, and Cancel changes nothing.
TEST_F(TestPointCommands, TheLayoutHelperSaysWhenTheObjectsDoNotFit)
{
    doc.SetTestPoints(std::vector<STestPointEdit>{{3, STestPoint{u"old", 1, 2}}});
    Choose(0, 44);
    doc.SetModified(false);
    ModalAnswers answers;
    answers.Then([&](QWidget* dialog) {
        CTestPointLayoutDlg* d = Layout(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->RowsBox()->value(), 5);  // 45 = 5 × 9
        EXPECT_TRUE(d->OkButton()->isEnabled());
        EXPECT_TRUE(d->Verdict()->text().endsWith(QStringLiteral("Test points already set on 1 object are replaced.")))
            << d->Verdict()->text().toStdString();
        d->RowsBox()->setValue(6);
        d->ColumnsBox()->setValue(8);
        EXPECT_EQ(d->Verdict()->text(),
                  QStringLiteral("6 rows × 8 columns need 48 objects; 45 chosen. Add 3 to the choice, or make the grid "
                                 "smaller."));
        EXPECT_FALSE(d->OkButton()->isEnabled());
        d->ColumnsBox()->setValue(7);
        EXPECT_EQ(d->Verdict()->text(),
                  QStringLiteral("6 rows × 7 columns take 42 objects; 45 chosen. Take 3 out of the choice, or make the "
                                 "grid larger."));
        EXPECT_FALSE(d->OkButton()->isEnabled());
        d->ColumnsBox()->setValue(9);
        d->RowsBox()->setValue(5);
        d->SpacingXEdit()->setText(QStringLiteral("0,5"));
        EXPECT_EQ(d->Verdict()->text(), QStringLiteral("The spacing \"0,5\" is not a number: type a length such as 0.5."));
        EXPECT_FALSE(d->OkButton()->isEnabled());
        dialog->close();
    });
    page->RunCommand(cmdLayoutTestPoints);
    EXPECT_TRUE(answers.Done());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(TestPointOf(doc.Objects().At(3)), (STestPoint{u"old", 1, 2}));
    EXPECT_FALSE(doc.Objects().At(0).hasPoint);
}

// The points go out to a file and come back from one; ids the project lacks
// are told, points the file changes are replaced only after a Yes.
TEST_F(TestPointCommands, ExportAndImportThroughTheFileDialogs)
{
    EXPECT_FALSE(page->IsCommandEnabled(cmdExportTestPoints)) << "no point to export yet";
    doc.SetTestPoints(std::vector<STestPointEdit>{{0, STestPoint{u"Wall, north", 150000, 0}},
                                                  {2, STestPoint{u"Wall, north", 0, 25000}}});
    ASSERT_TRUE(page->IsCommandEnabled(cmdExportTestPoints));
    const auto exported = files.Path() / "points.csv";
    WithFile(cmdExportTestPoints, exported);
    EXPECT_EQ(Read(exported), "id,element,x,y\n1,\"Wall, north\",1.5,0\n3,\"Wall, north\",0,0.25\n");

    const auto changed = files.Path() / "changed.csv";
    Write(changed, "1,Wall W2,2,0\n4,Wall W2,0.5,0\n999,Wall W2,1,1\n");
    ui.yesNoCancel = {ynNo};
    WithFile(cmdImportTestPoints, changed);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(Text::ToUtf8(ui.questions[0]), "The file changes the test points already set on 1 object. Replace them?");
    EXPECT_EQ(TestPointOf(doc.Objects().At(0)), (STestPoint{u"Wall, north", 150000, 0})) << "No changes nothing";
    EXPECT_FALSE(doc.Objects().At(3).hasPoint);

    ui.yesNoCancel = {ynYes};
    WithFile(cmdImportTestPoints, changed);
    EXPECT_EQ(TestPointOf(doc.Objects().At(0)), (STestPoint{u"Wall W2", 200000, 0}));
    EXPECT_EQ(TestPointOf(doc.Objects().At(3)), (STestPoint{u"Wall W2", 50000, 0}));
    EXPECT_EQ(TestPointOf(doc.Objects().At(2)), (STestPoint{u"Wall, north", 0, 25000})) << "not in the file: kept";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Text::ToUtf8(ui.messages[0]),
              "Test points set on 2 objects.\nNo object has these ids; their lines were left out: 999.");
}

// A file with a fault, or one that names no object of the project, changes
// nothing and says why.
TEST_F(TestPointCommands, ABadFileChangesNothing)
{
    doc.SetModified(false);
    const auto bad = files.Path() / "bad.csv";
    Write(bad, "id,element,x,y\n1,W2,1,2\n2,W2,1.5,two\n");
    WithFile(cmdImportTestPoints, bad);
    const auto foreign = files.Path() / "foreign.csv";
    Write(foreign, "700,W2,1,2\n");
    WithFile(cmdImportTestPoints, foreign);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(Text::ToUtf8(ui.messages[0]),
              "The file " + bad.string() + " could not be read: Line 3: y \"two\" is not a number.");
    EXPECT_EQ(Text::ToUtf8(ui.messages[1]),
              "No line of the file names an object of this project; nothing was changed.\n"
              "No object has these ids; their lines were left out: 700.");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(HasAnyTestPoint(doc.Objects()));
}

// Copy and paste inside the program keep the points of the copied objects.
TEST_F(TestPointCommands, CopyAndPasteKeepThePoints)
{
    doc.SetTestPoints(std::vector<STestPointEdit>{{4, STestPoint{u"C3", 10000, 20000}}});
    Choose(4, 5);
    page->RunCommand(cmdCopy);
    page->RunCommand(cmdPaste);
    ASSERT_EQ(doc.Objects().GetCount(), 52);
    int withPoint = 0;
    for (int k = 0; k < doc.Objects().GetCount(); ++k)
        if (doc.Objects().At(k).selected) withPoint += TestPointOf(doc.Objects().At(k)) == STestPoint{u"C3", 10000, 20000};
    EXPECT_EQ(withPoint, 1);
}

TEST_F(TestPointCommands, Screenshots)
{
    Choose(0, 23);
    doc.SetTestPoints(std::vector<STestPointEdit>{{0, STestPoint{u"Column C3", 0, 0}}});
    {
        CTestPointLayoutDlg dialog(doc, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                         22, 23});
        dialog.SerpentineCheck()->setChecked(true);
        dialog.StartBox()->setCurrentIndex(1);  // top right
        dialog.show();
        QTest::qWait(50);
        testsupport::SaveScreenshot(dialog, QStringLiteral("test_point_layout"));
        dialog.RowsBox()->setValue(5);
        QTest::qWait(20);
        testsupport::SaveScreenshot(dialog, QStringLiteral("test_point_layout_too_few"));
    }
}

}  // namespace
