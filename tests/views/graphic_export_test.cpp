// The graphic export of the object page: its rules, the dialog's save
// path rules, and the pictures it writes, decoded by ImageMagick: one
// picture of the chosen objects under a single header row, drawn in bands
// yet equal to each object drawn alone; one picture per object; the
// clipboard picture; a picture too large refused before anything is
// written, and the dialog's offer of one file per object; every row and
// expansion as before afterwards, also after a failure.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/dialogs/export/ExportBmpDialog.h"
#include "gui/dialogs/export/GraphicExport.h"
#include "gui/dialogs/export/TilePanel.h"
#include "gui/grid/GridCellDetailGripper.h"
#include "support/ImageTools.h"
#include "support/Screenshot.h"
#include "views/BurstSamples.h"
#include "views/GridPageFixture.h"

namespace {

using testsupport::DecodePicture;
using testsupport::SDecodedPicture;

TEST(GraphicExportRules, PathsExpansionAndPreview)
{
    // SeparatePath puts the number between the stem and the extension and keeps the extension's
    // case, so "a.JPG" with 12 gives "a12.JPG", not "a.JPG12" or "a12.jpg".
    EXPECT_EQ(GraphicExportRules::SeparatePath(u"/out/grid.png", 2), u"/out/grid2.png");
    EXPECT_EQ(GraphicExportRules::SeparatePath(u"/out/a.JPG", 12), u"/out/a12.JPG");
    // Each case gives the rows option, whether the object was open, and whether the export opens
    // its detail: headersOnly never does even for an open object, asIs follows what the user left,
    // and headersAndDetails does even for a closed one.
    const struct {
        NGraphicRows rows;
        bool was;
        bool expands;
    } cases[] = {
        {NGraphicRows::headersOnly, true, false},      {NGraphicRows::asIs, true, true},
        {NGraphicRows::asIs, false, false},            {NGraphicRows::headersAndDetails, false, true},
    };
    // Streaming the option as an int names the failing case in the output.
    for (const auto& c : cases) EXPECT_EQ(GraphicExportRules::Expands(c.rows, c.was), c.expands) << int(c.rows);

    // Bands of about 8 MiB, at least one row.
    EXPECT_EQ(GraphicExportRules::BandRows(1631), 1285);
    // Both values fit four bytes per pixel: 8388608 / (1631 · 4) = 1285.8, rounded down to 1285,
    // and 8388608 / (4 · 4) = 524288 exactly.
    EXPECT_EQ(GraphicExportRules::BandRows(4), 524288);
    // A row 3,000,000 pixels wide already exceeds a band, so the division gives 0 and the one-row
    // minimum applies.
    EXPECT_EQ(GraphicExportRules::BandRows(3'000'000), 1);

    using D = CExportBmpDialog;
    // One file previews one stack; separate files preview two, or three when the last argument is
    // true.
    EXPECT_EQ(D::PreviewStacks(NGraphicRows::asIs, NGraphicTarget::oneFile, false).size(), 1u);
    EXPECT_EQ(D::PreviewStacks(NGraphicRows::asIs, NGraphicTarget::separateFiles, false).size(), 2u);
    EXPECT_EQ(D::PreviewStacks(NGraphicRows::asIs, NGraphicTarget::separateFiles, true).size(), 3u);
    const auto asIs = D::PreviewStacks(NGraphicRows::asIs, NGraphicTarget::separateFiles, false);
    // With asIs, the first separate-file stack has no detail and the second has one, so the
    // preview shows both a closed and an open object.
    EXPECT_EQ(asIs[0], (std::vector<QString>{"stack-top", "stack-row"}));
    EXPECT_EQ(asIs[1], (std::vector<QString>{"stack-top", "stack-row", "stack-detail"}));
    // headersOnly to the clipboard with the flag set is a single stack of three plain rows ending
    // in "stack-all".
    EXPECT_EQ(D::PreviewStacks(NGraphicRows::headersOnly, NGraphicTarget::clipboard, true)[0],
              (std::vector<QString>{"stack-top", "stack-row", "stack-row", "stack-row", "stack-all"}));
}

TEST(GraphicExportRules, RefusalSaysTheSizeAndTheLimitPassed)
{
    using Pictures::NPictureFormat;
    // %1 is the width and %2 the height, joined by a multiplication sign between non-breaking
    // spaces so the size never wraps.
    const QString size = QStringLiteral("One picture of the chosen objects would be %1\u00a0\u00d7\u00a0%2 pixels. ");
    // The cases sit on each limit's edge. 16000 × 8000 is exactly 128 million and passes, while
    // 16000 × 8001 = 128,016,000 is refused. The JPEG and BMP texts win over the 16000-side text
    // that their sizes would also meet. A zero width gets a text of its own without the size
    // prefix.
    const struct {
        NPictureFormat format;
        QSize picture;
        QString text;  // empty: not refused
    } cases[] = {
        {NPictureFormat::png, {1631, 16000}, {}},
        {NPictureFormat::bmp, {16000, 8000}, {}},
        {NPictureFormat::png, {1631, 220026},
         size.arg(1631).arg(220026) + "Many picture programs cannot open a picture wider or taller than 16000 pixels."},
        {NPictureFormat::jpeg, {16001, 20},
         size.arg(16001).arg(20) + "Many picture programs cannot open a picture wider or taller than 16000 pixels."},
        {NPictureFormat::png, {16000, 8001},
         size.arg(16000).arg(8001) + "Many picture programs cannot open a picture of more than 128 million pixels."},
        {NPictureFormat::jpeg, {1631, 70000},
         size.arg(1631).arg(70000) + "A file of this type holds at most 65500 pixels a side."},
        {NPictureFormat::bmp, {30000, 30000},
         size.arg(30000).arg(30000) + "Its BMP file would be larger than 2 GB, more than BMP readers take."},
        {NPictureFormat::png, {0, 26}, "Bitmap creation failed because target Bitmap is to large!"},
    };
    // The size is streamed so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(GraphicExportRules::RefusalText(c.format, c.picture), c.text) << c.picture.width() << "x" << c.picture.height();
}

TEST(ExportBmpDialog, SavePathsAndTheFileTypeTheyChoose)
{
    // The dialog must be shown and exposed before its tiles can be clicked at their laid-out
    // centres.
    CExportBmpDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The defaults are detail rows, one file and the selected objects.
    EXPECT_EQ(dialog.Panel().Chosen(CExportBmpDialog::colRows), int(NGraphicRows::headersAndDetails));
    EXPECT_EQ(dialog.Panel().Chosen(CExportBmpDialog::colTarget), int(NGraphicTarget::oneFile));
    EXPECT_EQ(dialog.Panel().Chosen(CExportBmpDialog::colData), int(CExportBmpDialog::dataSelection));
    // The later cases expect the separate-files target, which this click on tiles[1][1] selects.
    QTest::mouseClick(&dialog.Panel(), Qt::LeftButton, Qt::NoModifier, dialog.Panel().Layout().tiles[1][1].center());
    // The hover over tiles[0][1] is only for the screenshot.
    QTest::mouseMove(&dialog.Panel(), dialog.Panel().Layout().tiles[0][1].center());
    testsupport::SaveScreenshot(dialog, "export_graphic_dialog");

    // A case that does not close leaves the dialog open. ".jpeg" and ".gif" are refused while the
    // upper-case ".JPG" is taken. "x.png" is refused though "ab.png" closes. The format follows
    // the extension.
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
        // The result is reset so an earlier accepted case cannot make this one look accepted.
        dialog.setResult(0);
        // The lambda takes `c` by reference, which holds because accept() calls the chooser within
        // the same iteration.
        dialog.SetSavePathChooser([&](QWidget*) { return std::optional<QString>(c.path); });
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes) << c.path;
        if (c.closes) {
            EXPECT_EQ(dialog.Choice().format, c.format) << c.path;
            EXPECT_EQ(dialog.Choice().target, NGraphicTarget::separateFiles);
            // An accepted dialog hides, so it is shown again for the next case.
            dialog.show();
        }
    }
    // A chooser returning no path acts as a cancelled file dialog, and accept() must then leave
    // the dialog unaccepted.
    dialog.SetSavePathChooser([](QWidget*) { return std::nullopt; });
    dialog.setResult(0);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// Row 0 is the header, object k's row is 2k+1 and its detail row 2k+2, which every index here
