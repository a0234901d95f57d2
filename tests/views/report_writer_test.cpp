// The project report as a PDF, read back with poppler's tools as a user's
// viewer would: the page count, the page numbers, the headings, the
// objects' values as the grid shows them, the summary of each quantity and
// the waveforms of the chosen objects; a report that cannot be written
// leaves nothing under the target's name. The pages are also rendered to
// PNG files in the build folder for people to look at.
#include <QDir>
#include <QString>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "streamio/AtomicFile.h"
#include "support/GoneProcess.h"
#include "support/SurveyObjects.h"
#include "support/SurveyObjects.h"
#include "views/ReportFixture.h"

namespace {

using namespace reporttest;
using ReportWriterTest = ReportFixture;

TEST_F(ReportWriterTest, EveryPartOnNumberedA4Pages)
{
    Project(60);
    grading = true;
    const fs::path pdf = dir.Path() / "site report.pdf";
    const SReportResult result = Write(pdf, {0, 59});
    ASSERT_TRUE(result.written) << result.error.toStdString();
    ASSERT_EQ(PdfPages(pdf), result.pages);
    ASSERT_GT(result.pages, 1);
    EXPECT_NE(Shell("pdfinfo " + Quoted(pdf)).find("(A4)"), std::string::npos);

    std::vector<std::string> pages;
    std::string all;
    for (int p = 1; p <= result.pages; ++p) {
        pages.push_back(PageText(pdf, p));
        all += pages.back();
        const std::string footer = "page " + std::to_string(p) + " of " + std::to_string(result.pages);
        EXPECT_TRUE(LineWith(pages.back(), {Utf8(doc.GetName(false)), footer})) << footer;
    }
    for (const char* text : {"Project report", "Client", "ACME Bau GmbH", "Structure / element", "Column C3, level 2",
                             "Location", "Tested by", "M. Berger", "Test date", "2023-11-14", "Standard followed",
                             "EN 12504-4", "Signature", "Measured", "Instrument", "Sonark Lab+ (serial number SN-001,",
                             "Columns of level two, cast 28 days ago.", "Summary: Time 1", "Summary: Velocity",
                             "of variation", "Standard deviation", "Objects", "Measurement",
                             "Waveforms", "Grading", "Excellent", "Doubtful", "Grade", "not graded: semi-direct",
                             "not graded: indirect", "Time 1 = ", "Semi direct"})
        EXPECT_NE(all.find(text), std::string::npos) << text;
    // Nothing of the screen: no clickable labels, no controls.
    for (const char* text : {"[Time 1]", "[Velocity]", "[Add]", "Summary: Distance", "Compressive Strength", "Reset",
                             "sorted by"})
        EXPECT_EQ(all.find(text), std::string::npos) << text;
    // Each summary quantity on a page of its own.
    const auto pageOf = [&pages](const std::string& text) {
        for (std::size_t k = 0; k < pages.size(); ++k)
            if (pages[k].find(text) != std::string::npos) return static_cast<int>(k);
        return -1;
    };
    EXPECT_NE(pageOf("Summary: Time 1"), pageOf("Summary: Velocity"));
    EXPECT_TRUE(LineWith(all, {"Object 1", "Pillar-01"}));
    EXPECT_TRUE(LineWith(all, {"Object 60", "Pillar-60"}));
    EXPECT_FALSE(LineWith(all, {"Object 2", "Pillar-02"})) << "only the chosen waveforms";

    // Every row with the grid's texts (BuildReportContent takes them from
    // the grid's value texts); the date column is the table's alone, and the
    // page of each row shows the table's header again.
    const SReportContent content = Content({});
    const std::string dateHeader = Utf8(content.objects.header[2]);
    for (const auto& row : content.objects.rows) {
        std::vector<std::string> values;
        for (const std::u16string& value : row)
            if (!value.empty()) values.push_back(Utf8(value));
        std::size_t page = 0;
        while (page < pages.size() && !LineWith(pages[page], values)) ++page;
        ASSERT_LT(page, pages.size()) << "no line shows the row of " << values[1];
        EXPECT_NE(pages[page].find(dateHeader), std::string::npos) << "page " << page + 1;
    }

    // No word crosses the page's margins (15 mm, with a point for rounding).
    const double margin = 15.0 / 25.4 * 72.0 - 1.0;
    for (const SWordBox& w : WordBoxes(pdf)) {
        EXPECT_GE(w.xMin, margin) << w.text << " on page " << w.page;
        EXPECT_LE(w.xMax, w.pageWidth - margin) << w.text << " on page " << w.page;
        EXPECT_LE(w.yMax, w.pageHeight - margin) << w.text << " on page " << w.page;
    }

    // For people: every page as a picture in the build folder.
    const QString folder = QStringLiteral(SONARK_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    Shell("pdftoppm -r 70 -png " + Quoted(pdf) + " '" + folder.toStdString() + "/report_page'");
    EXPECT_TRUE(fs::exists(folder.toStdString() + "/report_page-1.png") ||
                fs::exists(folder.toStdString() + "/report_page-01.png"));
}

TEST_F(ReportWriterTest, ProjectWithoutSummaryOrWaveformsIsOnePage)
{
    Project(3);
    doc.SetAllInSummary(false);
    const fs::path pdf = dir.Path() / "small.pdf";
    const SReportResult result = Write(pdf, {});
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(result.pages, 1);
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string text = PageText(pdf, 1);
    EXPECT_NE(text.find("page 1 of 1"), std::string::npos);
    EXPECT_NE(text.find("Pillar-03"), std::string::npos);
    EXPECT_EQ(text.find("Summary:"), std::string::npos);
    EXPECT_EQ(text.find("Waveforms"), std::string::npos);
}

TEST_F(ReportWriterTest, EveryElementWithTestPointsHasAMapPage)
{
    Project(12);
    doc.SetAllInSummary(false);
    // Objects 1-9 on a wall (3 x 3, 0.5 m apart), 10 and 11 on a column, 12 on none.
    for (int k = 0; k < 9; ++k) testsupport::PlaceTestPoint(doc, k, u"Wall W2", (k % 3) * 0.5, (k / 3) * 0.5);
    testsupport::PlaceTestPoint(doc, 9, u"Column C3", 0, 0);
    testsupport::PlaceTestPoint(doc, 10, u"Column C3", 0, 1);
    const fs::path pdf = dir.Path() / "maps.pdf";
    const SReportResult result = Write(pdf, {});
    ASSERT_TRUE(result.written) << result.error.toStdString();
    ASSERT_EQ(result.pages, 3);
    EXPECT_EQ(PdfPages(pdf), 3);
    const std::string wall = PageText(pdf, 2);
    EXPECT_NE(wall.find("Survey map: Wall W2"), std::string::npos) << wall;
    EXPECT_NE(wall.find("Velocity [m/s]"), std::string::npos) << wall;  // the legend
    for (const char* id : {"1", "5", "9"}) EXPECT_TRUE(LineWith(wall, {id})) << id;
    const std::string column = PageText(pdf, 3);
    EXPECT_NE(column.find("Survey map: Column C3"), std::string::npos) << column;
    EXPECT_NE(column.find("page 3 of 3"), std::string::npos);

    // Without test points no map page: the report of before.
    Project(3);
    const fs::path plain = dir.Path() / "plain.pdf";
    ASSERT_TRUE(Write(plain, {}).written);
    EXPECT_EQ(PageText(plain, 1).find("Survey map"), std::string::npos);
}

TEST_F(ReportWriterTest, AFailedReportLeavesNothingUnderItsName)
{
    Project(3);
    fs::create_directories(dir.Path() / "taken.pdf");
    struct Case {
        const char* what;
        fs::path path;
    } cases[] = {
        {"folder missing", dir.Path() / "missing" / "r.pdf"},
        {"the name is a folder", dir.Path() / "taken.pdf"},
    };
    for (const Case& c : cases) {
        const SReportResult result = Write(c.path, {0});
        EXPECT_FALSE(result.written) << c.what;
        EXPECT_FALSE(result.error.isEmpty()) << c.what;
        EXPECT_FALSE(result.error.startsWith(QStringLiteral("error"))) << c.what << ": the reason in words";
        EXPECT_EQ(result.pages, 0) << c.what;
        EXPECT_FALSE(fs::is_regular_file(c.path)) << c.what;
    }
    EXPECT_TRUE(fs::is_directory(dir.Path() / "taken.pdf"));
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
    // Nothing half-written beside the targets either.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().extension() == ".pdf", entry.path().filename() == "taken.pdf") << entry.path();
}

// The older report is replaced whole, and what a killed report left beside
// it goes with the next one: the temporaries of every file the program
// writes follow one rule.
TEST_F(ReportWriterTest, AnOlderReportIsReplacedWhole)
{
    Project(3);
    const fs::path pdf = dir.Path() / "r.pdf";
    {
        std::ofstream old(pdf, std::ios::binary);
        old << std::string(200000, 'x');
    }
    const fs::path stale = Text::ToUtf8(StreamIO::CAtomicFile::TemporaryName(Text::FromUtf8(pdf.string()), testsupport::GonePid(), 0));
    std::ofstream(stale, std::ios::binary) << "half a report";
    const SReportResult result = Write(pdf, {});
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(PdfPages(pdf), result.pages);
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_EQ(Shell("grep -c xxxxxxxxxx " + Quoted(pdf)), "0\n");
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path(), pdf) << "left beside the report";
}

}  // namespace
