// Copy and paste of objects in one program: which objects a copy takes,
// what the QMimeData carries, and what a paste does with each kind of
// clipboard content (no objects, a damaged block, a good one).
#include <gtest/gtest.h>

#include <QMimeData>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/pages/ObjectClipboard.h"
#include "session/Runtime.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

class ObjectClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(doc.Open(Text::FromUtf8(SONARK_TEST_DATA "/golden/basic.zvl"))); }

    CRuntime runtime{CRuntime::SOptions{}};
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    // Members are built in declaration order, so dir and ui must stay above doc, which takes its
    // curves folder from dir and reports through ui.
    CSonarkDoc doc{dir.Path() / "curves", ui};
};

TEST_F(ObjectClipboardTest, AnObjectIsChosenThroughItsMainOrItsDetailRow)
{
    CGridCtrl grid;
    grid.SetColumnCount(3);
    // With one fixed header row, each object takes two rows: main row 2k+1 and detail row 2k+2.
    // Rows 1 to 8 therefore cover objects 0 to 3, and row 6 (2·2+2) is object 2's detail row.
    grid.SetRowCount(9);
    grid.SetFixedRowCount(1);
    grid.SetRowSelected(1, true);  // object 0's main row
    grid.SetRowSelected(6, true);  // object 2's detail row
    // The result has one entry per object in the count passed, here 4, whatever the grid's own
    // size.
    EXPECT_EQ(ObjectClipboard::ChosenObjects(grid, 4), (std::vector<bool>{true, false, true, false}));
}

TEST_F(ObjectClipboardTest, TheMimeDataCarriesTheBlockAndTheTextOfTheChosenObjects)
{
    const int count = doc.Objects().GetCount();
    ASSERT_GE(count, 2);
    std::vector<bool> chosen(static_cast<std::size_t>(count), false);
    chosen[1] = true;
    const auto data = ObjectClipboard::MakeMimeData(doc, chosen);
    ASSERT_TRUE(data);
    EXPECT_TRUE(ObjectClipboard::Offers(data.get()));
    const QByteArray block = data->data(ObjectClipboard::kMimeType);
    const auto expected = doc.BuildClipboardBlock(chosen).value();
    // The block under kMimeType must match, byte for byte, the block the document builds itself
    // for the same choice.
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), expected);
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->text().contains(QString::fromStdU16String(doc.Objects().At(1).name)));
    // Object 0 was not chosen, so its name followed by a tab must be absent; the text is
    // tab-separated, never semicolon-separated.
    EXPECT_FALSE(data->text().contains(QString::fromStdU16String(doc.Objects().At(0).name) + "\t"));
    EXPECT_FALSE(data->text().contains(';'));
}

TEST_F(ObjectClipboardTest, PasteAppendsOnlyFromAGoodBlock)
{
    const int count = doc.Objects().GetCount();
    const auto good = ObjectClipboard::MakeMimeData(doc, std::vector<bool>(static_cast<std::size_t>(count), true));
    ASSERT_TRUE(good);
    QByteArray damaged = good->data(ObjectClipboard::kMimeType);
    // Halving the block leaves a length field that promises more bytes than remain.
    damaged.truncate(damaged.size() / 2);  // the length says more than follows

    QMimeData textOnly;
    textOnly.setText("1\tname");
    EXPECT_FALSE(ObjectClipboard::Offers(&textOnly));
    // With no object block, or no data at all, Paste still reports success and adds nothing.
    EXPECT_TRUE(ObjectClipboard::Paste(doc, &textOnly));
    EXPECT_TRUE(ObjectClipboard::Paste(doc, nullptr));
    EXPECT_EQ(doc.Objects().GetCount(), count);

    QMimeData broken;
    broken.setData(ObjectClipboard::kMimeType, damaged);
    // A damaged block fails, adds no objects, shows exactly one message and leaves the document
    // unmodified.
    EXPECT_FALSE(ObjectClipboard::Paste(doc, &broken));
    EXPECT_EQ(doc.Objects().GetCount(), count);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(doc.IsModified());

    EXPECT_TRUE(ObjectClipboard::Paste(doc, good.get()));
    // A good block of every object appends all of them, doubling the count, and raises no further
    // message.
    EXPECT_EQ(doc.Objects().GetCount(), 2 * count);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