// relies on.
class GraphicExportRun : public viewtest::GridPageFixture {
protected:
    void SetUp() override
    {
        Download(1, 6);
        MakePage();
        // Objects 1 and 4 open, as the user left them (at once, not animated).
        for (const int k : {1, 4}) {
            // The last argument opens the detail at once, and the document is told too so that the
            // cells and the document agree.
            page->DetailCell(k)->Expand(Grid(), 2 * k + 2, 1, true);
            doc.SetExpanded(k, true);
        }
        // Nothing chosen yet: no selection and no focus.
        Grid().ClearSelection();
        // (-1, -1) leaves no focus cell, so the export cannot take a focused row for a chosen one.
        Grid().SetFocusCell(-1, -1);
        // These snapshots, taken after the setup, are what ExpectRestored compares against.
        for (int row = 0; row < Grid().GetRowCount(); ++row) heights.push_back(Grid().RowHeight(row));
        for (int k = 0; k < doc.Objects().GetCount(); ++k) expanded.push_back(page->DetailCell(k)->IsExpanded());
    }
    // Besides heights and expansion, the export must leave redraw on and the page enabled, whether
    // it succeeded or failed.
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
        // A fresh export per call keeps no state between runs.
        CGraphicExport run(*page, doc);
        // The hooks collect messages and the clipboard image instead of showing a box or touching
        // the system clipboard, and the clipboard hook reports success.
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
    // Selecting header rows 1, 5 and 11 chooses objects 0, 2 and 5.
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
    // With headersOnly each object is its 22-pixel row and nothing more.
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
        // Object 5 is taken from screen row header + 110 and compared at picture row header + 44,
        // the third slot.
        EXPECT_TRUE(SameBand(picture, top, screen, header + 22 * k, 22)) << k;
        top += 22;
    }
}

