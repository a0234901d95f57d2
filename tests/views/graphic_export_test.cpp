// The graphic export of the object page: its rules, the dialog's save
// path rules, and the pictures it writes, decoded by ImageMagick: one
// picture of the chosen objects under a single header row, one picture
// per object, the clipboard picture; every row and expansion as before
// afterwards, also after a failure.
#include <QTest>

#include "gui/dialogs/export/ExportBmpDialog.h"
#include "gui/dialogs/export/GraphicExport.h"
#include "gui/dialogs/export/TilePanel.h"
#include "support/ImageTools.h"
#include "support/Screenshot.h"
#include "views/GridPageFixture.h"

namespace {

using testsupport::DecodePicture;
using testsupport::SDecodedPicture;

TEST(GraphicExportRules, PathsExpansionAndPreview)
{
    EXPECT_EQ(GraphicExportRules::SeparatePath(u"/out/grid.png", 2), u"/out/grid2.png");
    EXPECT_EQ(GraphicExportRules::SeparatePath(u"/out/a.JPG", 12), u"/out/a12.JPG");
    const struct {
        NGraphicRows rows;
        bool was;
        bool expands;
    } cases[] = {
        {NGraphicRows::headersOnly, true, false},      {NGraphicRows::asIs, true, true},
        {NGraphicRows::asIs, false, false},            {NGraphicRows::headersAndDetails, false, true},
    };
    for (const auto& c : cases) EXPECT_EQ(GraphicExportRules::Expands(c.rows, c.was), c.expands) << int(c.rows);

    using D = CExportBmpDialog;
    EXPECT_EQ(D::PreviewStacks(NGraphicRows::asIs, NGraphicTarget::oneFile, false).size(), 1u);
    EXPECT_EQ(D::PreviewStacks(NGraphicRows::asIs, NGraphicTarget::separateFiles, false).size(), 2u);
    EXPECT_EQ(D::PreviewStacks(NGraphicRows::asIs, NGraphicTarget::separateFiles, true).size(), 3u);
    const auto asIs = D::PreviewStacks(NGraphicRows::asIs, NGraphicTarget::separateFiles, false);
    EXPECT_EQ(asIs[0], (std::vector<QString>{"stack-top", "stack-row"}));
    EXPECT_EQ(asIs[1], (std::vector<QString>{"stack-top", "stack-row", "stack-detail"}));
    EXPECT_EQ(D::PreviewStacks(NGraphicRows::headersOnly, NGraphicTarget::clipboard, true)[0],
              (std::vector<QString>{"stack-top", "stack-row", "stack-row", "stack-row", "stack-all"}));
}

TEST(GraphicExportRules, AppendTakesOnlyPicturesOfTheSameWidth)
{
    QImage whole(4, 5, QImage::Format_RGB888);
    whole.fill(Qt::white);
    QImage part(4, 2, QImage::Format_RGB32);
    part.fill(Qt::red);
    EXPECT_TRUE(GraphicExportRules::Append(whole, part, 3));
    EXPECT_EQ(whole.pixel(0, 3), qRgb(255, 0, 0));
    EXPECT_EQ(whole.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(whole.pixel(0, 2), qRgb(255, 255, 255));
    EXPECT_FALSE(GraphicExportRules::Append(whole, part, 4));            // past the bottom
    EXPECT_FALSE(GraphicExportRules::Append(whole, QImage(3, 1, QImage::Format_RGB32), 0));  // narrower
}

TEST(ExportBmpDialog, SavePathsAndTheFileTypeTheyChoose)
{
    CExportBmpDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Panel().Chosen(CExportBmpDialog::colRows), int(NGraphicRows::headersAndDetails));
    EXPECT_EQ(dialog.Panel().Chosen(CExportBmpDialog::colTarget), int(NGraphicTarget::oneFile));
    EXPECT_EQ(dialog.Panel().Chosen(CExportBmpDialog::colData), int(CExportBmpDialog::dataSelection));
    QTest::mouseClick(&dialog.Panel(), Qt::LeftButton, Qt::NoModifier, dialog.Panel().Layout().tiles[1][1].center());
    QTest::mouseMove(&dialog.Panel(), dialog.Panel().Layout().tiles[0][1].center());
    testsupport::SaveScreenshot(dialog, "export_graphic_dialog");

    const struct {
        const char* path;
        bool closes;
        Pictures::NPictureFormat format;
    } cases[] = {
        {"x.png", false, {}},
        {"/out/grid.jpeg", false, {}},
        {"/out/grid.gif", false, {}},
        {"/out/grid.JPG", true, Pictures::NPictureFormat::jpeg},
        {"/out/grid.bmp", true, Pictures::NPictureFormat::bmp},
        {"ab.png", true, Pictures::NPictureFormat::png},
    };
    for (const auto& c : cases) {
        dialog.setResult(0);
        dialog.SetSavePathChooser([&](QWidget*) { return std::optional<QString>(c.path); });
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes) << c.path;
        if (c.closes) {
            EXPECT_EQ(dialog.Choice().format, c.format) << c.path;
            EXPECT_EQ(dialog.Choice().target, NGraphicTarget::separateFiles);
            dialog.show();
        }
    }
    dialog.SetSavePathChooser([](QWidget*) { return std::nullopt; });
    dialog.setResult(0);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

class GraphicExportRun : public viewtest::GridPageFixture {
protected:
    void SetUp() override
    {
        Download(1, 6);
        MakePage();
        // Objects 1 and 4 open, as the user left them (at once, not animated).
        for (const int k : {1, 4}) {
            page->DetailCell(k)->Expand(Grid(), 2 * k + 2, 1, true);
            doc.SetExpanded(k, true);
        }
        // Nothing chosen yet: no selection and no focus.
        Grid().ClearSelection();
        Grid().SetFocusCell(-1, -1);
        for (int row = 0; row < Grid().GetRowCount(); ++row) heights.push_back(Grid().RowHeight(row));
        for (int k = 0; k < doc.Objects().GetCount(); ++k) expanded.push_back(page->DetailCell(k)->IsExpanded());
    }
    void ExpectRestored()
    {
        for (int row = 0; row < Grid().GetRowCount(); ++row) EXPECT_EQ(Grid().RowHeight(row), heights[row]) << row;
        for (int k = 0; k < doc.Objects().GetCount(); ++k) EXPECT_EQ(page->DetailCell(k)->IsExpanded(), expanded[k]) << k;
        EXPECT_TRUE(Grid().IsRedrawOn());
        EXPECT_TRUE(page->isEnabled());
    }
    /// Runs the export, its messages kept.
    bool Run(SGraphicExport job)
    {
        CGraphicExport run(*page, doc);
        run.SetMessage([this](QWidget*, const QString& text) { messages << text; });
        run.SetClipboard([this](const QImage& image) {
            clipboard = image;
            return true;
        });
        return run.Run(job);
    }
    /// The rows of `picture` from `top`, `height` high, equal those of `expected` from `expectedTop`.
    static bool SameBand(const SDecodedPicture& picture, int top, const QImage& expected, int expectedTop, int height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const QRgb e = expected.pixel(x, expectedTop + y);
                const std::uint8_t* p = picture.At(x, top + y);
                if (p[0] != qRed(e) || p[1] != qGreen(e) || p[2] != qBlue(e)) return false;
            }
        return true;
    }

