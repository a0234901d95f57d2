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

#include "base/Text.h"
#include "data/Grading.h"
#include "export/ReportContent.h"
#include "export/ReportGrading.h"
#include "gui/paint/ReportWriter.h"
#include "streamio/AtomicFile.h"
#include "support/GoneProcess.h"
#include "support/ShellOutput.h"
#include "views/BurstSamples.h"
#include "views/GridPageFixture.h"

namespace {

namespace fs = std::filesystem;
using viewtest::GridPageFixture;

std::string Shell(const std::string& command) { return testsupport::ShellOutput(command); }

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

int PdfPages(const fs::path& pdf)
{
    const std::string info = Shell("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string PageText(const fs::path& pdf, int page)
{
    const std::string n = std::to_string(page);
    return Shell("pdftotext -layout -f " + n + " -l " + n + " " + Quoted(pdf) + " - 2>/dev/null");
}

// True when one line of `text` holds every part, in order.
bool LineWith(const std::string& text, const std::vector<std::string>& parts)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        std::size_t at = 0;
        bool all = true;
        for (const std::string& part : parts) {
            at = line.find(part, at);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            at += part.size();
        }
        if (all) return true;
        start = end + 1;
    }
    return false;
}

std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

using viewtest::Burst;

class ReportWriterTest : public GridPageFixture {
protected:
    /// `count` direct objects with waveforms, named "Pillar-NN", all in the summary.
    void Project(std::uint32_t count)
    {
        std::vector<TSonarkObject> records;
        for (std::uint32_t id = 1; id <= count; ++id)
            records.push_back(testsupport::RecordBuilder()
                                  .Id(id)
                                  .Type(4)
                                  .Time1(10000 + id * 137)
                                  .Distance(50000 + id * 500)
                                  .SampleCount(1000)
                                  .SamplingRate(2000)
                                  .Wave(Burst())
                                  .Stamp(1'600'000'000 + id * 60)
                                  .Build());
        Add(records);
        for (int k = 0; k < static_cast<int>(count); ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Pillar-%02d", k + 1);
            doc.SetName(k, Text::FromUtf8(name));
        }
        doc.SetAllInSummary(true);
        doc.SetSummaryComment(u"Columns of level two, cast 28 days ago.");
    }

    SReportContent Content(std::vector<int> waveforms) const
    {
        SReportInput input;
        if (grading) {
            TGradingTable table = Grading::DefaultTable();
            table.enabled = true;
            input.grading = ReportGrading(table, doc.Objects());
        }
        input.now = 1'700'000'000;
        input.waveforms = std::move(waveforms);
        return BuildReportContent(doc, input);
    }

    SReportResult Write(const fs::path& path, std::vector<int> waveforms)
    {
        CReportWriter writer(doc, Content(std::move(waveforms)));
        std::vector<int> progress;
        writer.SetProgress([&progress](int permille) { progress.push_back(permille); });
        const SReportResult result = writer.Write(QString::fromStdString(path.string()));
        if (result.written) {
            EXPECT_FALSE(progress.empty());
            EXPECT_EQ(progress.back(), 1000);
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        }
        return result;
    }

    bool grading = false;
};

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
        const std::string number = "Page " + std::to_string(p) + " of " + std::to_string(result.pages);
        EXPECT_NE(pages.back().find(number), std::string::npos) << number;
    }
    for (const char* text : {"Project report", "Report date", "Measured", "Instrument",
                             "Sonark Lab+ (serial number SN-001,",
                             "Columns of level two, cast 28 days ago.", "Summary of measurements",
                             "[Time 1]", "[Velocity]", "[Distance]", "Statistics of summary", "Objects", "Waveforms",
                             "Grading", "Excellent", "Doubtful", "No grade", "Grade"})
        EXPECT_NE(all.find(text), std::string::npos) << text;
    EXPECT_EQ(all.find("[Compressive Strength]"), std::string::npos) << "not an extended project";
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
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
    EXPECT_NE(text.find("Pillar-03"), std::string::npos);
    EXPECT_EQ(text.find("Summary of measurements"), std::string::npos);
    EXPECT_EQ(text.find("Waveforms"), std::string::npos);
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