TEST_F(GraphicExportRun, SeparateFilesEachHaveTheirHeaderAndTheRowsOptionDecidesTheDetail)
{
    SGraphicExport job;
    job.target = NGraphicTarget::separateFiles;
    job.rows = NGraphicRows::asIs;
    // With `all` set, all six objects are written though nothing is selected.
    job.all = true;
    job.format = Pictures::NPictureFormat::bmp;
    // After SeparatePath, "obj.bmp" becomes obj1.bmp through obj6.bmp.
    job.path = dir.File("obj.bmp");
    ASSERT_TRUE(Run(job));
    ExpectRestored();
    for (int m = 1; m <= 6; ++m) {
        const SDecodedPicture picture = DecodePicture((dir.Path() / ("obj" + std::to_string(m) + ".bmp")).string());
        const int k = m - 1;
        // With asIs only objects 1 and 4 carry their snapshotted detail height. File obj2 (k = 1),
        // for instance, is header + 22 + heights[4] high.
        const int detail = expanded[k] ? heights[2 * k + 2] : 0;
        EXPECT_EQ(picture.width, Grid().TotalWidth()) << m;
        EXPECT_EQ(picture.height, Grid().RowHeight(0) + 22 + detail) << m;
    }
    // No file beyond the six objects.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "obj7.bmp"));
}

TEST_F(GraphicExportRun, ClipboardGetsTheChosenRowsOrTheHeaderAlone)
{
    SGraphicExport job;
    job.target = NGraphicTarget::clipboard;
    // With nothing selected the clipboard still gets a picture: the header row alone.
    ASSERT_TRUE(Run(job));  // nothing selected
    EXPECT_EQ(clipboard.size(), QSize(Grid().TotalWidth(), Grid().RowHeight(0)));
    // Row 7 is object 3.
    Grid().SetRowSelected(2 * 3 + 1, true);
    job.rows = NGraphicRows::headersAndDetails;
    ASSERT_TRUE(Run(job));
    // headersAndDetails opens object 3's detail, so the picture is taller than header plus one
    // row.
    EXPECT_GT(clipboard.height(), Grid().RowHeight(0) + 22);
    ExpectRestored();
    // The selection the user made survives the export.
    EXPECT_EQ(Grid().SelectedRowCount(), 1);
}

