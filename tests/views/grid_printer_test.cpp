// Printing the object grid: the page geometry, the footer's texts, and
// printed PDF files read back with poppler's pdfinfo and pdftotext (page
// count, the bands and the column headings on every page).
#include <QPrinter>
#include <regex>

#include "gui/grid/GridPrinter.h"
#include "gui/pages/PrintTexts.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "support/ImageTools.h"
#include "views/GridPageFixture.h"

namespace {

using testsupport::RunTool;

// PrintGeometry is given the grid width 1000, 26, the paper's width and height, the text height 13
// and the average text width 6. The expected numbers: width 1048 is 1000 plus a margin of 24 on
// each side, and height 1048 * 2970 / 2100 is 1482 in integers. The body starts at 26 + 13 + 26 =
// 65, and rowRoom is 1482 - 26 - 78 = 1378. In landscape the height is 1048 * 2100 / 2970 = 741,
// so rowRoom falls to 637.
TEST(GridPrintGeometry, TheGridWidthFitsThePageAndRowsGetWhatTheBandsLeave)
{
    // A4 portrait proportions, a grid 1000 wide, text 13 high, 6 wide on average.
    const SPrintGeometry g = GridPrint::PrintGeometry(1000, 26, 2100, 2970, 13, 6);
    EXPECT_EQ(g.margin, 24);
    EXPECT_EQ(g.width, 1048);
    EXPECT_EQ(g.height, 1048 * 2970 / 2100);
    EXPECT_EQ(g.headerBand, 26);
    EXPECT_EQ(g.headingTop, 26 + 13);
    EXPECT_EQ(g.bodyTop, 26 + 13 + 26);
    EXPECT_EQ(g.footerTop, g.height - 26);
    EXPECT_EQ(g.rowRoom, g.height - 26 - (26 + 26 + 2 * 13));
    // Landscape paper leaves less room for the same grid.
    EXPECT_LT(GridPrint::PrintGeometry(1000, 26, 2970, 2100, 13, 6).rowRoom, g.rowRoom);
}

// FooterDocumentName keeps what follows the last slash or backslash. Names without either come
// through unchanged, and an empty name stays empty.
TEST(GridPrintTexts, FooterNamePageTextAndDateTime)
{
    const struct {
        const char* name;
        const char* shown;
    } names[] = {{"/data/site.zvl", "site.zvl"}, {"C:\\data\\site.zvl", "site.zvl"}, {"Unnamed", "Unnamed"}, {"", ""}};
    for (const auto& n : names) EXPECT_EQ(GridPrint::FooterDocumentName(n.name), QString(n.shown)) << n.name;
    EXPECT_EQ(GridPrint::PageText(QStringLiteral("Page %d of %d"), 2, 5), QStringLiteral("Page 2 of 5"));
    const QDateTime when(QDate(2014, 12, 24), QTime(13, 5));
    // The picture ids count up from datePictureFirst and timePictureFirst: offset 3 gives
    // day.month.year with a 24-hour clock, and offset 0 gives month/day/year with AM/PM.
    EXPECT_EQ(GridPrint::FooterDateTime(when, StringId::datePictureFirst + 3, StringId::timePictureFirst + 3),
              QStringLiteral("24.12.2014 13:05"));
    EXPECT_EQ(GridPrint::FooterDateTime(when, StringId::datePictureFirst, StringId::timePictureFirst),
              QStringLiteral("12/24/2014 1:05 PM"));
}

// The fixture prints the page's grid into an A4 PDF in its temporary folder and reads it back with
// poppler's tools. When they are not installed, the tests are skipped rather than failed.
class GridPrinting : public viewtest::GridPageFixture {
protected:
    /// Prints into a PDF; the file's path.
    std::string PrintPdf(bool selectionOnly, const char* name)
    {
        const std::string path = (dir.Path() / name).string();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The pages are worked out with the same printer and rows that Print uses, so each printed
        // row's page can be checked against the PDF.
        CGridPrinter printing(Grid(), MakePrintTexts(doc, shell.settings));
        // pages holds, for each entry of PrintedRows, the 1-based page it lands on, and its last
        // entry is the page count.
        pages = printing.Pages(printer, printing.PrintedRows(selectionOnly));
        EXPECT_TRUE(printing.Print(printer, selectionOnly));
        return path;
    }
    static int PdfPages(const std::string& path)
    {
        const std::string info = RunTool({"/usr/bin/pdfinfo", path}).out;
        std::smatch m;
        // -1 when pdfinfo prints no "Pages:" line, so that any comparison with a real count fails.
        if (!std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) return -1;
        return std::stoi(m[1]);
    }
    static std::string PdfText(const std::string& path, int page)
    {
        // -f and -l limit the output to one page, -layout keeps each grid row on one text line
        // (the id regexes rely on this), and "-" writes to standard output.
        return RunTool({"/usr/bin/pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-layout", path, "-"}).out;
    }
    void SetUp() override
    {
        // Both tools must be executable, because PdfPages and PdfText run them by these fixed
        // paths.
        if (::access("/usr/bin/pdfinfo", X_OK) != 0 || ::access("/usr/bin/pdftotext", X_OK) != 0)
            GTEST_SKIP() << "poppler's pdfinfo and pdftotext are missing: printed pages are not read back";
    }
    // Filled by PrintPdf.
    std::vector<int> pages;
};

TEST_F(GridPrinting, ManyObjectsSpreadOverWholePagesWithBandsAndHeadingsOnEach)
{
    Download(1, 90);
    MakePage();
    // One object open: its detail row takes room on its page.
    Grid().SetRowHeight(2 * 4 + 2, 200);
    const std::string pdf = PrintPdf(false, "all.pdf");
    ASSERT_FALSE(pages.empty());
    // Rows only move forward through the pages, so the last row's page is the number of pages.
    const int count = pages.back();
    ASSERT_GT(count, 1);
    EXPECT_EQ(PdfPages(pdf), count);
    const QString heading = Grid().ItemText(0, colName);
    // Every page, not just the first, must carry the footer's page text, the header and footer
    // bands, and the column heading.
    for (int p = 1; p <= count; ++p) {
        SCOPED_TRACE(p);
        const std::string text = PdfText(pdf, p);
        EXPECT_NE(text.find("Page " + std::to_string(p) + " of " + std::to_string(count)), std::string::npos) << text;
        EXPECT_NE(text.find("Zelvar"), std::string::npos);
        EXPECT_NE(text.find("Sonark measurement objects"), std::string::npos);
        EXPECT_NE(text.find("Sonarklink Version"), std::string::npos);
        EXPECT_NE(text.find("Unnamed"), std::string::npos);
        EXPECT_NE(text.find(heading.toStdString()), std::string::npos);
    }
    // Each main row stands whole on the page its place gives it (its id
    // begins a line there and nowhere else).
    const std::vector<int> rows = CGridPrinter(Grid(), {}).PrintedRows(false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Even rows are skipped, so only the odd rows, the main rows at 2k + 1, are looked for by
        // their id.
        if (rows[i] % 2 == 0) continue;
        // The id must open a line and be followed by white space, so that for example id 1 does
        // not match a line starting with 12.
        const std::regex id("(^|\\n)\\s*" + Grid().ItemText(rows[i], colId).toStdString() + "\\s");
        for (int p = 1; p <= count; ++p)
            EXPECT_EQ(std::regex_search(PdfText(pdf, p), id), p == pages[i]) << "row " << rows[i] << " page " << p;
    }
}

TEST_F(GridPrinting, TheSelectionPrintsOnlyItsRows)
{
    Download(1, 40);
    MakePage();
    Grid().ClearSelection();
    // 2k + 1 is object k's main row, so these select objects 3 and 20.
    Grid().SetRowSelected(2 * 3 + 1, true);
    Grid().SetRowSelected(2 * 20 + 1, true);
    const std::string pdf = PrintPdf(true, "selection.pdf");
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string text = PdfText(pdf, 1);
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
    EXPECT_EQ(Grid().SelectedRowCount(), 2);
    // Both selected rows fit on the first page.
    EXPECT_EQ(pages, (std::vector<int>{1, 1}));
    for (int k = 0; k < doc.Objects().GetCount(); ++k) {
        const std::regex id("(^|\\n)\\s*" + Text(k, colId).toStdString() + "\\s");
        // Only the ids of the two selected objects appear in the printed text.
        EXPECT_EQ(std::regex_search(text, id), k == 3 || k == 20) << k;
    }
}

TEST_F(GridPrinting, AnEmptyProjectPrintsOnePageWithHeadingsAndAnEmptyName)
{
    MakePage();
    const std::string pdf = PrintPdf(false, "empty.pdf");
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string text = PdfText(pdf, 1);
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
    EXPECT_NE(text.find(Grid().ItemText(0, colName).toStdString()), std::string::npos);
    // A project that was never stored has an empty document name, so "Unnamed" never reaches the
    // footer.
    EXPECT_EQ(text.find("Unnamed"), std::string::npos);
    EXPECT_EQ(MakePrintTexts(doc, shell.settings).documentName, QString());
}

TEST_F(GridPrinting, AStoredProjectShowsItsFileName)
{
    ASSERT_TRUE(doc.Open(Golden("basic.zvl")));
    MakePage();
    const TPrintHeaderFooter texts = MakePrintTexts(doc, shell.settings);
    EXPECT_EQ(texts.documentName, QStringLiteral("basic.zvl"));
    shell.settings.WriteString("DTFormat", u"771");  // date format 3, time format 3
    // The setting is read on each MakePrintTexts call, so this second call sees the value just
    // written.
    const TPrintHeaderFooter chosen = MakePrintTexts(doc, shell.settings);
    EXPECT_EQ(chosen.dateFormatId, StringId::datePictureFirst + 3);
    EXPECT_EQ(chosen.timeFormatId, StringId::timePictureFirst + 3);
    const std::string pdf = PrintPdf(false, "stored.pdf");
    // The stored project's file name appears in the printed footer.
    EXPECT_NE(PdfText(pdf, 1).find("basic.zvl"), std::string::npos);
    // A picture of the first page for people to look at.
    RunTool({"/usr/bin/pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf,
             std::string(SONARK_BINARY_DIR) + "/screenshots/printed_grid_page"});
}

}  // namespace