    std::vector<int> heights;
    std::vector<bool> expanded;
    QStringList messages;
    QImage clipboard;
};

TEST_F(GraphicExportRun, OneFileShowsTheChosenObjectsUnderOneHeaderRow)
{
    for (const int k : {0, 2, 5}) Grid().SetRowSelected(2 * k + 1, true);
    SGraphicExport job;
    job.rows = NGraphicRows::headersOnly;
    job.path = dir.File("grid.png");
    ASSERT_TRUE(Run(job)) << messages.join('|').toStdString();
    ExpectRestored();
    EXPECT_TRUE(messages.isEmpty());

    const SDecodedPicture picture = DecodePicture((dir.Path() / "grid.png").string());
    const int header = Grid().RowHeight(0);
    ASSERT_EQ(picture.width, Grid().TotalWidth());
    ASSERT_EQ(picture.height, header + 3 * 22);
    // The grid as it shows now, collapsed where the picture's rows are collapsed too.
    for (int k = 0; k < doc.Objects().GetCount(); ++k) page->DetailCell(k)->Collapse(Grid(), 2 * k + 2, true);
    const QImage screen = Grid().RenderWhole(true).value();
    EXPECT_TRUE(SameBand(picture, 0, screen, 0, header));
    // For people to look at.
    std::filesystem::create_directories(SONARK_BINARY_DIR "/screenshots");
    std::filesystem::copy_file(dir.Path() / "grid.png", SONARK_BINARY_DIR "/screenshots/graphic_export_one_file.png",
                               std::filesystem::copy_options::overwrite_existing);
    int top = header;
    for (const int k : {0, 2, 5}) {
        EXPECT_TRUE(SameBand(picture, top, screen, header + 22 * k, 22)) << k;
        top += 22;
    }
}

TEST_F(GraphicExportRun, SeparateFilesEachHaveTheirHeaderAndTheRowsOptionDecidesTheDetail)
{
    SGraphicExport job;
    job.target = NGraphicTarget::separateFiles;
    job.rows = NGraphicRows::asIs;
    job.all = true;
    job.format = Pictures::NPictureFormat::bmp;
    job.path = dir.File("obj.bmp");
    ASSERT_TRUE(Run(job));
    ExpectRestored();
    for (int m = 1; m <= 6; ++m) {
        const SDecodedPicture picture = DecodePicture((dir.Path() / ("obj" + std::to_string(m) + ".bmp")).string());
        const int k = m - 1;
        const int detail = expanded[k] ? heights[2 * k + 2] : 0;
        EXPECT_EQ(picture.width, Grid().TotalWidth()) << m;
        EXPECT_EQ(picture.height, Grid().RowHeight(0) + 22 + detail) << m;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "obj7.bmp"));
}

TEST_F(GraphicExportRun, ClipboardGetsTheChosenRowsOrTheHeaderAlone)
{
    SGraphicExport job;
    job.target = NGraphicTarget::clipboard;
    ASSERT_TRUE(Run(job));  // nothing selected
    EXPECT_EQ(clipboard.size(), QSize(Grid().TotalWidth(), Grid().RowHeight(0)));
    Grid().SetRowSelected(2 * 3 + 1, true);
    job.rows = NGraphicRows::headersAndDetails;
    ASSERT_TRUE(Run(job));
    EXPECT_GT(clipboard.height(), Grid().RowHeight(0) + 22);
    ExpectRestored();
    EXPECT_EQ(Grid().SelectedRowCount(), 1);
}

TEST_F(GraphicExportRun, NothingChosenWritesNoFileAndAFailureStillRestoresTheRows)
{
    SGraphicExport job;
    job.path = dir.File("none.png");
    ASSERT_TRUE(Run(job));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.png"));
    EXPECT_TRUE(messages.isEmpty());

    job.all = true;
    job.path = dir.File("missing/grid.png");
    EXPECT_FALSE(Run(job));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Failed to open file ")) << messages[0].toStdString();
    ExpectRestored();
}

}  // namespace