TEST_F(GraphicExportRun, NothingChosenWritesNoFileAndAFailureStillRestoresTheRows)
{
    SGraphicExport job;
    job.path = dir.File("none.png");
    // With nothing chosen for a file the run still succeeds, but writes nothing and says nothing.
    ASSERT_TRUE(Run(job));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.png"));
    EXPECT_TRUE(messages.isEmpty());

    job.all = true;
    // The missing directory makes the write fail: the run returns false with exactly one message,
    // and the rows are put back all the same.
    job.path = dir.File("missing/grid.png");
    EXPECT_FALSE(Run(job));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Failed to open file ")) << messages[0].toStdString();
    ExpectRestored();
}

// ---------------------------------------------------------------------------
// Objects with waveforms, every detail row drawn: tall pictures.

/// `count` objects, each with a burst waveform.
std::vector<TSonarkObject> WaveRecords(int count)
{
    // Ids start at 1, so Time1 steps by 150 and Stamp by 60 per object; every other field is the
    // same for all.
    std::vector<TSonarkObject> records;
    for (int id = 1; id <= count; ++id)
        records.push_back(testsupport::RecordBuilder()
                              .Id(static_cast<std::uint32_t>(id))
                              .Type(4)
                              .Time1(static_cast<std::uint32_t>(10000 + id * 150))
                              .Distance(50000)
                              .SampleCount(1000)
                              .SamplingRate(2000)
                              .Wave(viewtest::Burst())
                              .Stamp(1'600'000'000 + id * 60)
                              .Build());
    return records;
}

class GraphicExportWaves : public viewtest::GridPageFixture {
protected:
    void Open(int count)
    {
        // The records are added before the page is made so that the page shows them.
        Add(WaveRecords(count));
        MakePage();
        Grid().ClearSelection();
        Grid().SetFocusCell(-1, -1);
    }
    /// Object k drawn alone, as the grid draws itself whole: only its rows
    /// shown, its detail row open, the header row only when asked.
    QImage Alone(int k, bool header)
    {
        // Each call sets every object's rows itself, so calls can come in any order. Only the
        // header height is put back afterwards.
        CGridCtrl& grid = Grid();
        const int headerHeight = grid.RowHeight(0);
        for (int j = 0; j < doc.Objects().GetCount(); ++j) {
            // A zero height hides every other object's row, and the chosen one gets the 22 pixels
            // it has in the export.
            grid.SetRowHeight(2 * j + 1, j == k ? 22 : 0);
            // The gripper in the Id column is drawn closed for hidden objects and open for the
            // chosen one, as its expansion below.
            if (auto* gripper = dynamic_cast<CGridCellDetailGripper*>(grid.GetCell(2 * j + 1, colId)))
                gripper->SetCollapsed(j != k);
            if (j == k) page->DetailCell(j)->Expand(grid, 2 * j + 2, 1, true);
            else page->DetailCell(j)->Collapse(grid, 2 * j + 2, true);
        }
        // A zero header height leaves the header out of the render.
        if (!header) grid.SetRowHeight(0, 0);
        QImage image = grid.RenderWhole(true).value();
        grid.SetRowHeight(0, headerHeight);
        return image;
    }
    // There is no clipboard hook, as these runs only write files.
    bool Run(const SGraphicExport& job)
    {
        CGraphicExport run(*page, doc);
        run.SetMessage([this](QWidget*, const QString& text) { messages << text; });
        return run.Run(job);
    }
    // The whole height of `expected` is compared from `top`, so it must fit below `top` in the
    // picture.
    static bool Same(const SDecodedPicture& picture, int top, const QImage& expected)
    {
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < picture.width; ++x) {
                const QRgb e = expected.pixel(x, y);
                const std::uint8_t* p = picture.At(x, top + y);
                if (p[0] != qRed(e) || p[1] != qGreen(e) || p[2] != qBlue(e)) return false;
            }
        return true;
    }

    QStringList messages;
};

