// The tab sheet: where its active page lies, its captions from the
// summary's members, commands going to the active page only; and in the
// main window: the object page shows the project, the menu's commands of
// this view are enabled by the table's rules and carried out on the page,
// and the status bar shows the selection text.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QStringDecoder>
#include <QTabBar>
#include <QTest>

#include "app/FrameFixture.h"
#include "app/ModalAnswers.h"
#include "data/SonarkDoc.h"
#include "gui/kit/CommandTable.h"
#include "gui/pages/SheetPage.h"
#include "gui/pages/TabGridRules.h"
#include "gui/pages/TabSheet.h"
#include "gui/paint/QtText.h"
#include "gui/shell/FrameStatusBar.h"
#include "resources/StringIds.h"
#include "support/Screenshot.h"
#include "views/GridPageFixture.h"

namespace {

using viewtest::GridPageFixture;

// A page that answers from a set of enabled commands and records what it ran.
class CFakePage : public QWidget, public ISheetPage {
public:
    bool IsCommandEnabled(int id) const override { return std::find(enabled.begin(), enabled.end(), id) != enabled.end(); }
    void RunCommand(int id) override { ran.push_back(id); }
    std::vector<int> enabled;
    std::vector<int> ran;
};

TEST(TabSheetRules, ActivePageLiesBelowTheTabs)
{
    struct {
        QSize client;
        int top;
        QRect page;
    } cases[] = {
        {{1000, 600}, 26, {4, 26, 992, 574}},
        {{1000, 600}, 330, {4, 330, 992, 270}},
        {{6, 20}, 26, {4, 26, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(SheetPageRect(c.client, c.top), c.page);
}

TEST(TabSheetRules, TheSummarysTabIsNamedAlwaysAndOnWithMembersOnly)
{
    EXPECT_EQ(TabCaptionId(0), StringId::objectsTab);
    EXPECT_EQ(TabCaptionId(1), StringId::summaryTab);
    EXPECT_EQ(TabCaptionId(2), StringId::mapTab);
    EXPECT_EQ(TabCaptionId(3), 0);
    const struct {
        int page;
        int members;
        bool enabled;
    } cases[] = {{0, 0, true}, {0, 3, true}, {1, 0, false}, {1, 1, true}, {1, 40, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsTabEnabled(c.page, c.members), c.enabled) << c.page << " with " << c.members << " members";
}

class TabSheetTest : public GridPageFixture {};

TEST_F(TabSheetTest, CaptionsFollowTheSummaryAndCommandsGoToTheActivePage)
{
    Download(1, 3);
    CTabSheet sheet(doc);
    auto* objects = new CFakePage;
    auto* summary = new CFakePage;
    sheet.AddPage(objects, objects);
    sheet.AddPage(summary, summary);
    sheet.resize(800, 500);
    sheet.show();
    QTabBar* tabs = sheet.TabBar();
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Objects"));
    EXPECT_TRUE(tabs->isTabEnabled(0));
    // The summary's tab is named while the summary is empty, and off.
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Summary"));
    EXPECT_FALSE(tabs->isTabEnabled(1));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(sheet.CurrentPage(), 0) << "a tab that is off cannot be chosen";
    testsupport::SaveScreenshot(sheet, QStringLiteral("tab_sheet_empty_summary"));
    doc.SetInSummary(1, true);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Summary"));
    EXPECT_TRUE(tabs->isTabEnabled(1));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(sheet.CurrentPage(), 1);
    // The summary emptied while it shows: the objects come to the front.
    doc.SetInSummary(1, false);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Summary"));
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_EQ(sheet.CurrentPage(), 0);
    EXPECT_TRUE(objects->isVisible());
    doc.SetInSummary(1, true);

    EXPECT_EQ(objects->geometry(), QRect(4, 26, 792, 474));
    sheet.SetTopOffset(330);
    EXPECT_EQ(objects->geometry(), QRect(4, 330, 792, 170));
    sheet.SetTopOffset(26);

    objects->enabled = {cmdPrint};
    summary->enabled = {cmdExportGraphic};
    EXPECT_TRUE(sheet.IsCommandEnabled(cmdPrint));
    EXPECT_FALSE(sheet.IsCommandEnabled(cmdExportGraphic));
    sheet.RunCommand(cmdPrint);
    sheet.RunCommand(cmdExportGraphic);  // not enabled on the active page: not run
    EXPECT_EQ(objects->ran, (std::vector<int>{cmdPrint}));

    sheet.TabBar()->setCurrentIndex(1);
    EXPECT_EQ(sheet.CurrentPage(), 1);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(objects->isVisible());
    EXPECT_EQ(summary->geometry(), QRect(4, 26, 792, 474));
    EXPECT_FALSE(sheet.IsCommandEnabled(cmdPrint));
    sheet.RunCommand(cmdExportGraphic);
    EXPECT_EQ(summary->ran, (std::vector<int>{cmdExportGraphic}));
    EXPECT_EQ(objects->ran.size(), 1u);

    // The text export belongs to the objects page: the objects page enables
    // it whichever page shows, and comes to the front to carry it out.
    summary->enabled = {cmdExportGraphic, cmdExportCsv};
    EXPECT_FALSE(sheet.IsCommandEnabled(cmdExportCsv)) << "not the summary's to enable";
    objects->enabled = {cmdPrint, cmdExportCsv};
    EXPECT_TRUE(sheet.IsCommandEnabled(cmdExportCsv));
    sheet.RunCommand(cmdExportCsv);
    EXPECT_EQ(sheet.CurrentPage(), 0);
    EXPECT_TRUE(objects->isVisible());
    EXPECT_EQ(objects->ran, (std::vector<int>{cmdPrint, cmdExportCsv}));
    EXPECT_EQ(summary->ran, (std::vector<int>{cmdExportGraphic}));
    sheet.RunCommand(cmdExportCsv);  // on the objects page as before
    EXPECT_EQ(objects->ran, (std::vector<int>{cmdPrint, cmdExportCsv, cmdExportCsv}));
}

class FrameGrid : public apptest::FrameFixture {
protected:
    bool Enabled(int id) const { return Action(id)->isEnabled(); }
    CGridCtrl& Grid() const { return frame->ObjectPage().Grid(); }
    /// The status bar's pane of the selection counts.
    QString Counts() const { return frame->StatusBar().CountsPane()->text(); }
    void Click(int row, int col, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, m, Grid().CellRect(row, col).center());
    }
};

TEST_F(FrameGrid, MenuCommandsOfTheGridFollowTheTablesRules)
{
    MakeFrame();
    // An empty project: Select all, Delete and Copy are off.
    for (const int id : {cmdSelectAll, cmdDelete, cmdCopy, cmdPaste, cmdPrint, cmdPrintPreview, cmdExportGraphic})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(cmdPoisson));  // the free calculator
    ASSERT_TRUE(frame->OpenProject(Golden("basic.zvl")));
    EXPECT_EQ(Grid().GetRowCount(), 7);
    EXPECT_TRUE(Enabled(cmdSelectAll));
    EXPECT_FALSE(Enabled(cmdDelete));
    Click(3, colName);
    EXPECT_TRUE(Enabled(cmdDelete));
    EXPECT_TRUE(Counts().startsWith(QStringLiteral("Selected objects: 1")));
    // Copy takes the selection; print, its preview and the exports the objects;
    // paste waits for objects on the clipboard; Poisson's ratio takes no
    // object or a pair, not one.
    for (const int id : {cmdCopy, cmdPrint, cmdPrintPreview, cmdExportGraphic, cmdExportCsv})
        EXPECT_TRUE(Enabled(id)) << id;
    for (const int id : {cmdPaste, cmdPoisson}) EXPECT_FALSE(Enabled(id)) << id;

    Trigger(cmdSelectAll);
    EXPECT_EQ(Grid().SelectedRowCount(), 6);
    EXPECT_EQ(Counts(), QStringLiteral("Selected objects: 3      Total objects: 3        "));
    apptest::ModalAnswers answers;
    answers.Then([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });  // by habit: No
    Trigger(cmdDelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.Done(); }));
    EXPECT_EQ(Grid().SelectedRowCount(), 6) << "nothing deleted";
    answers.Press(QStringLiteral("c6"));  // Yes
    Trigger(cmdDelete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Grid().GetRowCount() == 1; }));
    EXPECT_TRUE(answers.Done());
    ASSERT_EQ(answers.texts.size(), 2u);
    EXPECT_EQ(answers.texts[1], QStringLiteral("Do you really want to delete the selected measurement objects?"));
    EXPECT_FALSE(Enabled(cmdSelectAll));
    EXPECT_FALSE(Enabled(cmdDelete));
}

