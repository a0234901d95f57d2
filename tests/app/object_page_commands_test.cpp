// The object page's outside commands as the main frame plugs them in:
// copy and paste through the application's clipboard, and the print
// preview showing the printed pages.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "gui/kit/CommandTable.h"
#include "gui/pages/ObjectClipboard.h"
#include "gui/shell/ObjectPageCommands.h"
#include "support/Screenshot.h"
#include "views/GridPageFixture.h"

namespace {

class ObjectPageCommands : public viewtest::GridPageFixture {
protected:
    void SetUp() override
    {
        Download(1, 30);
        MakePage();
        InstallObjectPageCommands(*page, doc, shell);
        QApplication::clipboard()->clear();
    }
    // The application's clipboard outlives the test: leave nothing for the next one.
    void TearDown() override { QApplication::clipboard()->clear(); }
};

TEST_F(ObjectPageCommands, CopyThenPasteAppendsTheChosenObjects)
{
    Grid().ClearSelection();
    EXPECT_FALSE(page->IsCommandEnabled(cmdCopy));
    EXPECT_FALSE(page->IsCommandEnabled(cmdPaste));
    Grid().SetRowSelected(2 * 2 + 1, true);
    Grid().SetRowSelected(2 * 7 + 2, true);  // a detail row chooses its object too
    ASSERT_TRUE(page->IsCommandEnabled(cmdCopy));
    page->RunCommand(cmdCopy);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(ObjectClipboard::Offers(data));
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(page->IsCommandEnabled(cmdPaste));

    page->RunCommand(cmdPaste);
    ASSERT_EQ(doc.Objects().GetCount(), 32);
    EXPECT_TRUE(ui.messages.empty());
    // The pasted copies carry the ids of objects 2 and 7, and are the ones selected.
    int copies = 0;
    for (int k = 0; k < doc.Objects().GetCount(); ++k)
        if (doc.Objects().At(k).selected) {
            ++copies;
            const auto id = doc.Objects().At(k).objectId;
            EXPECT_TRUE(id == 3 || id == 8) << id;
        }
    EXPECT_EQ(copies, 2);
}

TEST_F(ObjectPageCommands, PrintPreviewShowsThePagesOfTheGrid)
{
    ASSERT_TRUE(page->IsCommandEnabled(cmdPrintPreview));
    int pages = -1;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
            if (!preview || !preview->isVisible()) continue;
            poll.stop();
            auto* view = preview->findChild<QPrintPreviewWidget*>();
            pages = view ? view->pageCount() : -1;
            preview->resize(900, 700);
            testsupport::SaveScreenshot(*preview, "print_preview");
            preview->reject();
        }
    });
    poll.start();
    page->RunCommand(cmdPrintPreview);
    EXPECT_GE(pages, 1);
}

}  // namespace