TEST_F(GraphicExportWaves, OnePictureDrawnInBandsEqualsEachObjectDrawnAlone)
{
    Open(14);
    // Objects 4 and 9 are left out, so the picture must also skip unchosen objects in the middle.
    const std::vector<int> chosen{0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13};
    for (const int k : chosen) Grid().SetRowSelected(2 * k + 1, true);
    for (const auto format : {Pictures::NPictureFormat::png, Pictures::NPictureFormat::bmp}) {
        SGraphicExport job;
        job.format = format;
        job.path = dir.File(format == Pictures::NPictureFormat::png ? "waves.png" : "waves.bmp");
        ASSERT_TRUE(Run(job)) << messages.join('|').toStdString();
        const SDecodedPicture picture = DecodePicture(Text::ToUtf8(job.path));
        ASSERT_EQ(picture.width, Grid().TotalWidth());
        // The objects cross band boundaries.
        ASSERT_GT(picture.height, 2 * GraphicExportRules::BandRows(picture.width));
        int top = 0;
        for (const int k : chosen) {
            // Only the first chosen object, k = 0, carries the header; the others follow directly
            // under it.
            const QImage alone = Alone(k, k == 0);
            ASSERT_LE(top + alone.height(), picture.height) << k;
            EXPECT_TRUE(Same(picture, top, alone)) << "object " << k << " at row " << top;
            top += alone.height();
        }
        // The pieces fill the picture exactly, with no gap and no extra row.
        EXPECT_EQ(top, picture.height);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GraphicExportWaves, SeparateFilesEqualEachObjectDrawnAloneUnderTheHeader)
{
    Open(3);
    SGraphicExport job;
    job.target = NGraphicTarget::separateFiles;
    job.all = true;
    job.path = dir.File("each.png");
    ASSERT_TRUE(Run(job));
    for (int m = 1; m <= 3; ++m) {
        const SDecodedPicture picture = DecodePicture((dir.Path() / ("each" + std::to_string(m) + ".png")).string());
        // Each file must equal its object drawn alone with the header, detail included.
        const QImage alone = Alone(m - 1, true);
        ASSERT_EQ(picture.height, alone.height()) << m;
        EXPECT_TRUE(Same(picture, 0, alone)) << m;
    }
}

TEST_F(GraphicExportWaves, APictureTooTallIsRefusedBeforeAnythingIsWritten)
{
    Open(50);
    std::vector<int> heights;
    for (int row = 0; row < Grid().GetRowCount(); ++row) heights.push_back(Grid().RowHeight(row));
    CGraphicExport run(*page, doc);
    run.SetMessage([this](QWidget*, const QString& text) { messages << text; });
    SGraphicExport job;
    job.all = true;
    job.path = dir.File("all.png");
    // OneFileSize gives the size of the single picture without drawing or writing it.
    const QSize size = run.OneFileSize(job);
    // With 50 open waveform details the height passes the 16000 limit, so the refusal names that
    // limit.
    ASSERT_GT(size.height(), 16000);
    // The refusal is the rule's text for this format and this size.
    EXPECT_EQ(run.Refusal(job), GraphicExportRules::RefusalText(job.format, size));

    EXPECT_FALSE(run.Run(job));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::number(size.height()))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("16000 pixels")) << messages[0].toStdString();
    // Refusal comes before any file is opened, so the directory stays empty, and the rows keep
    // their heights.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    for (int row = 0; row < Grid().GetRowCount(); ++row) EXPECT_EQ(Grid().RowHeight(row), heights[row]) << row;

    // Headers only, or only a few objects, fit.
    job.rows = NGraphicRows::headersOnly;
    // Headers only gives about 50 rows of 22 pixels plus the header, far below the limit.
    EXPECT_TRUE(run.Refusal(job).isEmpty());
    job.rows = NGraphicRows::headersAndDetails;
    job.all = false;
    for (const int k : {1, 7, 30}) Grid().SetRowSelected(2 * k + 1, true);
    // Three objects with their details also fit.
    EXPECT_TRUE(run.Refusal(job).isEmpty());
    // Other targets are never refused for the size of one picture.
    job.all = true;
    job.target = NGraphicTarget::separateFiles;
    // Separate files are judged per object, so the total height is not refused.
    EXPECT_TRUE(run.Refusal(job).isEmpty());
}