// "Export as CSV file(s)" works on the objects: it is on while the summary
// page shows too, and brings the objects page to the front before its
// dialog shows; then it exports as from the objects page.
TEST_F(FrameGrid, TheTextExportFromTheSummaryPageShowsTheObjectsFirst)
{
    MakeFrame();
    CTabSheet& sheet = frame->TabSheet();
    EXPECT_FALSE(Enabled(cmdExportCsv)) << "no objects";
    ASSERT_TRUE(frame->OpenProject(Golden("current_extended.zvl")));
    Trigger(cmdSelectAll);
    QTest::mouseClick(sheet.TabBar(), Qt::LeftButton, {}, sheet.TabBar()->tabRect(1).center());
    ASSERT_EQ(sheet.CurrentPage(), 1);
    EXPECT_TRUE(Enabled(cmdExportCsv));
    EXPECT_FALSE(Enabled(cmdSelectAll)) << "the objects page's other commands stay with it";

    const QString target = QString::fromStdString((dir.Path() / "from-summary.csv").string());
    apptest::ModalAnswers answers;
    int pageUnderDialog = -1;
    answers.Then([&](QWidget* dialog) {
        pageUnderDialog = sheet.CurrentPage();
        auto* exportButton = dialog->findChild<QAbstractButton*>(QStringLiteral("IDOK"));
        ASSERT_NE(exportButton, nullptr);
        // The file dialog opens from the click: clicked once this step has returned.
        QMetaObject::invokeMethod(exportButton, &QAbstractButton::click, Qt::QueuedConnection);
    });
    answers.Then([&target](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        apptest::ModalAnswers::ChooseFile(files, target);
    });
    Trigger(cmdExportCsv);
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(answers.seen.front(), QStringLiteral("dlg1071"));
    EXPECT_EQ(pageUnderDialog, 0);
    EXPECT_EQ(sheet.CurrentPage(), 0);
    EXPECT_TRUE(frame->ObjectPage().isVisible());
    QFile csv(target);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QStringDecoder utf16(QStringDecoder::Utf16);  // the export writes UTF-16 with its mark
    const QString text = utf16(csv.readAll());
    for (int k = 0; k < frame->Document().Objects().GetCount(); ++k) {
        const QString name = ToQString(frame->Document().Objects().At(k).name);
        EXPECT_TRUE(!name.isEmpty() && text.contains(name)) << k;
    }
}

TEST_F(FrameGrid, ObjectPageFillsTheClientAreaBelowTheTabs)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("current_extended.zvl")));
    CTabSheet& sheet = frame->TabSheet();
    EXPECT_EQ(sheet.PageCount(), 3);  // objects, summary, map
    EXPECT_EQ(sheet.CurrentPage(), 0);
    EXPECT_EQ(frame->ObjectPage().geometry(), SheetPageRect(sheet.size()));
    EXPECT_EQ(sheet.TabBar()->tabText(0), QStringLiteral("Objects"));
    EXPECT_EQ(sheet.TabBar()->tabText(1), QStringLiteral("Summary"));
    EXPECT_TRUE(sheet.TabBar()->isTabEnabled(1)) << "an object of this project is a member";
    EXPECT_EQ(Grid().GetColumnCount(), 14);
    EXPECT_EQ(Counts(), QStringLiteral("Selected objects: 0      Total objects: 3        "));
    testsupport::SaveScreenshot(*frame, QStringLiteral("frame_objects_extended"));
}

}  // namespace