TEST_F(GraphicExportWaves, TheDialogOffersOneFilePerObjectAndSwitchesToIt)
{
    Open(50);
    CGraphicExport run(*page, doc);
    CExportBmpDialog dialog(page.get());
    // The dialog asks the export whether its choice is refused, so the question uses the same text
    // as Run.
    dialog.SetRefusal([&run](const SGraphicExport& choice) { return run.Refusal(choice); });
    dialog.SetSavePathChooser([this](QWidget*) { return std::optional<QString>(QString::fromStdString((dir.Path() / "all.png").string())); });
    dialog.Panel().Choose(CExportBmpDialog::colData, CExportBmpDialog::dataAll);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // The question as the program shows it, answered with `button`.
    QStringList texts;
    // The question blocks inside accept(), so a 10 ms timer parented to the dialog polls for the
    // modal box and presses the button found by object name. If that button is missing, the box is
    // rejected so that accept() returns instead of hanging.
    auto answer = [&](const char* button, const char* screenshot) {
        auto* timer = new QTimer(&dialog);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&texts, timer, button, screenshot] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            timer->stop();
            texts << box->text();
            if (screenshot) testsupport::SaveScreenshot(*box, screenshot);
            auto* pressed = box->findChild<QPushButton*>(button);
            if (!pressed) {
                ADD_FAILURE() << "no button " << button;
                box->reject();
                return;
            }
            pressed->click();
        });
        timer->start();
    };

    answer("IDCANCEL", "export_graphic_too_large");
    dialog.accept();
    // Exactly one question was asked.
    ASSERT_EQ(texts.size(), 1);
    SGraphicExport all;
    all.all = true;
    const QString refusal = run.Refusal(all);
    ASSERT_FALSE(refusal.isEmpty());
    // The question is the refusal text followed by a blank line and the offer.
    EXPECT_EQ(texts[0], refusal + "\n\nExport each object to a file of its own instead?");
    // Declining keeps the dialog open with one file still chosen.
    EXPECT_NE(dialog.result(), QDialog::Accepted);  // stays open, one file still chosen
    EXPECT_EQ(dialog.Panel().Chosen(CExportBmpDialog::colTarget), int(NGraphicTarget::oneFile));

    // Taking the offer switches the target and accepts with the chosen path and all objects.
    answer("separateFiles", nullptr);
    dialog.accept();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Panel().Chosen(CExportBmpDialog::colTarget), int(NGraphicTarget::separateFiles));
    EXPECT_EQ(dialog.Choice().target, NGraphicTarget::separateFiles);
    EXPECT_EQ(dialog.Choice().path, dir.File("all.png"));
    EXPECT_TRUE(dialog.Choice().all);
    // Accepting hid the dialog, so it is shown again for the screenshot.
    dialog.show();
    testsupport::SaveScreenshot(dialog, "export_graphic_switched_to_separate_files");

    // Headers only fit into one picture: no question.
    dialog.Panel().Choose(CExportBmpDialog::colTarget, int(NGraphicTarget::oneFile));
    dialog.Panel().Choose(CExportBmpDialog::colRows, int(NGraphicRows::headersOnly));
    // The result is reset so that the earlier acceptance cannot count for this one.
    dialog.setResult(0);
    dialog.accept();
    // The count stays at two, so no third question was asked.
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().target, NGraphicTarget::oneFile);
}

}  // namespace
